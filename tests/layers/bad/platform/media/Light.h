#pragma once
// The scene files stand beside the media components on one floor: neither includes the other.
#include "platform/scene/Scene.h"
#include "platform/scenefiles/SceneLoader.h"
