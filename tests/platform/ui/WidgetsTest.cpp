/*
 * Checks the values that the slider, input field, rich text and scroll rect give back after being
 * set, including input that is out of range, too long or malformed. The slider and input field
 * tests count change events with a listener, so a value that is stored correctly but reported too
 * often or not at all also fails. Only the scroll test needs a canvas, as it compares rectangles
 * in world space.
 */
#include "app/LabelText.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zq;
using zq::test::TestScene;

namespace {

TEST(Slider, ValueStaysWithinZeroToOneAndChangesAreReported)
{
    TestScene ts;
    Slider& s = ts.make("Bar").addComponent<Slider>();
    int changes = 0;
    s.onValueChanged.addListener([&] { ++changes; });
    // The cases run in order on one slider, so each counts as a change only against the value
    // before it. NaN reads as 0 and follows a 1, so it is reported.
    const struct
    {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {7, 1}, {1, 1}, {std::nanf(""), 0}, {0.5f, 0.5f}};
    for (auto c : cases) {
        s.setValue(c.in);
        EXPECT_EQ(s.value(), c.out) << "set " << c.in;
    }
    EXPECT_EQ(changes, 5); // 7 then 1 is no change: both read 1
}

TEST(InputField, TypingReportsChangesAndRespectsTheLimitInCharacters)
{
    TestScene ts;
    InputField& f = ts.make("Answer").addComponent<InputField>();
    int changes = 0;
    f.onValueChanged.addListener([&] { ++changes; });
    f.setText("Zandor");
    f.setText("Zandor");
    EXPECT_EQ(changes, 1);
    // Setting the limit reports nothing: the count of 2 at the end is made up of the first name
    // and the shortened text.
    f.setCharacterLimit(3);
    f.setText("h\xC3\xA9llo"); // "héllo": the cut must not split the two-byte é
    EXPECT_EQ(f.text(), "h\xC3\xA9l");
    f.setTextWithoutNotify("quiet");
    EXPECT_EQ(changes, 2);
}

TEST(RichText, PlainTextDropsTagsButKeepsOtherAngleBrackets)
{
    TestScene ts;
    RichText& t = ts.make("Help").addComponent<RichText>();
    // A bracket followed by a digit or a space stays text, and so does one that is never closed.
    // In the last case a second bracket opens before the first one closes, so only the inner tag
    // is dropped.
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"<b>Go</b> north", "Go north"},        {"<color=#ff0000>Red</color>!", "Red!"},
        {"3 < 4 and 5 > 2", "3 < 4 and 5 > 2"}, {"1<2>3", "1<2>3"},
        {"<b unclosed", "<b unclosed"},         {"<a<b>c", "<ac"},
    };
    for (auto c : cases) {
        t.setText(c.in);
        EXPECT_EQ(t.text(), c.in); // markup is kept as set
        EXPECT_EQ(t.plainText(), c.out) << c.in;
    }
}

TEST(Labels, TheRunnerReadsTextAndRichTextThroughTheirTextField)
{
    TestScene ts;
    GameObject& a = ts.make("Timer");
    a.addComponent<Text>().setText("04:59");
    GameObject& b = ts.make("Title");
    b.addComponent<RichText>().setText("<b>Step 1</b>");
    EXPECT_EQ(app::labelText(ts.registry(), a), "04:59");
    // The label comes back with its markup, so a script has to compare against the text as set,
    // not the plain text.
    EXPECT_EQ(app::labelText(ts.registry(), b), "<b>Step 1</b>");
}

TEST(ScrollRect, NormalizedPositionMovesTheContentWithinTheViewport)
{
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts);
    GameObject& view = test::makeUi(ts, "List", canvas);
    static_cast<RectTransform&>(view.transform()).setSizeDelta({400, 500});
    RectTransform& content = test::makeRect(ts.make("Content", &view));
    content.setSizeDelta({400, 1500}); // 1000 pixels more than the viewport shows
    ScrollRect& sr = view.addComponent<ScrollRect>();
    sr.content = Ref<RectTransform>(content);

    sr.setVerticalNormalizedPosition(1); // top edges line up
    EXPECT_FLOAT_EQ(content.worldRect().max().y,
                    static_cast<RectTransform&>(view.transform()).worldRect().max().y);
    EXPECT_FLOAT_EQ(sr.verticalNormalizedPosition(), 1);
    // A quarter of the 1000 spare pixels: the content's bottom edge lies 250 below the viewport's.
    sr.setVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(sr.verticalNormalizedPosition(), 0.25f);
    sr.setVerticalNormalizedPosition(-3); // clamped to 0: bottom edges line up
    EXPECT_FLOAT_EQ(content.worldRect().y, static_cast<RectTransform&>(view.transform()).worldRect().y);
    // The content fits horizontally: nothing to scroll, reads 0.
    EXPECT_FLOAT_EQ(sr.horizontalNormalizedPosition(), 0);
}

} // namespace
