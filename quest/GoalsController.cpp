/*
 * Turns a reached goal into a changed picture on the strip and a number in a list. GoalSuccess
 * changes the image first and records the number last, and the description marks that list as
 * state, apart from the fields set in the scene.
 */
#include "quest/GoalsController.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/ui/Image.h"

using namespace zq;

void GoalsController::GoalSuccess(int index)
{
    // The list lookup comes first, so an index off the strip changes nothing.
    GameObject& element = goalsUIs[index].deref();
    // Looked up before the first change, so an element without an image fails with strip and list
    // untouched.
    Image& image = require(element.getComponent<Image>(), "the image of goal element " + element.path());
    image.setColor(color);
    image.setSprite(goalSuccessImg);
    // No check for an earlier entry: calls with 2, 0, 2 leave three numbers in the list but only
    // two distinct goals.
    completeGoals.add(index);
}

void GoalsController::describe(TypeInfo<GoalsController>& t)
{
    t.doc("The goals strip: element i shows goal i; reaching a goal gives its image the success picture and "
          "tint and records its number.");
    t.field("goalsUIs", &GoalsController::goalsUIs)
        .doc("The goal elements of the strip, in goal-number order (element i shows goal i); each carries an "
             "image.")
        .field("goalSuccessImg", &GoalsController::goalSuccessImg)
        .doc("The picture that a reached goal's image takes.")
        .field("color", &GoalsController::color)
        .doc("The tint that a reached goal's image takes.")
        .field("completeGoals", &GoalsController::completeGoals).state()
        .doc("The numbers of the goals reached so far, in the order reached. Starts empty. May hold a number "
             "more than once.")
        .method("GoalSuccess", &GoalsController::GoalSuccess);
}
