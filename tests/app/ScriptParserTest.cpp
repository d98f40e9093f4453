/*
 * Checks how script text becomes a list of lines, each holding its words, its file name and its
 * number. One test compares the words of one-line texts, and others cover which lines survive and
 * how an error names its place. The failures expected here, a quote left open and a missing file,
 * both arrive as ScriptError.
 */
#include "app/ScriptParser.h"

#include <gtest/gtest.h>

namespace zq::app {
namespace {

using Words = std::vector<std::string>;

struct SplitCase
{
    const char* text;
    Words words;
};

TEST(ScriptParser, SplitsWordsQuotesAndComments)
{
    const SplitCase cases[] = {
        {"wait 2", {"wait", "2"}},
        {"  \tpress   F1  ", {"press", "F1"}},
        {"expect log \"two words\"", {"expect", "log", "two words"}},
        {"expect text /A \"\"", {"expect", "text", "/A", ""}},
        {"expect log \"say \\\"hi\\\" \\\\ now\"", {"expect", "log", "say \"hi\" \\ now"}},
        {"expect text /L \"two\\nlines \\t\"", {"expect", "text", "/L", "two\nlines \\t"}},
        {"expect log \"a # is text in quotes\"", {"expect", "log", "a # is text in quotes"}},
        {"wait 1 # a comment after a command", {"wait", "1"}},
        {"expect log x#y", {"expect", "log", "x#y"}},
        {"type /In ab\"c d\"e", {"type", "/In", "abc de"}},
        {"wait 3\r", {"wait", "3"}},
    };
    for (const auto& c : cases) {
        auto lines = ScriptParser::parse(c.text, "t.zqs");
        // Stops before lines[0] is read when the text gave no line.
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].words, c.words) << c.text;
    }
}

TEST(ScriptParser, DropsBlankAndCommentLinesButKeepsLineNumbers)
{
    auto lines = ScriptParser::parse("# quest: samples/hello\n\n   \nwait 1\n  # note\npress F2\n", "p.zqs");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 4);
    EXPECT_EQ(lines[0].file, "p.zqs");
    EXPECT_EQ(lines[1].number, 6);
    EXPECT_EQ(lines[1].words, (Words{"press", "F2"}));
}

TEST(ScriptParser, UnterminatedQuoteNamesFileAndLine)
{
    try {
        ScriptParser::parse("wait 1\n\nexpect log \"never closed\n", "bad.zqs");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        // The column counts from 1 and points at the opening quote: the words before it and their
        // spaces take columns 1 to 11.
        EXPECT_STREQ(e.what(), "bad.zqs:3: unterminated quote (opened at column 12)");
    }
}

TEST(ScriptParser, MissingFileIsAScriptError)
{
    EXPECT_THROW(ScriptParser::parseFile("no/such/script.zqs"), ScriptError);
}

} // namespace
} // namespace zq::app
