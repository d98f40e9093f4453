#include "platform/core/JsonValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

// Runs fn, which must throw ContentError, and returns its single problem.
template <class Fn> ContentProblem problemOf(Fn&& fn)
{
    try {
        // An exception of another type is not caught here and fails the calling test through
        // gtest.
        fn();
    } catch (const ContentError& e) {
        // Faults are reported one at a time: even an input with several is expected to give one
        // problem.
        EXPECT_EQ(e.problems().size(), 1u);
        return e.problems().front();
    }
    // Reached only when fn returns normally. The failure is recorded but does not stop the test,
    // so the caller goes on to compare an empty problem and may report further mismatches.
    ADD_FAILURE() << "no ContentError thrown";
    return {};
}

// One malformed text with the place and wording of the fault expected for it.
struct BadInput
{
    std::string text;
    int line;
    // For a missing token this is where the token should have stood, so it can lie one past the
    // last character: "[1, 2" has six characters' worth of text up to column 6, where the input
    // ends.
    int column;
    // Only a part of the expected message, searched for with find, so a row may leave out the rest
    // of the wording.
    std::string message;
};

TEST(JsonValueTest, BadInputPointsAtTheFault)
{
    const std::vector<BadInput> cases = {
        {"", 1, 1, "expected a value, found end of input"},
        {"  \n\n   ", 3, 4, "expected a value, found end of input"},
        {"{\"a\": 1 \"b\": 2}", 1, 9, "expected ',' or '}' after object member, found '\"'"},
        {"[1, 2", 1, 6, "expected ',' or ']' after array element, found end of input"},
        {"[1,]", 1, 4, "expected a value after ','"},
        {"[,1]", 1, 2, "expected a value, found ','"},
        {"{\"a\":1,}", 1, 8, "expected a string key after ','"},
        {"{a:1}", 1, 2, "expected a string key or '}', found 'a'"},
        {"{\"a\" 1}", 1, 6, "expected ':' after object key"},
        {"[\"ok\",\n  \"abc", 2, 3, "unterminated string"},
        {"\"ends in escape\\", 1, 1, "unterminated string"},
        {"[\"ok\",\n  \"a\\qb\"]", 2, 5, "invalid escape \\q"},
        {"\"a\tb\"", 1, 3, "control character U+0009 in string"},
        {"\"line\nbreak\"", 1, 6, "control character U+000A in string"},
        {"\"\xC3\x28\"", 1, 2, "invalid UTF-8"},
        {"\"ok \xED\xA0\x80\"", 1, 5, "invalid UTF-8"},  // a surrogate encoded directly
        {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8"},         // overlong '/'
        {"\"\xF4\x90\x80\x80\"", 1, 2, "invalid UTF-8"}, // above U+10FFFF
        {"\"\xE2\x82\"", 1, 2, "invalid UTF-8"},         // truncated
        {"[\xFF]", 1, 2, "found invalid UTF-8"},
        {"[\x01]", 1, 2, "found control character U+0001"},
        {"\"x\\uD83D y\"", 1, 3, "unpaired surrogate \\uD83D"},
        {"\"\\uDE00\"", 1, 2, "unpaired surrogate \\uDE00"},
        {"\"\\uD83D\\u0041\"", 1, 2, "unpaired surrogate \\uD83D"},
        {"\"\\u12G4\"", 1, 2, "expected 4 hex digits"},
        {"{} x", 1, 4, "trailing content"},
        {"1 2", 1, 3, "trailing content"},
        {"[1e400]", 1, 2, "number 1e400 is out of range"},
        {"-1E+999", 1, 1, "out of range"},
        {"-", 1, 2, "expected a digit after '-'"},
        {"01", 1, 1, "leading zeros"},
        {"1.", 1, 3, "expected a digit after '.'"},
        {"1e+", 1, 4, "expected a digit in the exponent"},
        {"[tru]", 1, 2, "expected a value, found 'tru'"},
        {"NaN", 1, 1, "found 'NaN'"},
        // Columns count characters: é, € and the emoji are one column each.
        {"{\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\": x}", 1, 9, "expected a value, found 'x'"},
        {"\xEF\xBB\xBF[x]", 1, 2, "found 'x'"}, // byte order mark takes no column
        {"{\r\n  \"a\": 1,\r\n  \"a\": 2\r\n}", 3, 3, "duplicate key \"a\" (first at line 2, column 3)"},
        {std::string(513, '['), 1, 513, "nesting deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        // Names the input in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.text);
        ContentProblem p = problemOf([&] { parseJson(c.text, "scene.json"); });
        EXPECT_EQ(p.pos.file, "scene.json");
        EXPECT_EQ(p.pos.line, c.line);
        EXPECT_EQ(p.pos.column, c.column);
        EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    }
}

TEST(JsonValueTest, PositionsOfValuesAndKeys)
{
    JsonValue v =
        parseJson("{\n  \"name\": \"Ask\",\n  \"\xC3\xA9t\xC3\xA9\": [1, {\"k\": null}]\n}", "a.json");
    EXPECT_EQ(v.pos.line, 1);
    EXPECT_EQ(v.pos.column, 1);
    const JsonMember* name = v.findMember("name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->keyPos.line, 2);
    EXPECT_EQ(name->keyPos.column, 3);
    // Two spaces put the key's quote at column 3; the six characters of "name" with its quotes,
    // the colon and a space put the value at 11.
    EXPECT_EQ(name->value.pos.column, 11);
    const JsonValue& list = *v.find("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(list.pos.line, 3);
    // The key's two é take two bytes each but one column each: quote at 3, é t é at 4 to 6, quote
    // at 7, colon at 8, space at 9, bracket at 10. Counting bytes would give 12.
    EXPECT_EQ(list.pos.column, 10);
    EXPECT_EQ(list.items()[1].pos.column, 14);
    EXPECT_EQ(list.items()[1].members()[0].value.pos.column, 20);
    EXPECT_EQ(list.items()[1].members()[0].value.pos.file, "a.json");
}

TEST(JsonValueTest, NestingUpTo512LevelsIsAccepted)
{
    JsonValue v = parseJson(std::string(512, '[') + std::string(512, ']'), "deep.json");
    // Starts at 1 because the loop stops at the innermost, empty array without counting it: 511
    // steps down plus 1 make 512.
    int depth = 1;
    for (const JsonValue* p = &v; !p->items().empty(); p = &p->items()[0])
        ++depth;
    EXPECT_EQ(depth, 512);
}

TEST(JsonValueTest, WrongTypeAccessNamesTypesAtThePosition)
{
    JsonValue v = parseJson("{\"n\": 5,\n \"s\": \"x\", \"a\": [true], \"z\": null}", "t.json");
    ContentProblem p = problemOf([&] { v.find("n")->asString(); });
    EXPECT_EQ(p.message, "expected a string, found a number");
    EXPECT_EQ(p.pos.line, 1);
    EXPECT_EQ(p.pos.column, 7);

    EXPECT_EQ(problemOf([&] { v.find("s")->asInt64(); }).message, "expected an integer, found a string");
    // Looking up a key in something that is not an object throws, while a key absent from a real
    // object gives a null pointer, as checked below.
    EXPECT_EQ(problemOf([&] { v.find("a")->find("x"); }).message, "expected an object, found an array");
    EXPECT_EQ(problemOf([&] { v.find("z")->asBool(); }).message, "expected a boolean, found null");
    EXPECT_EQ(problemOf([&] { v.items(); }).message, "expected an array, found an object");
    EXPECT_EQ(problemOf([&] { v.find("a")->items()[0].asDouble(); }).message,
              "expected a number, found a boolean");

    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(v.find("s")->asString(), "x");
    EXPECT_TRUE(v.find("a")->items()[0].asBool());
    EXPECT_STREQ(v.find("z")->typeName(), "null");
}

TEST(JsonValueTest, NumbersKeepExactIntegersAndTheirSpelling)
{
    // The line break inside the raw string matters: 2.5 opens the second line, which the position
    // check on it relies on.
    JsonValue v = parseJson(
        R"([9223372036854775807, -9223372036854775808, 9223372036854775808, 3.0, 1234567890123456.7e1,
                                2.5, 1e20, -0, 1e-400, 0e999999999999, 120e-1, 125e-1])",
        "n.json");
    const auto& n = v.items();
    EXPECT_EQ(n[0].asInt64(), INT64_MAX);
    EXPECT_TRUE(n[0].isIntegerLiteral());
    EXPECT_EQ(n[1].asInt64(), INT64_MIN);
    // An integer beyond int64 is still a number, just not an int64.
    EXPECT_FALSE(n[2].fitsInt64());
    EXPECT_DOUBLE_EQ(n[2].asDouble(), 9223372036854775808.0);
    EXPECT_NE(problemOf([&] { n[2].asInt64(); }).message.find("out of range"), std::string::npos);
    // Whole values spelt with a fraction or exponent are integers too, but remember the spelling.
    EXPECT_EQ(n[3].asInt64(), 3);
    EXPECT_FALSE(n[3].isIntegerLiteral());
    // Taken from the digits, not from the (rounded) double.
    EXPECT_EQ(n[4].asInt64(), 12345678901234567);
    EXPECT_DOUBLE_EQ(n[5].asDouble(), 2.5);
    ContentProblem frac = problemOf([&] { n[5].asInt64(); });
    EXPECT_EQ(frac.message, "expected an integer, found a fractional number");
    EXPECT_EQ(frac.pos.line, 2);
    // 1e20 is whole but too large for int64.
    EXPECT_FALSE(n[6].fitsInt64());
    // Negative zero keeps its sign as a double and is plain 0 as an integer.
    EXPECT_TRUE(std::signbit(n[7].asDouble()));
    EXPECT_EQ(n[7].asInt64(), 0);
    // A number too small for a double becomes 0, whereas one too large, such as 1e400, is an
    // error.
    EXPECT_EQ(n[8].asDouble(), 0.0);
    // A zero stays zero whatever its exponent, so the huge exponent must not count as out of
    // range.
    EXPECT_EQ(n[9].asInt64(), 0);
    // The exponent decides wholeness together with the digits: 120e-1 is 12, but 125e-1 is 12.5
    // and fits no integer.
    EXPECT_EQ(n[10].asInt64(), 12);
    EXPECT_FALSE(n[11].fitsInt64());
}

TEST(JsonValueTest, StringsDecodeEveryEscapeToUtf8)
{
    JsonValue v = parseJson(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC\uD83D\uDE00\u0000z", "été 😀"])", "u.json");
    EXPECT_EQ(v.items()[0].asString(), "\"\\/\b\f\n\r\t");
    // The length is given because the text holds a NUL, at which a plain C string would end: 2
    // bytes for é, 3 for €, 4 for the emoji, 1 for the NUL and 1 for z make 11.
    EXPECT_EQ(v.items()[1].asString(), std::string("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\0z", 11));
    EXPECT_EQ(v.items()[2].asString(), "été 😀");
}

TEST(JsonValueTest, DuplicateKeysAreRejectedNamingBothPositions)
{
    // Large enough that the reader and the lookup stop scanning linearly.
    std::string text = "{";
    for (int i = 0; i < 40; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    text += "\"k7\": 0}";
    ContentProblem p = problemOf([&] { parseJson(text, "d.json"); });
    EXPECT_EQ(p.pos.line, 41);
    EXPECT_EQ(p.pos.column, 1);
    EXPECT_EQ(p.message, "duplicate key \"k7\" (first at line 8, column 1)");

    // The same rule for values built in code.
    std::vector<JsonMember> members;
    // The remainder makes m0 to m4 come twice. The first repeat, m0 at i = 25, is the one
    // reported, with the position of its first use at i = 0.
    for (int i = 0; i < 30; ++i)
        members.push_back(
            {"m" + std::to_string(i % 25), SourcePos{"b.json", i + 1, 2}, JsonValue::integer(i)});
    EXPECT_EQ(problemOf([&] { JsonValue::object(members); }).message,
              "duplicate key \"m0\" (first at line 1, column 2)");
    JsonValue obj = JsonValue::object();
    obj.addMember("a", JsonValue());
    EXPECT_NE(problemOf([&] { obj.addMember("a", JsonValue()); }).message.find("duplicate key \"a\""),
              std::string::npos);
}

TEST(JsonValueTest, KeysKeepSourceOrderAndLargeObjectsFindEveryKey)
{
    std::string text = "{";
    // Counting down makes source order differ from sorted order, so an object that sorted its keys
    // would fail.
    for (int i = 50; i > 0; --i)
        text += "\"key" + std::to_string(i) + "\": " + std::to_string(i) + (i > 1 ? "," : "}");
    JsonValue v = parseJson(text, "o.json");
    ASSERT_EQ(v.members().size(), 50u);
    EXPECT_EQ(v.members().front().key, "key50");
    EXPECT_EQ(v.members().back().key, "key1");
    for (int i = 1; i <= 50; ++i) {
        const JsonValue* found = v.find("key" + std::to_string(i));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->asInt64(), i);
    }
    // Near misses: a number just outside the range and a bare prefix of every key.
    EXPECT_EQ(v.find("key0"), nullptr);
    EXPECT_EQ(v.find("key"), nullptr);

    // Members added one by one after the index exists are found too.
    JsonValue built = JsonValue::object();
    for (int i = 0; i < 40; ++i)
        built.addMember("b" + std::to_string(39 - i), JsonValue::integer(i));
    // Key b(39 - i) was given i, so key b(i) must hold 39 - i.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(built.find("b" + std::to_string(i))->asInt64(), 39 - i);

    EXPECT_EQ(toNlohmannOrdered(v).begin().key(), "key50");
    EXPECT_EQ(toJsonText(parseJson(R"({"z": 1, "a": 2, "m": 3})", "x"), 0), R"({"z":1,"a":2,"m":3})");
}

TEST(JsonValueTest, WriterRoundTripsAndProducesValidJson)
{
    const std::string source = R"({
  "name": "Ask \"why\"\n\ttab \u0001 \\ / é 😀",
  "count": -42,
  "ratio": 0.1,
  "whole": 3.0,
  "big": 1e300,
  "flags": [true, false, null],
  "empty": {"a": [], "b": {}},
  "nested": [[1, [2, [3]]]]
})";
    JsonValue v = parseJson(source, "r.json");
    for (int indent : {2, 0, 4}) {
        SCOPED_TRACE(indent);
        std::string text = toJsonText(v, indent);
        // Writing, reading and writing again with the same indent must give the same text.
        EXPECT_EQ(toJsonText(parseJson(text, "again.json"), indent), text);
        // A second parser checks that the output is valid JSON with the same content, not merely
        // something our own reader accepts.
        EXPECT_EQ(nlohmann::ordered_json::parse(text), nlohmann::ordered_json::parse(source));
    }
    JsonValue again = parseJson(toJsonText(v), "again.json");
    // Checked apart because nlohmann treats 3 and 3.0 as equal, so the comparison above would not
    // notice a lost fraction.
    EXPECT_FALSE(again.find("whole")->isIntegerLiteral());
    EXPECT_EQ(again.find("name")->asString(), v.find("name")->asString());

    // Strings built in code may hold bytes that are not UTF-8; the output must still be JSON.
    JsonValue bad = JsonValue::string("a\xFF"
                                      "b");
    // The stray byte is replaced by U+FFFD, written as an escape.
    EXPECT_EQ(toJsonText(bad), "\"a\\ufffdb\"");
    // JSON has no spelling for NaN.
    EXPECT_EQ(toJsonText(JsonValue::number(std::nan(""))), "null");
}

