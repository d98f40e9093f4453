#pragma once
// The game's core flow reaching up into a step: a back-arrow.
#include "platform/scene/Scene.h"
#include "steps/AnswerController.h"
