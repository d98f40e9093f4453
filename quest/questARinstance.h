#pragma once

#include "platform/scene/Component.h"

// Carried by scene objects of step templates; it holds nothing and does nothing.
class questARinstance : public zq::Component
{
};
