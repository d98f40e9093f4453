/*
 * Holds JSON as a tree whose values remember their place in the text, and reads, writes and
 * converts that tree. Text enters through parseJson, where a recursive-descent reader builds
 * values bottom up and stops at the first fault with a ContentError; the typed accessors raise the
 * same error, at the value's own position, when the content has another type. Numbers carry a
 * double and, where one exists, the exact 64-bit integer, together with whether they were written
 * as an integer; the writer and the nlohmann conversions both rely on that. Large objects keep a
 * sorted index beside their members, which stay in source order.
 */
#include "platform/core/JsonValue.h"

#include "platform/core/ContentFile.h"
#include "platform/core/ShortestFloat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace zq {

namespace {

// Objects with more members than this get a sorted key index for lookup and the reader
// switches to a hash set for duplicate checks; below it a linear scan is faster.
constexpr std::size_t kLinearLimit = 16;
// Bounds the reader's recursion, and with it the stack: 512 nested containers are read, the 513th
// is refused.
constexpr int kMaxDepth = 512;

// The type with its article, for messages such as "expected a string, found an object"; typeName
// gives the bare word.
const char* article(JsonValue::Type t)
{
    switch (t) {
    case JsonValue::Type::Null:
        return "null";
    case JsonValue::Type::Bool:
        return "a boolean";
    case JsonValue::Type::Number:
        return "a number";
    case JsonValue::Type::String:
        return "a string";
    case JsonValue::Type::Array:
        return "an array";
    case JsonValue::Type::Object:
        return "an object";
    }
    return "?";
}

// Path and field stay empty because this layer knows only positions in the text, not what the
// content describes.
[[noreturn]] void throwAt(const SourcePos& pos, std::string message)
{
    throw ContentError(ContentProblem{pos, {}, {}, std::move(message)});
}

std::string where(const SourcePos& pos)
{
    return "line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column);
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 if it is not valid
// (overlong forms, surrogates and values above U+10FFFF are rejected).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80)
        return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of characters below
    // U+0080.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED one above
        // 0x9F would be a surrogate. Only the second byte has such a special range; later ones are
        // tested as plain continuation bytes.
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        // F0 90 starts at U+10000, the first character that needs four bytes, and F4 8F ends at
        // U+10FFFF, the last one there is.
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before its missing bytes would be
    // read.
    if (i + n > s.size())
        return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return n;
}

// Encodes one code point, taking six bits for each continuation byte: U+20AC becomes E2 82 AC. The
// value is not checked here; the reader has already joined surrogate pairs and refused lone
// halves.
void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Pads with zeros to the given width and drops higher digits that do not fit: 0x1F with 4 digits
// is "001F".
std::string hex(unsigned value, int digits)
{
    static const char* const kDigits = "0123456789ABCDEF";
    std::string s(digits, '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        s[i] = kDigits[value & 0xF];
    return s;
}

// Appends s as a quoted JSON string. The result is valid UTF-8 whatever s holds: valid sequences
// are copied as they are, and a byte that starts none is replaced by the escape for U+FFFD.
void appendEscaped(std::string& out, std::string_view s)
{
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        // Copy runs of ordinary characters in one go.
        std::size_t run = i;
        while (run < s.size()) {
            auto c = static_cast<unsigned char>(s[run]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                break;
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i == s.size())
            break;
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            std::size_t n = utf8SequenceLength(s, i);
            if (n == 0) {
                out += "\\ufffd";
                // Stepping over a single byte lets the scan pick up again at the next valid
                // character, so one bad byte does not swallow its neighbours.
                ++i;
            } else {
                out.append(s.data() + i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u" + hex(c, 4);
            break;
        }
        ++i;
    }
    out += '"';
}

// For keys shown in messages: quotes and line breaks inside a key come out escaped, so the message
// stays on one line.
std::string jsonQuoted(std::string_view s)
{
    std::string out;
    appendEscaped(out, s);
    return out;
}

// The error's position is the repeated key; the place of the earlier one goes into the message
// text.
[[noreturn]] void throwDuplicateKey(std::string_view key, const SourcePos& at, const SourcePos& first)
{
    throwAt(at, "duplicate key " + jsonQuoted(key) + " (first at " + where(first) + ")");
}

// The exact integer a decimal literal denotes, if it is whole and within int64. Works on the
// digits rather than the double so that "12345678901234567.0" stays exact.
std::optional<std::int64_t> exactInteger(bool negative, std::string_view intDigits,
                                         std::string_view fracDigits, long exponent)
{
    const std::size_t n = intDigits.size() + fracDigits.size();
    auto digit = [&](std::size_t k) {
        return k < intDigits.size() ? intDigits[k] : fracDigits[k - intDigits.size()];
    };
    // The digits of both parts are treated as one row. For 12.50e1 the row is 1250 and point is 2
    // + 1 = 3, so the value is 125 and the digit after it must be zero.
    const long point = static_cast<long>(intDigits.size()) + exponent; // digits before the decimal point
    // Any nonzero digit right of the point makes the number fractional. A negative point, as in
    // 5e-1 or smaller, is clamped so that the whole row is tested.
    for (std::size_t k = static_cast<std::size_t>(std::max(point, 0L)); k < n; ++k)
        if (digit(k) != '0')
            return std::nullopt;
    // The negative range reaches one further than the positive one, to 2^63, so the magnitude is
    // collected unsigned.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : std::uint64_t(INT64_MAX);
    std::uint64_t acc = 0;
    const long whole = std::max(point, 0L);
    for (long k = 0; k < whole; ++k) {
        // Places beyond the written digits count as zeros: 15e2 has point 4 and gives 1500.
        int d = static_cast<std::size_t>(k) < n ? digit(static_cast<std::size_t>(k)) - '0' : 0;
        if (acc == 0 && d == 0) {
            // Without this stop, 0e1000000000 would go round the loop a billion times.
            if (static_cast<std::size_t>(k) >= n)
                break; // zero times any power of ten
            continue;  // leading zeros
        }
        // Tested before multiplying, so acc cannot overflow. With acc 922337203685477580 and d =
        // 8, the positive limit gives 922337203685477579 and the number is refused; the negative
        // limit gives 922337203685477580 and it passes as the smallest int64.
        if (acc > (limit - d) / 10)
            return std::nullopt;
        acc = acc * 10 + d;
    }
    // The magnitude 2^63 has no positive int64 to negate, so the smallest value is returned
    // directly.
    if (negative)
        return acc == (std::uint64_t(1) << 63) ? INT64_MIN : -static_cast<std::int64_t>(acc);
    return static_cast<std::int64_t>(acc);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// JsonValue

JsonValue JsonValue::boolean(bool b, SourcePos pos)
{
    JsonValue v;
    v.pos = std::move(pos);
    v.data_ = b;
    return v;
}

// Counts as written as an integer, so it is output without a fraction. The double may be rounded
// beyond 2^53, while the exact field keeps i itself.
JsonValue JsonValue::integer(std::int64_t i, SourcePos pos)
{
    JsonValue v;
    v.pos = std::move(pos);
    v.data_ = Number{static_cast<double>(i), i, true, true};
    return v;
}

// A whole value within range also gets its exact integer, so asInt64 accepts 3.0, yet it is not
// marked as an integer literal and is written as 3.0. The range is tested before the cast because
// converting a double that does not fit is undefined.
JsonValue JsonValue::number(double d, SourcePos pos)
{
    JsonValue v;
    v.pos = std::move(pos);
    Number n{d, 0, false, false};
    // 2^63 is exactly representable; anything from there up does not fit.
    if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
        n.exact = static_cast<std::int64_t>(d);
        n.hasExact = true;
    }
    v.data_ = n;
    return v;
}

JsonValue JsonValue::string(std::string s, SourcePos pos)
{
    JsonValue v;
    v.pos = std::move(pos);
    v.data_ = std::move(s);
    return v;
}

JsonValue JsonValue::array() { return array(std::vector<JsonValue>{}); }

JsonValue JsonValue::object() { return object(std::vector<JsonMember>{}); }

JsonValue JsonValue::array(std::vector<JsonValue> items, SourcePos pos)
{
    JsonValue v;
    v.pos = std::move(pos);
    v.data_ = std::move(items);
    return v;
}

// Builds an object from members in source order and raises a ContentError if two keys are equal.
// Up to 16 members are compared pairwise and get no index; more are sorted first, and the index
// then serves both the check and later lookups.
JsonValue JsonValue::object(std::vector<JsonMember> members, SourcePos pos)
{
    JsonValue v;
    v.pos = std::move(pos);
    v.data_ = Object{std::move(members), {}};
    const auto& ms = std::get<Object>(v.data_).members;
    if (ms.size() <= kLinearLimit) {
        // i is the later key and runs upwards, so the repeat that comes first in the text is the
        // one reported: for a, b, b, a that is the second b.
        for (std::size_t i = 1; i < ms.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (ms[j].key == ms[i].key)
                    throwDuplicateKey(ms[i].key, ms[i].keyPos, ms[j].keyPos);
        return v;
    }
    v.rebuildIndex();
    // The index is a stable sort, so equal keys sit together in source order; report the
    // duplicate that comes first in the text.
    const auto& idx = std::get<Object>(v.data_).byKey;
    // Holds the earlier and the later position of a repeat. If one key stands at 0 and 9 and
    // another at 3 and 5, the pair 3 and 5 wins, because 5 is the smallest later position.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> first;
    for (std::size_t k = 1; k < idx.size(); ++k)
        if (ms[idx[k - 1]].key == ms[idx[k]].key && (!first || idx[k] < first->second))
            first = std::pair{idx[k - 1], idx[k]};
    if (first)
        throwDuplicateKey(ms[first->second].key, ms[first->second].keyPos, ms[first->first].keyPos);
    return v;
}

// Sorts positions rather than members, so the source order is kept for output, and the entries
// stay valid when the member vector reallocates. The value must hold an object.
void JsonValue::rebuildIndex()
{
    auto& obj = std::get<Object>(data_);
    obj.byKey.resize(obj.members.size());
    for (std::uint32_t i = 0; i < obj.byKey.size(); ++i)
        obj.byKey[i] = i;
    std::stable_sort(obj.byKey.begin(), obj.byKey.end(), [&](std::uint32_t a, std::uint32_t b) {
        return obj.members[a].key < obj.members[b].key;
    });
}

const char* JsonValue::typeName() const
{
    switch (type()) {
    case Type::Null:
        return "null";
    case Type::Bool:
        return "boolean";
    case Type::Number:
        return "number";
    case Type::String:
        return "string";
    case Type::Array:
        return "array";
    case Type::Object:
        return "object";
    }
    return "?";
}

void JsonValue::fail(const std::string& message) const
{
    throwAt(pos, message);
}

// Does not return, which is why the accessors can end on this call without giving a value.
void JsonValue::wrongType(const char* expected) const
{
    fail(std::string("expected ") + expected + ", found " + article(type()));
}

bool JsonValue::isIntegerLiteral() const
{
    const auto* n = std::get_if<Number>(&data_);
    return n && n->integerLiteral;
}

// Tells whether asInt64 succeeds, not how the number was written: it is true for 3.0 and 1e3 as
// well.
bool JsonValue::fitsInt64() const
{
    const auto* n = std::get_if<Number>(&data_);
    return n && n->hasExact;
}

bool JsonValue::asBool() const
{
    if (const auto* b = std::get_if<bool>(&data_))
        return *b;
    wrongType("a boolean");
}

const std::string& JsonValue::asString() const
{
    if (const auto* s = std::get_if<std::string>(&data_))
        return *s;
    wrongType("a string");
}

// Accepts a number by its value, so 1e3 yields 1000. The two failures are told apart by the
// double: 1e30 is whole but too large, 2.5 is fractional.
std::int64_t JsonValue::asInt64() const
{
    const auto* n = std::get_if<Number>(&data_);
    if (!n)
        wrongType("an integer");
    if (n->hasExact)
        return n->exact;
    if (std::isfinite(n->value) && std::trunc(n->value) == n->value)
        fail("integer out of range for 64 bits");
    fail("expected an integer, found a fractional number");
}

// Works for integers too, but beyond 2^53 the result may be rounded; asInt64 gives those exactly.
double JsonValue::asDouble() const
{
    if (const auto* n = std::get_if<Number>(&data_))
        return n->value;
    wrongType("a number");
}

// The reference points into this value, so a later push can invalidate references to its elements.
// A null is an error here, not an empty array.
const std::vector<JsonValue>& JsonValue::items() const
{
    if (const auto* a = std::get_if<std::vector<JsonValue>>(&data_))
        return *a;
    wrongType("an array");
}

const JsonValue::Object& JsonValue::objectData() const
{
    if (const auto* o = std::get_if<Object>(&data_))
        return *o;
    wrongType("an object");
}

const std::vector<JsonMember>& JsonValue::members() const
{
    return objectData().members;
}

// Returns null when the key is absent and raises an error when the value is not an object. The
// pointer leads into the member vector and does not survive an addMember that reallocates it.
const JsonMember* JsonValue::findMember(std::string_view key) const
{
    const Object& obj = objectData();
    // An empty index means that the object is small enough to scan, since objects beyond 16
    // members are indexed when built and when they grow.
    if (obj.byKey.empty()) {
        for (const auto& m : obj.members)
            if (m.key == key)
                return &m;
        return nullptr;
    }
    auto it = std::lower_bound(obj.byKey.begin(), obj.byKey.end(), key,
                               [&](std::uint32_t i, std::string_view k) { return obj.members[i].key < k; });
    if (it != obj.byKey.end() && obj.members[*it].key == key)
        return &obj.members[*it];
    return nullptr;
}

// A null pointer means that the key is missing; a member whose content is JSON null gives a
// pointer to a value of type Null.
const JsonValue* JsonValue::find(std::string_view key) const
{
    const JsonMember* m = findMember(key);
    return m ? &m->value : nullptr;
}

void JsonValue::push(JsonValue item)
{
    auto* a = std::get_if<std::vector<JsonValue>>(&data_);
    if (!a)
        wrongType("an array");
    a->push_back(std::move(item));
}

// Appends a member, raising a ContentError on a key already present. The lookup also rejects
// values that are not objects, so the std::get after it finds one.
void JsonValue::addMember(std::string key, JsonValue value, SourcePos keyPos)
{
    if (const JsonMember* prior = findMember(key))
        throwDuplicateKey(key, keyPos, prior->keyPos);
    auto& obj = std::get<Object>(data_);
    obj.members.push_back(JsonMember{std::move(key), std::move(keyPos), std::move(value)});
    if (!obj.byKey.empty()) {
        auto i = static_cast<std::uint32_t>(obj.members.size() - 1);
        // The index is kept sorted by inserting the new position in its place, which is cheaper
        // than sorting again. The key is read back from the stored member because the argument has
        // been moved from.
        auto at =
            std::lower_bound(obj.byKey.begin(), obj.byKey.end(), obj.members[i].key,
                             [&](std::uint32_t j, const std::string& k) { return obj.members[j].key < k; });
        obj.byKey.insert(at, i);
    } else if (obj.members.size() > kLinearLimit) {
        // Reached when the 17th member arrives: from here on lookups use the index.
        rebuildIndex();
    }
}

// ---------------------------------------------------------------------------------------------
// Reader

class JsonReader
{
public:
    // Keeps a view of the text and a reference to the file name, so both must outlive the reader;
    // parseJson uses it within a single expression.
    JsonReader(std::string_view text, const std::string& fileName) : text_(text), file_(fileName)
    {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            // A byte order mark is not content; columns start after it.
            at_ = 3;
            // Moving the line's start as well keeps the mark out of the column count, so the first
            // character after it is column 1.
            lineStart_ = colOffset_ = 3;
        }
    }

    // Accepts exactly one value with whitespace around it. Empty text fails for want of a value,
    // and "1 2" fails at column 3.
    JsonValue parseDocument()
    {
        skipWhitespace();
        JsonValue v = parseValue(0);
        skipWhitespace();
        if (at_ < text_.size())
            throwAt(posAt(at_), "trailing content after the JSON value: " + describe(at_));
        return v;
    }

private:
    std::string_view text_;
    const std::string& file_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::size_t lineStart_ = 0;
    // Column cache: positions are asked for in increasing order, so counting characters from
    // the last one keeps long single-line files linear.
    std::size_t colOffset_ = 0;
    // Column of the character at colOffset_, counted from 1; valid only while colOffset_ lies on
    // the current line.
    int colValue_ = 1;

    // Turns an offset into line and column. The line is the reader's current one, so the offset
    // must lie on it; ask for the position of a value before reading on past it.
    SourcePos posAt(std::size_t offset)
    {
        // The cache is of no use for an offset before it, or when it stems from an earlier line;
        // counting then restarts at the line's first character.
        if (offset < colOffset_ || colOffset_ < lineStart_) {
            colOffset_ = lineStart_;
            colValue_ = 1;
        }
        // Continuation bytes are not counted, so columns are characters: with an é earlier in the
        // line, its two bytes move the column by one.
        for (std::size_t i = colOffset_; i < offset; ++i)
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80)
                ++colValue_;
        colOffset_ = offset;
        return SourcePos{file_, line_, colValue_};
    }

    [[noreturn]] void failAt(std::size_t offset, std::string message)
    {
        throwAt(posAt(offset), std::move(message));
    }

    bool atEnd() const { return at_ >= text_.size(); }
    // Does not check the bounds; callers test atEnd first or already know that a character is
    // there.
    char peek() const { return text_[at_]; }

    // What the author wrote at offset, for "found ..." in messages.
    std::string describe(std::size_t offset) const
    {
        if (offset >= text_.size())
            return "end of input";
        auto c = static_cast<unsigned char>(text_[offset]);
        if (std::isalnum(c) || c == '_') {
            std::size_t end = offset;
            // Takes the whole word, so a misspelt literal is shown as written, but at most 32
            // characters of it.
            while (end < text_.size() && end - offset < 32 &&
                   (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
                ++end;
            return "'" + std::string(text_.substr(offset, end - offset)) + "'";
        }
        if (c >= 0x20 && c < 0x7F)
            return std::string("'") + static_cast<char>(c) + "'";
        if (c < 0x80)
            return "control character U+" + hex(c, 4);
        std::size_t n = utf8SequenceLength(text_, offset);
        if (n == 0)
            return "invalid UTF-8";
        return "'" + std::string(text_.substr(offset, n)) + "'";
    }

    // The one place where the line number grows. That is enough because a raw line break inside a
    // string is refused. A carriage return is skipped like a space, so CR LF counts as one line.
    void skipWhitespace()
    {
        while (at_ < text_.size()) {
            char c = text_[at_];
            if (c == '\n') {
                ++line_;
                lineStart_ = ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++at_;
            } else {
                break;
            }
        }
    }

    // Chooses the parser by the first character, which is enough to tell JSON's types apart.
    // Expects whitespace to be skipped already; depth is the number of containers around the
    // value.
    JsonValue parseValue(int depth)
    {
        if (atEnd())
            failAt(at_, "expected a value, found end of input");
        char c = peek();
        switch (c) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            SourcePos pos = posAt(at_);
            std::string s = parseString(pos);
            return JsonValue::string(std::move(s), std::move(pos));
        }
        case 't':
            return parseLiteral("true", JsonValue::boolean(true));
        case 'f':
            return parseLiteral("false", JsonValue::boolean(false));
        case 'n':
            return parseLiteral("null", JsonValue());
        default:
            if (c == '-' || (c >= '0' && c <= '9'))
                return parseNumber();
            failAt(at_, "expected a value, found " + describe(at_));
        }
    }

    // Compares only the word's own length: in "trueish" the word matches, and the caller then
    // fails on the rest, where it expects a separator or the end.
    JsonValue parseLiteral(std::string_view word, JsonValue v)
    {
        if (text_.substr(at_, word.size()) != word)
            failAt(at_, "expected a value, found " + describe(at_));
        v.pos = posAt(at_);
        at_ += word.size();
        return v;
    }

    void checkDepth(int depth)
    {
        if (depth > kMaxDepth)
            failAt(at_, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }

    JsonValue parseArray(int depth)
    {
        checkDepth(depth);
        SourcePos pos = posAt(at_);
        ++at_;
        std::vector<JsonValue> items;
        skipWhitespace();
        // The empty array is settled before the loop, so a closing bracket met at the start of a
        // round can only follow a comma.
        if (!atEnd() && peek() == ']') {
            ++at_;
            return JsonValue::array(std::move(items), std::move(pos));
        }
        for (;;) {
            skipWhitespace();
            if (!atEnd() && peek() == ']')
                failAt(at_, "expected a value after ',', found ']'");
            items.push_back(parseValue(depth));
            skipWhitespace();
            if (!atEnd() && peek() == ',') {
                ++at_;
                continue;
            }
            if (!atEnd() && peek() == ']') {
                ++at_;
                return JsonValue::array(std::move(items), std::move(pos));
            }
            failAt(at_, "expected ',' or ']' after array element, found " + describe(at_));
        }
    }

    JsonValue parseObject(int depth)
    {
        checkDepth(depth);
        SourcePos pos = posAt(at_);
        ++at_;
        std::vector<JsonMember> members;
        std::unordered_set<std::string> seen; // used once the object outgrows a linear scan
        skipWhitespace();
        if (!atEnd() && peek() == '}') {
            ++at_;
            return checkedObject(std::move(members), std::move(pos));
        }
        // Only picks the message: right after the opening brace a '}' would also have been
        // accepted, after a comma it would not.
        bool afterComma = false;
        for (;;) {
            skipWhitespace();
            if (atEnd() || peek() != '"')
                failAt(at_, std::string(afterComma ? "expected a string key after ','"
                                                   : "expected a string key or '}'") +
                                ", found " + describe(at_));
            SourcePos keyPos = posAt(at_);
            std::string key = parseString(keyPos);
            // Runs before the key is added to members, so the key is compared with earlier ones
            // and not with itself.
            checkDuplicate(members, seen, key, keyPos);
            skipWhitespace();
            if (atEnd() || peek() != ':')
                failAt(at_, "expected ':' after object key, found " + describe(at_));
            ++at_;
            skipWhitespace();
            JsonValue value = parseValue(depth);
            members.push_back(JsonMember{std::move(key), std::move(keyPos), std::move(value)});
            skipWhitespace();
            if (!atEnd() && peek() == ',') {
                ++at_;
                afterComma = true;
                continue;
            }
            if (!atEnd() && peek() == '}') {
                ++at_;
                return checkedObject(std::move(members), std::move(pos));
            }
            failAt(at_, "expected ',' or '}' after object member, found " + describe(at_));
        }
    }

    // Keys were already checked one by one as they were read.
    static JsonValue checkedObject(std::vector<JsonMember> members, SourcePos pos)
    {
        // Fills the value directly, without the second duplicate check that JsonValue::object
        // would make, so it may only be given keys that went through checkDuplicate. The index
        // must still be built here, because findMember would otherwise scan large objects.
        JsonValue v;
        v.pos = std::move(pos);
        v.data_ = JsonValue::Object{std::move(members), {}};
        if (std::get<JsonValue::Object>(v.data_).members.size() > kLinearLimit)
            v.rebuildIndex();
        return v;
    }

    // Checked as each key is read so that a duplicate is reported before later faults.
    static void checkDuplicate(const std::vector<JsonMember>& members, std::unordered_set<std::string>& seen,
                               const std::string& key, const SourcePos& keyPos)
    {
        bool duplicate;
        // members holds the keys before this one. Up to the 16th key a scan does; the 17th copies
        // the earlier keys into the set, and each later key is added by the insert that tests it.
        if (members.size() < kLinearLimit) {
            duplicate = std::any_of(members.begin(), members.end(),
                                    [&](const JsonMember& m) { return m.key == key; });
        } else {
            if (seen.empty())
                for (const auto& m : members)
                    seen.insert(m.key);
            duplicate = !seen.insert(key).second;
        }
        if (!duplicate)
            return;
        // The set knows only that the key exists, so the earlier member is looked up for its
        // position.
        auto prior =
            std::find_if(members.begin(), members.end(), [&](const JsonMember& m) { return m.key == key; });
        throwDuplicateKey(key, keyPos, prior->keyPos);
    }

    unsigned readHex4(std::size_t escapeAt)
    {
        // at_ is just past "\u"
        if (text_.size() - at_ < 4)
            failAt(escapeAt, "invalid \\u escape: expected 4 hex digits");
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text_[at_ + k];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                failAt(escapeAt, "invalid \\u escape: expected 4 hex digits");
            v = v * 16 + d;
        }
        at_ += 4;
        return v;
    }

    // at_ is on the opening quote; leaves at_ past the closing one.
    std::string parseString(const SourcePos& start)
    {
        ++at_;
        std::string out;
        for (;;) {
            std::size_t run = at_;
            while (run < text_.size()) {
                auto c = static_cast<unsigned char>(text_[run]);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                    break;
                ++run;
            }
            out.append(text_.data() + at_, run - at_);
            at_ = run;
            // Reported at the opening quote, since the end of the text says nothing about which
            // string was left open.
            if (atEnd())
                throwAt(start, "unterminated string");
            auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++at_;
                return out;
            }
            if (c < 0x20)
                failAt(at_, "control character U+" + hex(c, 4) + " in string (write it as an escape)");
            if (c >= 0x80) {
                std::size_t n = utf8SequenceLength(text_, at_);
                if (n == 0)
                    failAt(at_, "invalid UTF-8 in string");
                out.append(text_.data() + at_, n);
                at_ += n;
                continue;
            }
            // backslash
            std::size_t escapeAt = at_;
            ++at_;
            if (atEnd())
                throwAt(start, "unterminated string");
            char e = peek();
            ++at_;
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t cp = readHex4(escapeAt);
                // A low half is refused at once, since a valid pair starts with the high half and
                // consumes its low half below.
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    failAt(escapeAt, "unpaired surrogate \\u" + hex(cp, 4));
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (text_.substr(at_, 2) != "\\u")
                        failAt(escapeAt, "unpaired surrogate \\u" + hex(cp, 4));
                    at_ += 2;
                    std::uint32_t low = readHex4(at_ - 2);
                    if (low < 0xDC00 || low > 0xDFFF)
                        failAt(escapeAt, "unpaired surrogate \\u" + hex(cp, 4));
                    // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
                    // 0x200 = U+1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default: {
                auto ec = static_cast<unsigned char>(e);
                // Only a printable character is quoted in the message; a control character or a
                // piece of a UTF-8 sequence gets the general wording.
                if (ec > 0x20 && ec < 0x7F)
                    failAt(escapeAt, std::string("invalid escape \\") + e);
                failAt(escapeAt, "invalid escape sequence");
            }
            }
        }
    }

    // Checks the syntax by hand, noting where the integer digits, fraction digits and exponent
    // lie. The whole literal then goes to readDouble for the double, and the noted parts go to
    // exactInteger for the exact value.
    JsonValue parseNumber()
    {
        const std::size_t start = at_;
        auto isDigit = [&](std::size_t i) { return i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; };
        auto digitsFrom = [&](std::size_t i) {
            while (isDigit(i))
                ++i;
            return i;
        };
        bool negative = false;
        if (peek() == '-') {
            negative = true;
            ++at_;
            if (!isDigit(at_))
                failAt(at_, "expected a digit after '-', found " + describe(at_));
        }
        const std::size_t intStart = at_;
        // A single zero is fine, as in 0 or 0.5, but 01 is refused. The error points at the start,
        // including a minus sign.
        if (text_[at_] == '0' && isDigit(at_ + 1))
            failAt(start, "leading zeros are not allowed in numbers");
        at_ = digitsFrom(at_);
        std::string_view intDigits = text_.substr(intStart, at_ - intStart);
        std::string_view fracDigits;
        long exponent = 0;
        bool integerLiteral = true;
        if (!atEnd() && peek() == '.') {
            integerLiteral = false;
            ++at_;
            if (!isDigit(at_))
                failAt(at_, "expected a digit after '.', found " + describe(at_));
            std::size_t end = digitsFrom(at_);
            fracDigits = text_.substr(at_, end - at_);
            at_ = end;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            integerLiteral = false;
            ++at_;
            bool negExp = false;
            if (!atEnd() && (peek() == '+' || peek() == '-')) {
                negExp = peek() == '-';
                ++at_;
            }
            if (!isDigit(at_))
                failAt(at_, "expected a digit in the exponent, found " + describe(at_));
            for (; isDigit(at_); ++at_)
                // Saturate (the value is 0 or inf by then), in 64 bits: long may have 32.
                exponent = static_cast<long>(
                    std::min<std::int64_t>(std::int64_t{exponent} * 10 + (text_[at_] - '0'), 1'000'000'000));
            if (negExp)
                exponent = -exponent;
        }
        std::string_view literal = text_.substr(start, at_ - start);
        SourcePos pos = posAt(start);

        JsonValue::Number n;
        n.integerLiteral = integerLiteral;
        auto [ptr, ec] = readDouble(literal.data(), literal.data() + literal.size(), n.value);
        if (ec == std::errc::result_out_of_range) {
            // Too large is an error; too small to represent rounds to zero.
            std::size_t firstNonZero = 0;
            while (firstNonZero < intDigits.size() + fracDigits.size() &&
                   (firstNonZero < intDigits.size() ? intDigits[firstNonZero]
                                                    : fracDigits[firstNonZero - intDigits.size()]) == '0')
                ++firstNonZero;
            // Estimates the decimal magnitude from the first nonzero digit. 1e400 gives 1 + 400 -
            // 0 = 401 and is an error; 0.001e-400 gives 1 - 400 - 3 = -402 and becomes zero.
            long magnitude = static_cast<long>(intDigits.size()) + exponent - static_cast<long>(firstNonZero);
            if (magnitude > 0) {
                std::string shown(literal.substr(0, 40));
                throwAt(pos, "number " + shown + (literal.size() > 40 ? "..." : "") + " is out of range");
            }
            // The sign is kept, so -1e-400 becomes negative zero.
            n.value = negative ? -0.0 : 0.0;
        } else if (ec != std::errc() || ptr != literal.data() + literal.size()) {
            throwAt(pos, "invalid number"); // not expected after the syntax check above
        }
        // Computed from the digits, not from n.value: 9007199254740993 keeps its last digit here,
        // although its double is 9007199254740992.
        if (auto exact = exactInteger(negative, intDigits, fracDigits, exponent)) {
            n.exact = *exact;
            n.hasExact = true;
        }
        JsonValue v;
        v.pos = std::move(pos);
        v.data_ = n;
        return v;
    }
};

// fileName is a label for positions in errors and values; nothing is opened here.
JsonValue parseJson(std::string_view text, const std::string& fileName)
{
    return JsonReader(text, fileName).parseDocument();
}

// A file that cannot be read raises a ContentError as well, so callers handle one kind of error
// for reading and parsing.
JsonValue parseJsonFile(const std::filesystem::path& path)
{
    return parseJson(readContentText(path), path.string());
}

// ---------------------------------------------------------------------------------------------
// Writer

namespace {

void appendNumber(std::string& out, const JsonValue& v)
{
    // Integers go out from their exact form. One written as an integer but too large for 64 bits
    // takes the path through the double below, and so loses digits.
    if (v.isIntegerLiteral() && v.fitsInt64()) {
        out += std::to_string(v.asInt64());
        return;
    }
    double d = v.asDouble();
    if (!std::isfinite(d)) {
        out += "null"; // JSON has no infinities or NaN
        return;
    }
    const std::string s = shortestText(d);
    out += s;
    // Keep "written as a fraction" through a round trip: 3.0 stays 3.0, not 3.
    if (s.find_first_of(".e") == std::string::npos)
        out += ".0";
}

// Writes v and what it contains, recursively. With indent 0 or less all goes on one line without
// spaces; otherwise each nesting level adds indent spaces, so with indent 2 an element at level 2
// starts after four.
void write(std::string& out, const JsonValue& v, int indent, int level)
{
    auto newline = [&](int lvl) {
        if (indent > 0) {
            out += '\n';
            out.append(static_cast<std::size_t>(indent) * lvl, ' ');
        }
    };
    switch (v.type()) {
    case JsonValue::Type::Null:
        out += "null";
        break;
    case JsonValue::Type::Bool:
        out += v.asBool() ? "true" : "false";
        break;
    case JsonValue::Type::Number:
        appendNumber(out, v);
        break;
    case JsonValue::Type::String:
        appendEscaped(out, v.asString());
        break;
    case JsonValue::Type::Array: {
        const auto& items = v.items();
        // Empty containers are closed at once, so an indented text has no blank line inside them.
        if (items.empty()) {
            out += "[]";
            break;
        }
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i)
                out += ',';
            newline(level + 1);
            write(out, items[i], indent, level + 1);
        }
        newline(level);
        out += ']';
        break;
    }
    case JsonValue::Type::Object: {
        const auto& members = v.members();
        if (members.empty()) {
            out += "{}";
            break;
        }
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i)
                out += ',';
            newline(level + 1);
            appendEscaped(out, members[i].key);
            out += indent > 0 ? ": " : ":";
            write(out, members[i].value, indent, level + 1);
        }
        newline(level);
        out += '}';
        break;
    }
    }
}

