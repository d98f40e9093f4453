#pragma once
#include "platform/scene/Engine.h"
#include <vector>