TEST(JsonValueTest, ConvertsToAndFromNlohmann)
{
    JsonValue v = parseJson(R"({"b": [1, 2.0, "s", null, true], "a": {"x": -7}})", "c.json");
    nlohmann::json j = toNlohmann(v);
    EXPECT_TRUE(j["b"][0].is_number_integer());
    EXPECT_TRUE(j["b"][1].is_number_float());
    EXPECT_EQ(j["a"]["x"], -7);
    // The ordered conversion keeps b before a; plain nlohmann::json sorts its keys.
    EXPECT_EQ(toNlohmannOrdered(v).dump(), R"({"b":[1,2.0,"s",null,true],"a":{"x":-7}})");

    JsonValue back = fromNlohmann(j);
    EXPECT_EQ(back.pos.line, 0);
    EXPECT_EQ(back.find("b")->items()[0].asInt64(), 1);
    EXPECT_FALSE(back.find("b")->items()[1].isIntegerLiteral());
    EXPECT_EQ(toJsonText(fromNlohmann(toNlohmannOrdered(v))), toJsonText(v));

    // The largest uint64 does not fit int64 and is kept as a number readable as a double.
    JsonValue huge = fromNlohmann(nlohmann::json(std::uint64_t(18446744073709551615u)));
    EXPECT_FALSE(huge.fitsInt64());
    EXPECT_DOUBLE_EQ(huge.asDouble(), 18446744073709551615.0);
}

