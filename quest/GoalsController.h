#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/assets/Sprite.h"

#include <memory>

namespace zq {
template <class T> class TypeInfo;
}

// The goals strip: element i shows goal i; reaching a goal gives its image the success picture and
// tint and records its number.
class GoalsController : public zq::Component
{
public:
    zq::List<zq::Ref<zq::GameObject>> goalsUIs; // each carries an image
    std::shared_ptr<const zq::Sprite> goalSuccessImg;
    zq::Color color;
    // In the order reached; a goal reached twice is in it twice.
    zq::List<int> completeGoals;

    // The list is the player's progress, never the scene's: it starts empty.
    void awake() override { completeGoals.clear(); }
    void GoalSuccess(int index);

    static void describe(zq::TypeInfo<GoalsController>& t);
};
