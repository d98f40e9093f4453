#pragma once
#include "platform/engine/Engine.h"
#include <vector>