// Copies the tree into either nlohmann type, chosen by J. Source positions are lost on the way.
template <class J> J toJson(const JsonValue& v)
{
    switch (v.type()) {
    case JsonValue::Type::Null:
        return J(nullptr);
    case JsonValue::Type::Bool:
        return J(v.asBool());
    case JsonValue::Type::Number:
        // The same test as in the writer, so 3 becomes an integer there and 3.0 stays a
        // floating-point number.
        if (v.isIntegerLiteral() && v.fitsInt64())
            return J(v.asInt64());
        return J(v.asDouble());
    case JsonValue::Type::String:
        return J(v.asString());
    case JsonValue::Type::Array: {
        J out = J::array();
        for (const auto& item : v.items())
            out.push_back(toJson<J>(item));
        return out;
    }
    case JsonValue::Type::Object: {
        J out = J::object();
        for (const auto& m : v.members())
            out[m.key] = toJson<J>(m.value);
        return out;
    }
    }
    return J();
}

// Builds a tree from either nlohmann type. The values have no source position, so errors raised on
// them later name no file or line.
template <class J> JsonValue fromJson(const J& j)
{
    switch (j.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        return JsonValue();
    case nlohmann::json::value_t::boolean:
        return JsonValue::boolean(j.template get<bool>());
    case nlohmann::json::value_t::number_integer:
        return JsonValue::integer(j.template get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
        auto u = j.template get<std::uint64_t>();
        // An unsigned value above the int64 maximum is kept as a double without an exact integer;
        // asInt64 on it then fails as out of range.
        if (u <= static_cast<std::uint64_t>(INT64_MAX))
            return JsonValue::integer(static_cast<std::int64_t>(u));
        return JsonValue::number(static_cast<double>(u));
    }
    case nlohmann::json::value_t::number_float:
        return JsonValue::number(j.template get<double>());
    case nlohmann::json::value_t::string:
        return JsonValue::string(j.template get<std::string>());
    case nlohmann::json::value_t::array: {
        std::vector<JsonValue> items;
        items.reserve(j.size());
        for (const auto& item : j)
            items.push_back(fromJson(item));
        return JsonValue::array(std::move(items));
    }
    case nlohmann::json::value_t::object: {
        std::vector<JsonMember> members;
        members.reserve(j.size());
        for (const auto& [key, value] : j.items())
            members.push_back(JsonMember{key, {}, fromJson(value)});
        return JsonValue::object(std::move(members));
    }
    case nlohmann::json::value_t::binary:
        break;
    }
    throwAt(SourcePos{}, "binary values have no JSON text form");
}

} // namespace

// Text for the whole tree, with no line break at the end. Members come out in the order they are
// stored, not by key.
std::string toJsonText(const JsonValue& value, int indent)
{
    std::string out;
    write(out, value, indent, 0);
    return out;
}

// nlohmann::json sorts an object's keys, so the source order is lost; toNlohmannOrdered keeps it.
nlohmann::json toNlohmann(const JsonValue& value)
{
    return toJson<nlohmann::json>(value);
}

nlohmann::ordered_json toNlohmannOrdered(const JsonValue& value)
{
    return toJson<nlohmann::ordered_json>(value);
}

JsonValue fromNlohmann(const nlohmann::json& json)
{
    return fromJson(json);
}

JsonValue fromNlohmann(const nlohmann::ordered_json& json)
{
    return fromJson(json);
}

} // namespace zq
