#pragma once
// A platform header that reaches into the game and the app: the layer check must refuse both.
#include "platform/scene/Engine.h"
  #  include <steps/AnswerController.h>
#include "app/QuestRunner.h" // a comment after it
// #include "quest/iQuest.h" is only a comment
#include "questions/Unrelated.h"
