#pragma once

#include "platform/engine/Component.h"

// A marker that step templates may carry; nothing looks it up.
class iInfo : public zq::Component
{
};
