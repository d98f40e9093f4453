#include "quest/GoalsController.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/ui/Image.h"

using namespace zq;

void GoalsController::GoalSuccess(int index)
{
    // The list lookup comes first, so an index off the strip changes nothing.
    GameObject& element = goalsUIs[index].deref();
    Image& image = require(element.getComponent<Image>(), "the image of goal element " + element.path());
    image.setColor(color);
    image.setSprite(goalSuccessImg);
    completeGoals.add(index);
}

void GoalsController::describe(TypeInfo<GoalsController>& t)
{
    t.field("goalsUIs", &GoalsController::goalsUIs)
        .field("goalSuccessImg", &GoalsController::goalSuccessImg)
        .field("color", &GoalsController::color)
        .field("completeGoals", &GoalsController::completeGoals)
        .method("GoalSuccess", &GoalsController::GoalSuccess);
}
