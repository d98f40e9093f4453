#pragma once

#include "platform/scene/Component.h"

// Marks a decorative object of a panel: PanelAnimation hides it before the panel leaves and shows
// it again when the panel arrives. The feedback effects derive from it.
class doTween : public zq::Component
{
};
