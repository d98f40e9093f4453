/*
 * Turns JSON text into typed content records by a recursion over templates. parse builds the JSON
 * tree, readRecord makes an empty record and passes a MemberReader to that record's members
 * overload, and the reader looks up each name and calls the readValue overload that fits the
 * field's type. For nested records and lists, readValue leads back to readRecord. The member path
 * grows along the way, so a wrong value deep in the tree is reported by its place.
 * checkDescription uses the same steps, then applies the rule for the kind of description it
 * found.
 */
#include "content/ContentReader.h"

#include "content/ContentCheckError.h"
#include "content/JsonParams.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

// The base class is initialised before path_, so the message is built from memberPath before the
// move empties it. An empty path stands for the whole description and adds no "at" prefix.
ContentReadError::ContentReadError(std::string memberPath, const std::string& message)
    : std::runtime_error(memberPath.empty() ? message : "at " + memberPath + ": " + message),
      path_(std::move(memberPath))
{
}

namespace {

// Booleans are named by their value, so a flag given where a text belongs reads "expected a text,
// found true".
std::string kindOf(const json& j)
{
    switch (j.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return j.get<bool>() ? "true" : "false";
    case json::value_t::string:
        return "a text";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return "a number";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

// Being noreturn, it serves as a guard: the typed get after it in each readValue runs only when
// the JSON type has matched.
[[noreturn]] void wrongType(const std::string& path, const char* expected, const json& found)
{
    throw ContentReadError(path, std::string("expected ") + expected + ", found " + kindOf(found));
}

// The members of each record, for one visitor that reads them all.
template <class F> void members(F& f, Arobj& r)
{
    // The comma operator runs these calls from left to right, so the first bad member in this
    // order is the one reported. A field added to a record is read only once it is also named in
    // its members overload.
    f("cid", r.cid), f("tid", r.tid), f("arurl", r.arurl), f("thumburl", r.thumburl);
}
template <class F> void members(F& f, Label& r)
{
    f("lang", r.lang), f("title", r.title);
}
template <class F> void members(F& f, Info& r)
{
    f("lang", r.lang), f("title", r.title), f("message", r.message);
}
template <class F> void members(F& f, Pictframe& r)
{
    f("deft", r.deft), f("mainurl", r.mainurl), f("logourl", r.logourl), f("titleurl", r.titleurl),
        f("label", r.label);
}
template <class F> void members(F& f, A3d& r)
{
    f("a3durl", r.a3durl), f("audiourl", r.audiourl), f("pos", r.pos), f("rot", r.rot);
}
template <class F> void members(F& f, Anim& r)
{
    f("animurl", r.animurl), f("pos", r.pos), f("rot", r.rot);
}
template <class F> void members(F& f, Txrvideo& r)
{
    f("videourl", r.videourl), f("bgtxrurl", r.bgtxrurl);
}
template <class F> void members(F& f, Feedback& r)
{
    f("gallery", r.gallery), f("email", r.email);
}
template <class F> void members(F& f, Callback& r)
{
    f("cb_email", r.cb_email);
}
template <class F> void members(F& f, QuestPictframe& r)
{
    f("deft", r.deft), f("mainurl_upper", r.mainurl_upper), f("mainurl_lower", r.mainurl_lower),
        f("logourl", r.logourl), f("titleurl", r.titleurl), f("map", r.map), f("label", r.label),
        f("info", r.info);
}
template <class F> void members(F& f, QuestTimer& r)
{
    // The timer's fields are private, so the values go through locals and set. A value left out
    // stays 0: {"minutees": 5} ends as set(5, 0). The JSON name is spelled "minutees", and a
    // member named "minutes" would be passed over.
    std::int32_t m = 0, s = 0;
    f("minutees", m), f("seconds", s);
    r.set(m, s);
}
template <class F> void members(F& f, Artefact& r)
{
    f("art2D", r.art2D), f("art3D", r.art3D), f("map", r.map);
}
template <class F> void members(F& f, AugmentationParam& r)
{
    f("arobj", r.arobj), f("pictframe", r.pictframe), f("info", r.info), f("a3d", r.a3d), f("anim", r.anim),
        f("txrvideo", r.txrvideo), f("feedback", r.feedback), f("callback", r.callback), f("link", r.link),
        f("audio", r.audio);
}
template <class F> void members(F& f, QuestDescription& r)
{
    f("arobj", r.arobj), f("timer", r.timer), f("pict", r.pict), f("pict1", r.pict1), f("pict2", r.pict2),
        f("pict3", r.pict3), f("artefact", r.artefact);
}

// Declared ahead because the record overload of readValue calls it, while its own body reaches
// readValue again through the visitor.
template <class R> R readRecord(const json& j, const std::string& path);

// Single values, at a member path.
void readValue(const json& j, const std::string& path, std::string& out)
{
    if (!j.is_string())
        wrongType(path, "a text", j);
    out = j.get<std::string>();
}
void readValue(const json& j, const std::string& path, bool& out)
{
    if (!j.is_boolean())
        wrongType(path, "true or false", j);
    out = j.get<bool>();
}
void readValue(const json& j, const std::string& path, float& out)
{
    if (!j.is_number())
        wrongType(path, "a number", j);
    double d = j.get<double>();
    // Checked as a double, since converting a double beyond the float range is undefined. 1e39
    // fits a double but exceeds FLT_MAX, about 3.4e38, and is refused.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
        throw ContentReadError(path, "the number is out of the range of a 32-bit float");
    out = static_cast<float>(d);
}
void readValue(const json& j, const std::string& path, std::int32_t& out)
{
    // True for signed and unsigned integers alike, but not for 2.0, which the parser keeps as a
    // float.
    if (!j.is_number_integer())
        wrongType(path, "a whole number", j);
    // Unsigned values are compared as unsigned: 18446744073709551615 taken as a signed 64-bit
    // number would become -1 and pass. 2147483647 is accepted and 2147483648 refused.
    if (j.is_number_unsigned()
            ? j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max())
            : (j.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
               j.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
        throw ContentReadError(path, "the number is out of the range of a 32-bit whole number");
    out = static_cast<std::int32_t>(j.get<std::int64_t>());
}
// Takes the field types that have no overload of their own; the plain overloads and the more
// specialised vector one win over it. A type without a members overload fails to compile here
// rather than being skipped.
template <class R> void readValue(const json& j, const std::string& path, R& out)
{
    out = readRecord<R>(j, path);
}
template <class T> void readValue(const json& j, const std::string& path, std::vector<T>& out)
{
    if (!j.is_array())
        wrongType(path, "an array", j);
    // Filled apart from out, which changes only after every element has been read. An empty array
    // gives an empty list, and a null element is refused, because null counts as absent only for
    // optional members.
    std::vector<T> items(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        readValue(j[i], path + "[" + std::to_string(i) + "]", items[i]);
    out = std::move(items);
}

// Reads the members of one JSON object into a record.
class MemberReader
{
public:
    MemberReader(const json& object, const std::string& path) : object_(object), path_(path) {}

    template <class T> void operator()(const char* name, T& field)
    {
        // The lookup goes from the record's names to the JSON, so unknown members are never
        // visited, and a missing one leaves the field at its default.
        auto it = object_.find(name);
        if (it == object_.end())
            return;
        // Chooses at compile time: a field with has_value is an optional and is read through a
        // temporary of its value type; other fields are read in place.
        if constexpr (requires { field.has_value(); }) {
            // Absent and null leave an optional member without a value.
            if (it->is_null())
                return;
            typename T::value_type v{};
            readValue(*it, at(name), v);
            field = std::move(v);
        } else {
            readValue(*it, at(name), field);
        }
    }

private:
    std::string at(const char* name) const { return path_.empty() ? name : path_ + "." + name; }
    // Both are references, so the JSON object and the path must outlive the reader; readRecord
    // keeps it on its own stack for that one call.
    const json& object_;
    const std::string& path_;
};

template <class R> R readRecord(const json& j, const std::string& path)
{
    if (!j.is_object())
        wrongType(path, "an object", j);
    // The braces start flags and numbers at false and zero, which is what members left out keep.
    R r{};
    MemberReader reader(j, path);
    members(reader, r);
    return r;
}

json parse(std::string_view text)
{
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Say where, as a line and a column, rather than as a byte offset.
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n')
                ++line, column = 1;
            else
                ++column;
        }
        // The parser's whole reason, without its own prefix ("[json.exception.parse_error.101]
        // parse error at line 1, column 7: "), which ends at the first ": ".
        std::string what = e.what();
        if (auto colon = what.find(": "); colon != std::string::npos)
            what = what.substr(colon + 2);
        throw ContentReadError({}, "not valid JSON at line " + std::to_string(line) + ", column " +
                                       std::to_string(column) + ": " + what);
    } catch (const json::out_of_range&) {
        // A number literal too large for any number type the reader keeps.
        throw ContentReadError({}, "not valid JSON: a number is too large to read");
    }
}

template <class R> R readDescription(std::string_view text)
{
    json j = parse(text);
    // Tested before readRecord, whose own check would give the less telling "expected an object".
    if (!j.is_object())
        throw ContentReadError({}, "a description is a JSON object, found " + kindOf(j));
    return readRecord<R>(j, {});
}

} // namespace

AugmentationParam readAugmentationParam(std::string_view json)
{
    return readDescription<AugmentationParam>(json);
}

QuestDescription readQuestDescription(std::string_view json)
{
    return readDescription<QuestDescription>(json);
}

// Only a broken content rule ends up in the result; text that does not read leaves as
// ContentReadError, because the catch below takes ContentCheckError alone.
DescriptionCheck checkDescription(std::string_view text)
{
    json j = parse(text);
    if (!j.is_object())
        throw ContentReadError({}, "a description is a JSON object, found " + kindOf(j));
    DescriptionCheck result;
    // One such member is enough, even with a null value, since contains looks only for the key.
    // arobj occurs in both kinds and so decides nothing.
    for (const char* own : {"timer", "pict", "pict1", "pict2", "pict3", "artefact"})
        result.quest = result.quest || j.contains(own);
    try {
        if (result.quest) {
            // The static rule needs just the AR object, so no JsonParams component has to be
            // created.
            JsonParams::checkArobj(readRecord<QuestDescription>(j, {}).arobj);
        } else {
            readRecord<AugmentationParam>(j, {}).Check();
        }
        // Reached only when the check did not throw; otherwise passed keeps its false and the
        // message is filled.
        result.passed = true;
    } catch (const ContentCheckError& e) {
        result.message = e.what();
    }
    return result;
}
