#pragma once

#include "platform/engine/Component.h"

// Carried by scene objects of step templates; it holds nothing and does nothing.
class questARinstance : public zq::Component
{
};
