#pragma once
// A header of the lowest floor that reaches into the game, the app and a floor above its own:
// the check must refuse all three.
  #  include <steps/AnswerController.h>
#include "app/QuestRunner.h" // a comment after it
#include "platform/scene/Scene.h"
// #include "quest/iQuest.h" is only a comment
#include "questions/Unrelated.h"
#include <vector>
