#pragma once
#include "platform/scene/Scene.h"
