#pragma once

#include "platform/scene/Component.h"

// A marker that step templates may carry; nothing looks it up.
class iInfo : public zq::Component
{
};
