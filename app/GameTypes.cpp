#include "app/GameTypes.h"

#include "platform/engine/Registry.h"

void registerGameTypes(zq::Registry&) {}
