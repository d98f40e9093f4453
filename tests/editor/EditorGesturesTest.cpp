/*
 * Holds and releases the simulated pointer on the editor switch and on a map entry, and counts the
 * long presses and clicks that come out. Listeners added during set-up do the counting, and
 * press() plays one whole gesture on both controls at once. The tests then vary the length of the
 * hold around the one-second threshold, or remove the threshold or the passing of game time.
 */
#include "editor/EditorController.h"
#include "editor/editoriquestSelector.h"
#include "platform/ui/Input.h"
#include "tests/map/MapFixture.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

class EditorGesturesTest : public MapFixture
{
protected:
    // The order matters: the switch exists before begin(), and the entry is looked up only after
    // Prepare() and a step.
    void SetUp() override
    {
        GameObject& control = mapUi("EditorSwitch", nullptr);
        editor = &control.addComponent<EditorController>();
        editor->onLongPress.addListener([this] { ++editorLongPresses; });
        begin();
        map->Prepare();
        step();
        selector = entry(1).getComponent<editoriquestSelector>();
        selector->onLongPress.addListener([this] { ++entryLongPresses; });
        selector->onClick.addListener([this] { ++entryClicks; });
    }
    // Holds the pointer on both controls for that long, then lifts it (a click on the entry, as
    // the UI gives when the pointer comes up over it).
    void press(double seconds, bool click = true)
    {
        Input& in = Input::of(engine());
        in.pointerDown(editor->gameObject());
        in.pointerDown(entry(1));
        step();
        // Taken after the step that first sees the pointer down, so hold times are measured from
        // that frame.
        pressedAt = engine().time();
        runFor(seconds);
        in.pointerUp(editor->gameObject());
        in.pointerUp(entry(1));
        if (click)
            in.click(entry(1));
        step();
    }

    EditorController* editor = nullptr;
    editoriquestSelector* selector = nullptr;
    int editorLongPresses = 0, entryLongPresses = 0, entryClicks = 0;
    double pressedAt = 0;
};

TEST_F(EditorGesturesTest, AShortPressIsOnlyAClick)
{
    press(0.85);
    EXPECT_EQ(editorLongPresses, 0);
    EXPECT_EQ(entryLongPresses, 0);
    EXPECT_EQ(entryClicks, 1);
    EXPECT_FALSE(editor->editorActive());
    // The click selected the entry's point and showed its recognition picture.
    EXPECT_EQ(map->currrentQuest.questTarget, map->tPoints[1].questTarget);
}

TEST_F(EditorGesturesTest, ALongHoldFiresOnceAtTheHoldTimeThenTheClickFollows)
{
    double firedAt = -1;
    editor->onLongPress.addListener([&] { firedAt = engine().time(); });
    // Three times the hold time, so a count of one shows that holding on does not fire again.
    press(3);
    EXPECT_EQ(editorLongPresses, 1);
    EXPECT_EQ(entryLongPresses, 1);
    // The tolerance is one and a half frames at 30 per second, 0.05 s.
    EXPECT_NEAR(firedAt - pressedAt, 1.0, 1.5 / 30);
    EXPECT_TRUE(editor->editorActive());
    EXPECT_TRUE(contextPanel->activeSelf()) << "the entry's long press opens the context panel";
    EXPECT_EQ(entryClicks, 1);
    EXPECT_EQ(map->currrentQuest.questTarget, map->tPoints[1].questTarget);

    press(1.2, false);
    EXPECT_FALSE(editor->editorActive()) << "flipped back by the second long press";
}

TEST_F(EditorGesturesTest, HoldTimeZeroAndStoppedTime)
{
    EditorController& instant = mapUi("Instant", nullptr).addComponent<EditorController>();
    scene().instantiate(instant.gameObject()); // loaded the same way
    int fired = 0;
    instant.onLongPress.addListener([&] { ++fired; });
    // holdTime is private and scene-set: set it through the registry, as the loader does.
    const TypeDesc* d = registry().find<EditorController>();
    // Writes by field name through the type's field table. The cast requires the field to be a
    // float; were the name not found, the default would stay and the check after two frames would
    // fail.
    for (const FieldDesc* f : d->fields())
        if (f->name == "holdTime")
            *static_cast<float*>(f->address(&instant)) = 0;
    Input::of(engine()).pointerDown(instant.gameObject());
    // The second frame also satisfies a hold time of zero, so it shows that the press fires only
    // once.
    step(2);
    EXPECT_EQ(fired, 1) << "fires on the first frame with the pointer down";

    engine().setTimeScale(0);
    Input::of(engine()).pointerDown(editor->gameObject());
    // Counted in frames because game time stands still; at normal speed 300 frames would be ten
    // seconds.
    engine().frames(300);
    EXPECT_EQ(editorLongPresses, 0) << "no game time, no long press";
}

} // namespace
} // namespace zq::test