TEST(JsonValueTest, FilesReportTheirNameAndUnreadableFilesLineZero)
{
    auto dir = std::filesystem::path(testing::TempDir()) / "json_value_test";
    std::filesystem::create_directories(dir);
    auto file = dir / "scene.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // parsed.
    std::ofstream(file) << "{\n  \"a\": tru\n}";
    ContentProblem p = problemOf([&] { parseJsonFile(file); });
    EXPECT_EQ(p.pos.file, file.string());
    EXPECT_EQ(p.pos.line, 2);
    EXPECT_EQ(p.pos.column, 8);

    ContentProblem missing = problemOf([&] { parseJsonFile(dir / "missing.json"); });
    EXPECT_EQ(missing.pos.line, 0);
    EXPECT_EQ(missing.pos.file, (dir / "missing.json").string());
    // A directory exists but cannot be read as a file, and is reported like a missing one.
    EXPECT_EQ(problemOf([&] { parseJsonFile(dir); }).pos.line, 0);
    std::filesystem::remove_all(dir);
}

TEST(JsonValueTest, LongSingleLineDocument)
{
    // A minified multi-megabyte file on one line: columns must stay right (and cheap) far along it.
    const std::string element = "{\"n\":\"\xC3\xA9\",\"v\":12345},";
    const int count = 50000;
    std::string text = "[";
    text.reserve(element.size() * count + 2);
    for (int i = 0; i < count; ++i)
        text += element;
    // The last element's comma becomes the closing bracket, which keeps the array valid.
    text.back() = ']';
    JsonValue v = parseJson(text, "big.json");
    ASSERT_EQ(v.items().size(), static_cast<std::size_t>(count));
    const int charsPerElement = static_cast<int>(element.size()) - 1; // é is two bytes, one column
    // The first element starts at column 2, after the bracket, and each takes 20 columns, so the
    // last starts at 2 + 49999 * 20 = 999982. Its "v" value stands 13 columns further on.
    EXPECT_EQ(v.items().back().pos.column, 2 + (count - 1) * charsPerElement);
    EXPECT_EQ(v.items().back().find("v")->pos.column, 2 + (count - 1) * charsPerElement + 13);
}

} // namespace
} // namespace zq
