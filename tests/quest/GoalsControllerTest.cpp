/*
 * Checks how the goals strip marks reached goals and keeps its list of them. The fixture builds
 * four image elements that share one picture and tint, and its tests tell a marked element from an
 * unmarked one by comparing both properties. The last test builds a strip of its own, because it
 * has to fill the list before the strip is first active.
 */
#include "quest/GoalsController.h"
#include "platform/core/List.h"
#include "platform/ui/Image.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

class GoalsStrip : public ::testing::Test
{
protected:
    GoalsStrip()
    {
        auto& strip = world.make("Goals");
        goals = &strip.addComponent<GoalsController>();
        goals->goalSuccessImg = std::make_shared<const Sprite>(picture("reached"));
        goals->color = Color(0.2f, 0.8f, 0.3f, 1);
        // The images are pushed in the same order as the strip's elements, so index i means the
        // same goal in both.
        for (int i = 0; i < 4; ++i) {
            GameObject& element = world.make("Goal" + std::to_string(i), &strip);
            Image& img = element.addComponent<Image>();
            img.setSprite(scenePicture);
            img.setColor(sceneTint);
            goals->goalsUIs.add(&element);
            images.push_back(&img);
        }
    }

    static std::shared_ptr<const Texture> picture(const std::string& name)
    {
        return std::make_shared<const Texture>(name, 1, 1, std::vector<std::uint8_t>(4, 255));
    }
    // Sprites are compared as shared pointers, so only the controller's own sprite object counts,
    // not another with an equal picture.
    bool reached(int i) const
    {
        return images[i]->sprite() == goals->goalSuccessImg && images[i]->color() == goals->color;
    }
    // Not the opposite of reached(): an element with only its picture or only its tint changed
    // fails both checks.
    bool untouched(int i) const
    {
        return images[i]->sprite() == scenePicture && images[i]->color() == sceneTint;
    }

    TestScene world;
    GoalsController* goals = nullptr;
    std::vector<Image*> images;
    std::shared_ptr<const Sprite> scenePicture = std::make_shared<const Sprite>(picture("open"));
    Color sceneTint = Color(0.5f, 0.5f, 0.5f, 0.7f);
};

} // namespace

TEST_F(GoalsStrip, ReachedGoalsTakeThePictureAndTintAndAreRecordedInOrder)
{
    goals->GoalSuccess(3);
    goals->GoalSuccess(1);
    goals->GoalSuccess(3);
    EXPECT_EQ(goals->completeGoals, (List<int>{3, 1, 3})) << "order reached, repeats kept";
    EXPECT_TRUE(reached(1));
    EXPECT_TRUE(reached(3));
    EXPECT_TRUE(untouched(0));
    EXPECT_TRUE(untouched(2));
}

TEST_F(GoalsStrip, AnIndexOffTheStripChangesNothing)
{
    goals->GoalSuccess(0);
    // With four elements the valid indices are 0 to 3, so 4 is the first one past the end.
    for (int bad : {-1, 4, 100}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(goals->GoalSuccess(bad), IndexOutOfRange);
    }
    EXPECT_EQ(goals->completeGoals, (List<int>{0}));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(untouched(i));
}

TEST(GoalsStripStart, WhatTheSceneWritesInCompleteGoalsIsNotUsed)
{
    TestScene world;
    // Made inactive so that the list can be filled before the controller starts.
    GameObject& strip = world.make("Goals", nullptr, false);
    auto& goals = strip.addComponent<GoalsController>();
    goals.completeGoals = List<int>{0, 2}; // as a scene file would set it
    strip.setActive(true);
    world.step();
    EXPECT_TRUE(goals.completeGoals.empty());
}
