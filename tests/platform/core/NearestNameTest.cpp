// The "did you mean" hint: the fewest edits win, letter case is free, and a name too far off gets
// no hint at all rather than a wrong one.

#include "platform/core/NearestName.h"

#include <gtest/gtest.h>

TEST(NearestName, OffersTheClosestNameOnlyWhenItIsClose)
{
    const std::vector<std::string> known = {"Question", "AnswerList", "rightAnswerIndex", "rightWayQuest",
                                            "timer"};
    struct Case
    {
        const char* word;
        const char* expected;
    };
    const Case cases[] = {
        {"question", "Question"},               // case only
        {"Qusetion", "Question"},               // two letters swapped
        {"AnswersList", "AnswerList"},          // one letter too many
        {"rightAnswerIdx", "rightAnswerIndex"}, // two letters short, within a third of the word
        {"timre", "timer"},
        {"rightWay", ""}, // too far from rightWayQuest
        {"colour", ""},
        {"Question", ""}, // a known name is not misspelt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(zq::nearestName(c.word, known), c.expected);
    }
    EXPECT_EQ(zq::didYouMean("timre", known), " (did you mean 'timer'?)");
    EXPECT_EQ(zq::nameHint("xyz", {"a", "b"}, "fields"), " (fields: a, b)");
}
