#pragma once
// Downhill and in its own folder: allowed.
#include "platform/core/Ref.h"
#include "platform/scene/Other.h"
