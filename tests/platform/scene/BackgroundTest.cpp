/*
 * Plays five ways of leaving and returning to an app, and compares the focus and pause hooks and
 * the two clocks with what each way should give. Every case gets a fresh scene that has already
 * run two frames, and its results are measured as differences from values noted just before it
 * plays. Time away must show up in the real-time clock alone, while game time advances by the
 * frames that ran.
 */
#include "helpers/TestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zq;
using zq::test::TestScene;

// A page that is hidden learns how long it was away only when it is shown again: the two halves
// must give what one leaveApp gives, hooks and clocks alike, and stray halves change nothing.
TEST(BackgroundTest, LeavingAndReturningInTwoHalvesIsOneTimeAway)
{
    struct Case
    {
        std::string name;
        std::function<void(TestScene&)> play;
        std::vector<std::string> hooks;
        double realAway; // real seconds beyond the frames' own
    };
    const std::vector<std::string> awayHooks = {"A.focus(false)", "A.pause(true)", "A.pause(false)", "A.focus(true)"};
    const std::vector<Case> cases = {
        {"leaveApp", [](TestScene& ts) { ts.engine().leaveApp(5); ts.step(); }, awayHooks, 5},
        {"two halves",
         [](TestScene& ts) {
             ts.engine().enterBackground();
             ts.step();
             EXPECT_TRUE(ts.engine().inBackground());
             ts.engine().returnFromBackground(5);
         },
         awayHooks, 5},
        {"hidden twice, shown once",
         [](TestScene& ts) {
             ts.engine().enterBackground();
             ts.engine().enterBackground();
             ts.engine().returnFromBackground(5);
         },
         awayHooks, 5},
        {"shown without being hidden", [](TestScene& ts) { ts.engine().returnFromBackground(5); }, {}, 0},
        {"focus lost, then shown",
         [](TestScene& ts) {
             // Losing focus is not the same as being hidden: the return gives focus back, but no
             // pause pair comes and the 5 seconds are not counted.
             ts.engine().setFocus(false);
             ts.engine().returnFromBackground(5);
         },
         {"A.focus(false)", "A.focus(true)"}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestScene ts;
        ts.recorder("A");
        ts.step(2);
        const double real = ts.engine().realtimeSinceStartup(), game = ts.engine().time();
        const size_t mark = ts.trace().size();
        const long frame = ts.engine().frameCount();
        k.play(ts);
        ts.step();
        // Taken from the frame counter because the cases step differently. If two frames passed,
        // this is 2/30, so a case with 5 seconds away must show about 5.067 real seconds and 0.067
        // game seconds.
        const double frames = static_cast<double>(ts.engine().frameCount() - frame) / 30.0;
        std::vector<std::string> hooks;
        for (const std::string& t : ts.trace().textsFrom(mark))
            if (t.find("focus(") != std::string::npos || t.find("pause(") != std::string::npos)
                hooks.push_back(t);
        EXPECT_EQ(hooks, k.hooks);
        EXPECT_NEAR(ts.engine().realtimeSinceStartup() - real, frames + k.realAway, 1e-9);
        EXPECT_NEAR(ts.engine().time() - game, frames, 1e-9);
        EXPECT_FALSE(ts.engine().inBackground());
    }
}
