/*
 * Converts field values between scene JSON and C++ objects, and describes the accepted JSON as a
 * schema. ValueOps specialisations handle one type each, the valueops functions handle
 * enumerations, records and references by looking their type up in the registry, and codec classes
 * put these behind the FieldCodec interface that FieldTraits hands out. Loaders report bad input
 * through the LoadContext and go on where they can, so one pass can gather several problems; a
 * plain value that fails keeps its old content. Record and list codecs call the codecs of their
 * fields and elements, which is how nested data is loaded, dumped, remapped and searched for
 * templates.
 */
#include "platform/scene/ValueOps.h"

#include "platform/assets/AssetCache.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zq {

// For callers that hold only a position, such as that of an unknown key. The position is put on an
// otherwise default value so that the overload taking a JsonValue does the reporting; nothing else
// in that value is meaningful.
void LoadContext::problem(const SourcePos& at, const std::string& message)
{
    JsonValue v;
    v.pos = at;
    problem(v, message);
}

namespace {

std::string found(const JsonValue& v) { return std::string("found ") + (v.isArray() ? "an " : "a ") + v.typeName(); }

// The value a float prints as, so dumps read 0.1 rather than 0.10000000149011612.
double tidy(float f)
{
    // Infinities and NaN have no decimal text to shorten, so they pass through unchanged.
    if (!std::isfinite(f))
        return f;
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // which is well under 32 characters. It adds no terminator, so the zero has to be written
    // before strtod reads the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// Writes out only on success. On failure the problem has already been reported, so callers just
// stop or carry on without a message of their own.
bool readFloat(const JsonValue& v, LoadContext& cx, float& out)
{
    if (!v.isNumber()) {
        cx.problem(v, "expected a number, " + found(v));
        return false;
    }
    double d = v.asDouble();
    // The range is checked before the cast, because converting a double beyond the range of float
    // is undefined behaviour. 1e39 is reported here, while a tiny number such as 1e-60 passes and
    // becomes 0.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        cx.problem(v, "number " + toJsonText(v, 0) + " is out of range for a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Reads an array of minCount..maxCount numbers; what names the form for the message.
bool readFloats(const JsonValue& v, LoadContext& cx, size_t minCount, size_t maxCount, const char* what, float* out)
{
    // The upper bound also protects out: the loop below writes one float per item, so the caller's
    // array must have room for maxCount of them.
    if (!v.isArray() || v.items().size() < minCount || v.items().size() > maxCount) {
        std::string got = v.isArray() ? "found an array of " + std::to_string(v.items().size()) + " items" : found(v);
        cx.problem(v, std::string("expected ") + what + ", " + got);
        return false;
    }
    bool ok = true;
    // readFloat stands to the left of && so that it still runs after an earlier failure: [1, "a",
    // "b"] reports two problems. When the result is false, out may be partly filled, so callers
    // copy from it only on true.
    for (size_t i = 0; i < v.items().size(); ++i)
        ok = readFloat(v.items()[i], cx, out[i]) && ok;
    return ok;
}

// Setting minItems and maxItems to the same n matches the exact count that readFloats demands when
// its two bounds are equal.
nlohmann::json numberArray(int n, const char* description)
{
    return {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", n},
            {"maxItems", n},
            {"description", description}};
}

// A context may come without an asset cache. The problem is reported here, so a caller that gets
// null only has to stop.
AssetCache* assetsOrProblem(const JsonValue& v, LoadContext& cx)
{
    AssetCache* a = cx.assets();
    if (!a)
        cx.problem(v, "pictures and sounds can only be loaded from a quest folder");
    return a;
}

// Loads an asset through the cache, turning its error into a problem at the value.
template <class T, class Get>
std::shared_ptr<const T> loadAsset(const JsonValue& v, LoadContext& cx, const char* kind, Get get)
{
    // A null result means that a problem was reported, so callers keep the field's old asset. JSON
    // null has to be handled before calling, since here it would count as a value that is not a
    // string.
    if (!v.isString()) {
        cx.problem(v, std::string("expected the file path of ") + kind + " (a string), " + found(v));
        return nullptr;
    }
    AssetCache* a = assetsOrProblem(v, cx);
    if (!a)
        return nullptr;
    // Only a ContentError becomes a problem at the value; other exceptions pass on to the caller.
    try {
        return get(*a, v.asString());
    } catch (const ContentError& e) {
        // The first collected problem says more precisely what went wrong; what() is used when the
        // list is empty.
        const std::string why = e.problems().empty() ? e.what() : e.problems().front().message;
        cx.problem(v, std::string("cannot load ") + kind + " '" + v.asString() + "': " + why);
    }
    return nullptr;
}

// Null is part of the type because the asset loaders take it as "no asset" and clear the field.
nlohmann::json assetSchema(const char* description)
{
    return {{"type", {"string", "null"}}, {"description", description}};
}


} // namespace

// --- plain values ---

void ValueOps<bool>::load(bool& f, const JsonValue& v, LoadContext& cx)
{
    if (v.isBool())
        f = v.asBool();
    else
        cx.problem(v, "expected true or false, " + found(v));
}

void ValueOps<int>::load(int& f, const JsonValue& v, LoadContext& cx)
{
    if (!v.isNumber()) {
        cx.problem(v, "expected a whole number, " + found(v));
        return;
    }
    const double d = v.asDouble();
    // Separates two mistakes: 3.5 has a fraction and is reported here, while 1e30 is whole and
    // goes on to the range message below.
    if (!v.fitsInt64() && std::trunc(d) != d) {
        cx.problem(v, "expected a whole number, found " + toJsonText(v, 0));
        return;
    }
    // fitsInt64 comes first so that asInt64 is read only when the number fits. 3000000000 fits 64
    // bits but exceeds 2147483647, so it is reported as out of range instead of wrapping in the
    // cast.
    if (!v.fitsInt64() || v.asInt64() < std::numeric_limits<int>::min() ||
        v.asInt64() > std::numeric_limits<int>::max()) {
        cx.problem(v, "number " + toJsonText(v, 0) + " is out of range for an int (32 bits)");
        return;
    }
    f = static_cast<int>(v.asInt64());
}

// The bounds are the same limits that load checks; change both together.
nlohmann::json ValueOps<int>::schema(SchemaContext&)
{
    return {{"type", "integer"},
            {"minimum", std::numeric_limits<int>::min()},
            {"maximum", std::numeric_limits<int>::max()}};
}

void ValueOps<float>::load(float& f, const JsonValue& v, LoadContext& cx)
{
    // x is read only after readFloat has succeeded, so it needs no initial value.
    float x;
    if (readFloat(v, cx, x))
        f = x;
}

nlohmann::json ValueOps<float>::dump(const float& f, DumpContext&) { return tidy(f); }

void ValueOps<std::string>::load(std::string& f, const JsonValue& v, LoadContext& cx)
{
    if (v.isString())
        f = v.asString();
    else
        cx.problem(v, "expected a string, " + found(v));
}

// f is assigned as a whole or not at all: [1, "a"] leaves both old coordinates in place. Vec3,
// Quat and Color follow the same pattern with their own counts.
void ValueOps<Vec2>::load(Vec2& f, const JsonValue& v, LoadContext& cx)
{
    float a[2];
    if (readFloats(v, cx, 2, 2, "[x, y]", a))
        f = {a[0], a[1]};
}

// The inner values are numbers and not key/value pairs, so nlohmann::json turns the braces into an
// array.
nlohmann::json ValueOps<Vec2>::dump(const Vec2& f, DumpContext&) { return {tidy(f.x), tidy(f.y)}; }
nlohmann::json ValueOps<Vec2>::schema(SchemaContext&) { return numberArray(2, "[x, y]"); }

void ValueOps<Vec3>::load(Vec3& f, const JsonValue& v, LoadContext& cx)
{
    float a[3];
    if (readFloats(v, cx, 3, 3, "[x, y, z]", a))
        f = {a[0], a[1], a[2]};
}

nlohmann::json ValueOps<Vec3>::dump(const Vec3& f, DumpContext&) { return {tidy(f.x), tidy(f.y), tidy(f.z)}; }
nlohmann::json ValueOps<Vec3>::schema(SchemaContext&) { return numberArray(3, "[x, y, z]"); }

// The file form is three angles, not the four components of the quaternion; the conversion happens
// only after the three numbers have been read successfully.
void ValueOps<Quat>::load(Quat& f, const JsonValue& v, LoadContext& cx)
{
    float a[3];
    if (readFloats(v, cx, 3, 3, "Euler angles in degrees [x, y, z]", a))
        f = Quat::euler(a[0], a[1], a[2]);
}

nlohmann::json ValueOps<Quat>::dump(const Quat& f, DumpContext&)
{
    // Rounded to a thousandth of a degree: the round trip through a quaternion leaves noise.
    Vec3 e = f.eulerAngles();
    // The rounding is done in double, so that the result is the double nearest to three decimals.
    // An angle of 29.9999 becomes 29999.9, rounds to 30000 and is written as 30.
    auto r = [](float d) { return std::round(double(d) * 1000.0) / 1000.0; };
    return {r(e.x), r(e.y), r(e.z)};
}

nlohmann::json ValueOps<Quat>::schema(SchemaContext&)
{
    return numberArray(3, "Euler angles in degrees [x, y, z]");
}

void ValueOps<Color>::load(Color& f, const JsonValue& v, LoadContext& cx)
{
    // Alpha starts at 1 and is overwritten only by a fourth number, so [1, 0, 0] loads as the
    // opaque colour {1, 0, 0, 1}.
    float a[4] = {1, 1, 1, 1};
    if (readFloats(v, cx, 3, 4, "[r, g, b] or [r, g, b, a] (channels 0..1)", a))
        f = {a[0], a[1], a[2], a[3]};
}

// Writes four channels even when the file gave three, so [1, 0, 0] comes back as [1, 0, 0, 1];
// load accepts both forms.
nlohmann::json ValueOps<Color>::dump(const Color& f, DumpContext&)
{
    return {tidy(f.r), tidy(f.g), tidy(f.b), tidy(f.a)};
}

nlohmann::json ValueOps<Color>::schema(SchemaContext&)
{
    return {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", 3},
            {"maxItems", 4},
            {"description", "[r, g, b] or [r, g, b, a], channels 0..1"}};
}

// --- assets ---

void ValueOps<std::shared_ptr<const Texture>>::load(std::shared_ptr<const Texture>& f, const JsonValue& v,
                                                    LoadContext& cx)
{
    // Null clears the picture on purpose, whereas a failed load below leaves the old one in place.
    if (v.isNull()) {
        f = nullptr;
        return;
    }
    if (auto t = loadAsset<Texture>(v, cx, "picture", [](AssetCache& a, const std::string& p) { return a.texture(p); }))
        f = std::move(t);
}

// Describes the loaded picture by name and size. Load takes a path string and not this object, so
// the dump is meant for reading rather than for loading again.
nlohmann::json ValueOps<std::shared_ptr<const Texture>>::dump(const std::shared_ptr<const Texture>& f, DumpContext&)
{
    if (!f)
        return nullptr;
    return {{"texture", f->name()}, {"width", f->width()}, {"height", f->height()}};
}

nlohmann::json ValueOps<std::shared_ptr<const Texture>>::schema(SchemaContext&)
{
    return assetSchema("a PNG or JPEG file, relative to the quest folder");
}

// Takes null for no sprite, a path for a sprite made from the texture alone, or an object with
// "file" and an optional "rect" for a part of the picture. A problem in any of these forms leaves
// f as it was.
void ValueOps<std::shared_ptr<const Sprite>>::load(std::shared_ptr<const Sprite>& f, const JsonValue& v,
                                                   LoadContext& cx)
{
    if (v.isNull()) {
        f = nullptr;
        return;
    }
    auto getTexture = [](AssetCache& a, const std::string& p) { return a.texture(p); };
    if (v.isString()) {
        if (auto t = loadAsset<Texture>(v, cx, "picture", getTexture))
            f = std::make_shared<const Sprite>(std::move(t));
        return;
    }
    if (!v.isObject()) {
        cx.problem(v, "expected a file path or {\"file\": path, \"rect\": [x, y, width, height]}, " + found(v));
        return;
    }
    const JsonValue* file = v.find("file");
    const JsonValue* rect = v.find("rect");
    // An unknown member does not end the load at once. ok remembers it, so that trouble with the
    // file is still reported in the same pass, and the sprite is dropped afterwards.
    bool ok = true;
    for (const auto& m : v.members())
        if (m.key != "file" && m.key != "rect") {
            cx.problem(m.keyPos, "unknown sprite member '" + m.key + "'; expected file, rect");
            ok = false;
        }
    if (!file) {
        cx.problem(v, "a sprite needs \"file\"");
        return;
    }
    // Loaded even if ok is already false, only for the sake of its own problems; the test after it
    // decides whether to go on.
    auto t = loadAsset<Texture>(*file, cx, "picture", getTexture);
    if (!t || !ok)
        return;
    if (!rect) {
        f = std::make_shared<const Sprite>(std::move(t));
        return;
    }
    float r[4];
    if (!readFloats(*rect, cx, 4, 4, "[x, y, width, height] in pixels", r))
        return;
    try {
        // The conversion to int cuts off fractions, so a width of 10.9 becomes 10 pixels.
        PixelRect pr{int(r[0]), int(r[1]), int(r[2]), int(r[3])};
        f = std::make_shared<const Sprite>(t->name(), std::move(t), pr);
    } catch (const std::invalid_argument& e) {
        // An invalid_argument thrown while the sprite is built is reported at the rect, the part
        // of the input that this form adds.
        cx.problem(*rect, e.what());
    }
}

// "sprite" holds the sprite's name, where load expects "file" with a path, so this output is not a
// form that load reads.
nlohmann::json ValueOps<std::shared_ptr<const Sprite>>::dump(const std::shared_ptr<const Sprite>& f, DumpContext&)
{
    if (!f)
        return nullptr;
    const PixelRect& r = f->rect();
    return {{"sprite", f->name()}, {"rect", {r.x, r.y, r.width, r.height}}};
}

// Mirrors load: string or null, or an object in which "file" is required, "rect" has exactly four
// numbers and other members are refused. A member added to load has to be added here too.
nlohmann::json ValueOps<std::shared_ptr<const Sprite>>::schema(SchemaContext&)
{
    return {{"description", "a picture file, or a part of one"},
            {"anyOf",
             {{{"type", {"string", "null"}}},
              {{"type", "object"},
               {"properties",
                {{"file", {{"type", "string"}}},
                 {"rect", {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 4}, {"maxItems", 4}}}}},
               {"required", {"file"}},
               {"additionalProperties", false}}}}};
}

void ValueOps<std::shared_ptr<const AudioClip>>::load(std::shared_ptr<const AudioClip>& f, const JsonValue& v,
                                                      LoadContext& cx)
{
    // As for pictures, null clears the field and a failed load keeps the old sound.
    if (v.isNull()) {
        f = nullptr;
        return;
    }
    if (auto c = loadAsset<AudioClip>(v, cx, "sound", [](AssetCache& a, const std::string& p) { return a.audioClip(p); }))
        f = std::move(c);
}

nlohmann::json ValueOps<std::shared_ptr<const AudioClip>>::dump(const std::shared_ptr<const AudioClip>& f, DumpContext&)
{
    if (!f)
        return nullptr;
    // The length is rounded to milliseconds: 1.23456 seconds is written as 1.235.
    return {{"audioClip", f->name()}, {"seconds", std::round(f->lengthSeconds() * 1000.0) / 1000.0}};
}

nlohmann::json ValueOps<std::shared_ptr<const AudioClip>>::schema(SchemaContext&)
{
    return assetSchema("a WAV file, relative to the quest folder");
}

namespace {
// Makes a new object from the name without looking it up, so any non-empty name is accepted, and
// two fields with the same name hold separate objects. The order of the tests matters: asString is
// called only once the value is known to be a string.
template <class T> void loadNamed(std::shared_ptr<const T>& f, const JsonValue& v, LoadContext& cx, const char* kind)
{
    if (v.isNull())
        f = nullptr;
    else if (!v.isString())
        cx.problem(v, std::string("expected the name of ") + kind + " (a string), " + found(v));
    else if (v.asString().empty())
        cx.problem(v, std::string("the name of ") + kind + " is empty");
    else
        f = std::make_shared<const T>(v.asString());
}
} // namespace

void ValueOps<std::shared_ptr<const Shader>>::load(std::shared_ptr<const Shader>& f, const JsonValue& v,
                                                   LoadContext& cx)
{
    loadNamed(f, v, cx, "a shader");
}

nlohmann::json ValueOps<std::shared_ptr<const Shader>>::dump(const std::shared_ptr<const Shader>& f, DumpContext&)
{
    // Both branches are spelled out as json because a conditional expression needs a common type
    // for them.
    return f ? nlohmann::json(f->name()) : nlohmann::json(nullptr);
}

nlohmann::json ValueOps<std::shared_ptr<const Shader>>::schema(SchemaContext&)
{
    // minLength applies to strings only, so null still satisfies this schema.
    return {{"type", {"string", "null"}}, {"minLength", 1}, {"description", "a shader name"}};
}

void ValueOps<std::shared_ptr<const AudioMixerSnapshot>>::load(std::shared_ptr<const AudioMixerSnapshot>& f,
                                                               const JsonValue& v, LoadContext& cx)
{
    // Anything but an object takes the short form: null clears the field, a string is the name,
    // and other types are reported by loadNamed.
    if (!v.isObject()) {
        loadNamed(f, v, cx, "a mixer snapshot");
        return;
    }
    const JsonValue* name = v.find("name");
    const JsonValue* volume = v.find("volume");
    // Unknown members are reported but do not stop the load; with a good name and volume the
    // snapshot is still made.
    for (const JsonMember& m : v.members())
        if (m.key != "name" && m.key != "volume")
            cx.problem(m.value, "unknown field '" + m.key + "' of a mixer snapshot (it has name and volume)");
    if (!name || !name->isString() || name->asString().empty()) {
        // Points at the faulty name if there is one, otherwise at the whole object.
        cx.problem(name ? *name : v, "a mixer snapshot needs a name (a non-empty string)");
        return;
    }
    // A snapshot without a volume plays at 1, the volume that dump in turn leaves out.
    float vol = 1;
    if (volume) {
        // Both ends are allowed. The type is tested before asDouble is called, and a bad volume
        // drops the whole snapshot, so the field keeps its old one.
        if (!volume->isNumber() || volume->asDouble() < 0 || volume->asDouble() > 1) {
            cx.problem(*volume, "the volume of a mixer snapshot is a number from 0 to 1, " + found(*volume));
            return;
        }
        vol = static_cast<float>(volume->asDouble());
    }
    f = std::make_shared<const AudioMixerSnapshot>(name->asString(), vol);
}

nlohmann::json ValueOps<std::shared_ptr<const AudioMixerSnapshot>>::dump(const std::shared_ptr<const AudioMixerSnapshot>& f,
                                                                         DumpContext&)
{
    if (!f)
        return nullptr;
    // Volume 1 goes out as the bare name, the short form that load reads; a volume of 0.5 needs
    // the object form.
    if (f->volume() == 1)
        return f->name();
    return {{"name", f->name()}, {"volume", f->volume()}};
}

// The two branches ask for different JSON types, so no value can match both, as oneOf requires.
nlohmann::json ValueOps<std::shared_ptr<const AudioMixerSnapshot>>::schema(SchemaContext&)
{
    return {{"oneOf",
             {{{"type", {"string", "null"}}, {"minLength", 1}, {"description", "a mixer snapshot name (volume 1)"}},
              {{"type", "object"},
               {"properties",
                {{"name", {{"type", "string"}, {"minLength", 1}}},
                 {"volume", {{"type", "number"}, {"minimum", 0}, {"maximum", 1}}}}},
               {"required", {"name"}},
               {"additionalProperties", false},
               {"description", "a mixer snapshot and the volume everything sounds at under it"}}}}};
}

void ValueOps<std::shared_ptr<Material>>::load(std::shared_ptr<Material>& f, const JsonValue& v, LoadContext& cx)
{
    if (v.isNull()) {
        f = nullptr;
        return;
    }
    if (!v.isObject()) {
        cx.problem(v, "expected a material object {\"shader\", \"mainTexture\", ...}, " + found(v));
        return;
    }
    // Starts from a fresh Material and not from the one in the field, so members left out of the
    // file get the defaults of Material instead of keeping earlier values.
    auto m = std::make_shared<Material>();
    for (const auto& mem : v.members()) {
        // Lives for one member, so that problems reported by the nested loaders fall under that
        // member's key.
        valueops::FieldScope scope(cx, mem.key);
        if (mem.key == "shader")
            ValueOps<std::shared_ptr<const Shader>>::load(m->shader, mem.value, cx);
        else if (mem.key == "mainTexture")
            ValueOps<std::shared_ptr<const Texture>>::load(m->mainTexture, mem.value, cx);
        else if (mem.key == "mainTextureOffset")
            ValueOps<Vec2>::load(m->mainTextureOffset, mem.value, cx);
        else if (mem.key == "mainTextureScale")
            ValueOps<Vec2>::load(m->mainTextureScale, mem.value, cx);
        else if (mem.key == "color")
            ValueOps<Color>::load(m->color, mem.value, cx);
        else
            cx.problem(mem.keyPos, "unknown material member '" + mem.key +
                                           "'; expected shader, mainTexture, mainTextureOffset, mainTextureScale, color");
    }
    // The material is stored even if some members were bad. Those members keep their defaults, and
    // the problems are already in the context.
    f = std::move(m);
}

nlohmann::json ValueOps<std::shared_ptr<Material>>::dump(const std::shared_ptr<Material>& f, DumpContext& cx)
{
    if (!f)
        return nullptr;
    // Each member goes through the ValueOps of its own type, the same ones load uses. The texture
    // therefore appears as its description and not as a path.
    return {{"shader", ValueOps<std::shared_ptr<const Shader>>::dump(f->shader, cx)},
            {"mainTexture", ValueOps<std::shared_ptr<const Texture>>::dump(f->mainTexture, cx)},
            {"mainTextureOffset", ValueOps<Vec2>::dump(f->mainTextureOffset, cx)},
            {"mainTextureScale", ValueOps<Vec2>::dump(f->mainTextureScale, cx)},
            {"color", ValueOps<Color>::dump(f->color, cx)}};
}

nlohmann::json ValueOps<std::shared_ptr<Material>>::schema(SchemaContext& cx)
{
    return {{"type", {"object", "null"}},
            {"properties",
             {{"shader", ValueOps<std::shared_ptr<const Shader>>::schema(cx)},
              {"mainTexture", ValueOps<std::shared_ptr<const Texture>>::schema(cx)},
              {"mainTextureOffset", ValueOps<Vec2>::schema(cx)},
              {"mainTextureScale", ValueOps<Vec2>::schema(cx)},
              {"color", ValueOps<Color>::schema(cx)}}},
            {"additionalProperties", false}};
}

// --- enumerations, records, references ---

void ValueOps<Ref<GameObject>>::load(Ref<GameObject>& f, const JsonValue& v, LoadContext& cx)
{
    // Unlike the plain values, this overwrites the field with whatever the lookup returns, so a
    // null result clears an earlier reference.
    f = Ref<GameObject>(valueops::loadObjectRef(v, cx));
}

nlohmann::json ValueOps<Ref<GameObject>>::dump(const Ref<GameObject>& f, DumpContext& cx)
{
    return valueops::dumpObjectRef(f.get(), cx);
}

void ValueOps<Ref<GameObject>>::remap(Ref<GameObject>& f, const RemapContext& cx) { RefRemap<GameObject>::remap(f, cx); }

void ValueOps<TemplateRef<GameObject>>::load(TemplateRef<GameObject>& f, const JsonValue& v, LoadContext& cx)
{
    // Null is taken first because isTemplateRefForm would report it. A value of the wrong form is
    // reported there and leaves the field alone.
    if (v.isNull())
        f = nullptr;
    else if (valueops::isTemplateRefForm(v, cx))
        f = TemplateRef<GameObject>(valueops::loadObjectRef(v, cx));
}

nlohmann::json ValueOps<TemplateRef<GameObject>>::dump(const TemplateRef<GameObject>& f, DumpContext& cx)
{
    return valueops::dumpObjectRef(f.get(), cx);
}

nlohmann::json ValueOps<TemplateRef<GameObject>>::schema(SchemaContext&)
{
    // false stands for an object reference, so the schema offers no "type" member to pick a
    // component.
    return valueops::schemaTemplateRef(typeid(GameObject), false);
}

namespace valueops {

const TypeDesc* findType(Registry& r, std::type_index t) { return r.find(t); }
const EnumDesc* findEnum(Registry& r, std::type_index t) { return r.enumeration(t); }

// Gives the registered name if an engine exists and knows the type as a class or enumeration,
// otherwise the demangled C++ name. The label of one type can therefore change once it is
// registered.
std::string typeLabel(std::type_index t)
{
    if (Engine* e = Engine::currentOrNull()) {
        if (const TypeDesc* d = e->registry().find(t))
            return d->name;
        if (const EnumDesc* d = e->registry().enumeration(t))
            return d->name;
    }
    return demangle(t.name());
}

namespace {
// Joins the names in the order of e.values, as in "A, B, C"; the separator is put before each name
// but the first.
std::string valueList(const EnumDesc& e)
{
    std::string s;
    for (auto& [n, x] : e.values)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}
} // namespace

// Leaves out untouched on failure. EnumCodec::load depends on this, since it writes the number
// back whatever the outcome.
void loadEnum(int& out, std::type_index t, const JsonValue& v, LoadContext& cx)
{
    const EnumDesc* e = cx.registry().enumeration(t);
    if (!e) {
        cx.problem(v, "enumeration " + demangle(t.name()) + " is not registered");
        return;
    }
    if (!v.isString()) {
        cx.problem(v, "expected a " + e->name + " name (one of " + valueList(*e) + "), " + found(v));
        return;
    }
    if (const int* x = e->valueOf(v.asString()))
        out = *x;
    else
        cx.problem(v, "unknown " + e->name + " '" + v.asString() + "'; expected one of " + valueList(*e));
}

nlohmann::json dumpEnum(int value, std::type_index t, DumpContext& cx)
{
    if (const EnumDesc* e = cx.registry().enumeration(t))
        if (const std::string* n = e->nameOf(value))
            return *n;
    return value; // a value without a name still shows
}

// Offers only the names, because loadEnum takes strings and not the underlying numbers.
nlohmann::json schemaEnum(std::type_index t, SchemaContext& cx)
{
    const EnumDesc* e = cx.registry().enumeration(t);
    if (!e)
        return {{"description", "unregistered enumeration " + demangle(t.name())}};
    nlohmann::json names = nlohmann::json::array();
    for (auto& [n, x] : e->values)
        names.push_back(n);
    return {{"enum", names}, {"description", e->name}};
}

namespace {
// A type registered as something other than a record counts as not found, so callers have a single
// null case to handle.
const TypeDesc* recordDesc(Registry& r, std::type_index t)
{
    const TypeDesc* d = r.find(t);
    return d && d->kind == TypeKind::Record ? d : nullptr;
}
} // namespace

// Fills the record in place: fields that the JSON does not mention keep their current values.
// Members are handled in the order they have in the file, not in the order the fields were
// registered.
void loadRecord(void* record, std::type_index t, const JsonValue& v, LoadContext& cx)
{
    const TypeDesc* d = recordDesc(cx.registry(), t);
    if (!d) {
        cx.problem(v, "field type " + demangle(t.name()) + " is not registered as a record");
        return;
    }
    if (!v.isObject()) {
        cx.problem(v, "expected a " + d->name + " object, " + found(v));
        return;
    }
    for (const auto& m : v.members()) {
        const FieldDesc* f = d->field(m.key);
        if (!f) {
            cx.problem(m.keyPos, "unknown field '" + m.key + "' of " + d->name + d->unknownFieldHint(m.key));
            // Goes on with the other members, so one misspelt key does not hide further problems.
            continue;
        }
        FieldScope scope(cx, "." + m.key);
        // The record is untyped here: address finds the field inside it and the codec knows the
        // type. The record must therefore really be of type t, as nothing here can check it.
        f->codec->load(f->address(record), m.value, cx);
        // The hook runs after the load, so it sees the new value. It also runs when the load
        // reported a problem and the old value is still there.
        if (f->written)
            f->written(record);
    }
}

nlohmann::json dumpRecord(const void* record, std::type_index t, DumpContext& cx)
{
    const TypeDesc* d = recordDesc(cx.registry(), t);
    // A dump has to go on, so an unregistered type leaves a visible marker string instead of an
    // error.
    if (!d)
        return "<unregistered " + demangle(t.name()) + ">";
    nlohmann::json out = nlohmann::json::object();
    // Values go through redactedIfSecret before they enter the output; any other way of dumping
    // fields has to keep that step. The const_cast is there because address takes a mutable
    // pointer, while the codec's dump takes a const one.
    for (const FieldDesc* f : d->fields())
        out[f->name] = redactedIfSecret(*f, f->codec->dump(f->address(const_cast<void*>(record)), cx));
    return out;
}

// For the walks over a record's fields that have no registry of their own to hand: the
// context's, else the current engine's; null when the type is no registered record.
const TypeDesc* recordDescOrNull(const Registry* r, std::type_index t)
{
    if (!r)
        if (Engine* e = Engine::currentOrNull())
            r = &e->registry();
    const TypeDesc* d = r ? r->find(t) : nullptr;
    return d && d->kind == TypeKind::Record ? d : nullptr;
}

// Quietly does nothing if the type is no registered record, unlike loadRecord, which reports it.
// Nested records and lists are reached through the codecs of the fields.
void remapRecord(void* record, std::type_index t, const RemapContext& cx)
{
    if (const TypeDesc* d = recordDescOrNull(cx.registry(), t))
        for (const FieldDesc* f : d->fields())
            f->codec->remap(f->address(record), cx);
}

// Walks the fields as remapRecord does, but only reads; codecs of template references end the walk
// by calling visitTemplate.
void visitRecordTemplates(const void* record, std::type_index t, TemplateVisitor& v)
{
    if (const TypeDesc* d = recordDescOrNull(v.registry(), t))
        for (const FieldDesc* f : d->fields())
            f->codec->visitTemplates(f->address(const_cast<void*>(record)), v);
}

void visitTemplate(const GameObject* target, TemplateVisitor& v)
{
    if (target)
        v.visit(*target);
}

// A component is visited as the game object it sits on, so the visitor has to deal with objects
// only.
void visitTemplate(const Component* target, TemplateVisitor& v)
{
    if (target)
        v.visit(target->gameObject());
}

nlohmann::json schemaRecord(std::type_index t, SchemaContext& cx)
{
    const TypeDesc* d = recordDesc(cx.registry(), t);
    if (!d)
        return {{"description", "unregistered record " + demangle(t.name())}};
    // Leaves the description of the fields to the context instead of expanding them inline.
    return cx.recordRef(*d);
}

GameObject* loadObjectRef(const JsonValue& v, LoadContext& cx) { return cx.resolveObject(v); }

// Returns the address as a pointer to the class registered for t, which fromComponent supplies. It
// may differ from the Component address under multiple inheritance, so a plain cast of c to void*
// would not do.
void* loadComponentRef(std::type_index t, const JsonValue& v, LoadContext& cx)
{
    const TypeDesc* d = cx.registry().find(t);
    // Checked before resolving, because resolveComponent needs the type description to work with.
    if (!d || d->kind != TypeKind::Component) {
        cx.problem(v, "field class " + demangle(t.name()) + " is not a registered component");
        return nullptr;
    }
    Component* c = cx.resolveComponent(v, *d);
    return c ? d->fromComponent(*c) : nullptr;
}

nlohmann::json dumpObjectRef(const GameObject* g, DumpContext& cx) { return g ? cx.objectRef(g) : nullptr; }
nlohmann::json dumpComponentRef(const Component* c, DumpContext& cx) { return c ? cx.componentRef(c) : nullptr; }

// The reference is resolved within the finished schema document, which must therefore define
// ObjectRef under $defs; ComponentRef below needs the same.
nlohmann::json schemaObjectRef() { return {{"$ref", "#/$defs/ObjectRef"}}; }

nlohmann::json schemaComponentRef(std::type_index t)
{
    return {{"$ref", "#/$defs/ComponentRef"}, {"description", "a " + typeLabel(t)}};
}

// Checks only that the value is an object with a "template" member; what the member holds is left
// to the code that resolves it. False means that exactly one problem was reported. Callers deal
// with null before they ask.
bool isTemplateRefForm(const JsonValue& v, LoadContext& cx)
{
    static const std::string form = "{\"template\": name}, with \"path\" for an object inside the template";
    if (v.isObject() && v.find("template"))
        return true;
    // A string or an object without "template" would be a fair reference to an object of the
    // scene, so these cases get messages that explain the difference instead of a plain type
    // error.
    if (v.isString())
        cx.problem(v, "\"" + v.asString() + "\" is an object path, but this field names a template: write " + form);
    else if (v.isObject())
        cx.problem(v, "this field names a template: write " + form + "; a path alone names an object of this file");
    else
        cx.problem(v, "expected a template reference " + form + ", or null; " + found(v));
    return false;
}

nlohmann::json schemaTemplateRef(std::type_index t, bool component)
{
    nlohmann::json props = {{"template", {{"type", "string"}, {"minLength", 1}}},
                            {"path", {{"type", "string"}, {"description", "relative to the template's root"}}}};
    // "type" is offered only for component references, where an object alone does not say which of
    // its components is meant.
    if (component)
        props["type"] = {{"type", "string"}, {"description", "the component's registered type"}};
    nlohmann::json obj = {{"type", "object"},
                          {"properties", props},
                          {"required", {"template"}},
                          {"additionalProperties", false}};
    return {{"anyOf", {{{"type", "null"}}, obj}},
            {"description", std::string("a template") + (component ? " (a " + typeLabel(t) + " in it)" : "") +
                                ", named {\"template\": name}"}};
}

} // namespace valueops

// --- the codecs ---

namespace {

// Keeps one codec per type F, made on the first call and shared by the fields of that type. The
// initialisation of a local static is thread-safe.
template <class F> std::shared_ptr<const FieldCodec> builtIn()
{
    static const std::shared_ptr<const FieldCodec> c = std::make_shared<const ValueCodec<F>>();
    return c;
}

// Serves any enumeration with one class: the value travels as an int through the get and set
// functions, and t_ selects the names in the registry. The functions must belong to the
// enumeration that t_ stands for.
class EnumCodec final : public FieldCodec
{
public:
    EnumCodec(std::type_index t, int (*get)(const void*), void (*set)(void*, int), fieldcodecs::CopyFn copy)
        : t_(t), get_(get), set_(set), copy_(copy)
    {
    }
    std::string typeName() const override { return valueops::typeLabel(t_); }
    void load(void* field, const JsonValue& v, LoadContext& cx) const override
    {
        // Starts from the current value, so that after a failed loadEnum the write below puts back
        // what was there.
        int x = get_(field);
        valueops::loadEnum(x, t_, v, cx);
        set_(field, x);
    }
    nlohmann::json dump(const void* field, DumpContext& cx) const override
    {
        return valueops::dumpEnum(get_(field), t_, cx);
    }
    void copy(void* dst, const void* src) const override { copy_(dst, src); }
    // An enumeration value refers to no objects, so there is nothing to remap.
    void remap(void*, const RemapContext&) const override {}
    nlohmann::json schema(SchemaContext& cx) const override { return valueops::schemaEnum(t_, cx); }

private:
    std::type_index t_;
    int (*get_)(const void*);
    void (*set_)(void*, int);
    fieldcodecs::CopyFn copy_;
};

// Holds only the type and a copy function. The fields are looked up in the registry at each call,
// so the codec can be made before the record is registered.
class RecordCodec final : public FieldCodec
{
public:
    RecordCodec(std::type_index t, fieldcodecs::CopyFn copy) : t_(t), copy_(copy) {}
    std::string typeName() const override { return valueops::typeLabel(t_); }
    void load(void* field, const JsonValue& v, LoadContext& cx) const override
    {
        valueops::loadRecord(field, t_, v, cx);
    }
    nlohmann::json dump(const void* field, DumpContext& cx) const override
    {
        return valueops::dumpRecord(field, t_, cx);
    }
    void copy(void* dst, const void* src) const override { copy_(dst, src); }
    void remap(void* field, const RemapContext& cx) const override { valueops::remapRecord(field, t_, cx); }
    nlohmann::json schema(SchemaContext& cx) const override { return valueops::schemaRecord(t_, cx); }
    void visitTemplates(const void* field, TemplateVisitor& v) const override
    {
        valueops::visitRecordTemplates(field, t_, v);
    }

private:
    std::type_index t_;
    fieldcodecs::CopyFn copy_;
};

// A reference to a component of a registered class.
class ComponentRefCodec final : public FieldCodec
{
public:
    ComponentRefCodec(std::type_index t, fieldcodecs::RefAccess a) : t_(t), a_(a) {}
    std::string typeName() const override { return "Ref<" + valueops::typeLabel(t_) + ">"; }
    void load(void* field, const JsonValue& v, LoadContext& cx) const override
    {
        // The result is stored even if it is null, so a reference that cannot be resolved clears
        // the field.
        a_.setLoaded(field, valueops::loadComponentRef(t_, v, cx));
    }
    nlohmann::json dump(const void* field, DumpContext& cx) const override
    {
        // Through the registered cast, so the class may be any registered component class.
        return valueops::dumpComponentRef(a_.get(field), cx);
    }
    void copy(void* dst, const void* src) const override { a_.copy(dst, src); }
    void remap(void* field, const RemapContext& cx) const override
    {
        // An empty reference has nothing to map and is left as it is.
        if (Component* c = a_.get(field))
            a_.setMapped(field, cx.map(c));
    }
    nlohmann::json schema(SchemaContext&) const override { return valueops::schemaComponentRef(t_); }

private:
    std::type_index t_;
    fieldcodecs::RefAccess a_;
};

// No remap: a copy of a template keeps naming the template, also when it names itself.
class ComponentTemplateRefCodec final : public FieldCodec
{
public:
    ComponentTemplateRefCodec(std::type_index t, fieldcodecs::RefAccess a) : t_(t), a_(a) {}
    std::string typeName() const override { return "TemplateRef<" + valueops::typeLabel(t_) + ">"; }
    void load(void* field, const JsonValue& v, LoadContext& cx) const override
    {
        // Three outcomes: null clears the field, a wrong form is reported and keeps the old
        // reference, and the right form stores the lookup's result, null included.
        if (v.isNull())
            a_.setLoaded(field, nullptr);
        else if (valueops::isTemplateRefForm(v, cx))
            a_.setLoaded(field, valueops::loadComponentRef(t_, v, cx));
    }
    nlohmann::json dump(const void* field, DumpContext& cx) const override
    {
        return valueops::dumpComponentRef(a_.get(field), cx);
    }
    void copy(void* dst, const void* src) const override { a_.copy(dst, src); }
    void remap(void*, const RemapContext&) const override {}
    nlohmann::json schema(SchemaContext&) const override { return valueops::schemaTemplateRef(t_, true); }
    void visitTemplates(const void* field, TemplateVisitor& v) const override
    {
        valueops::visitTemplate(static_cast<const Component*>(a_.get(field)), v);
    }

private:
    std::type_index t_;
    fieldcodecs::RefAccess a_;
};

// Handles a list without knowing its element type: ListAccess works on the container and element_
// on each item. As element_ may itself be a ListCodec or RecordCodec, lists nest to any depth.
class ListCodec final : public FieldCodec
{
public:
    ListCodec(std::shared_ptr<const FieldCodec> element, fieldcodecs::ListAccess a)
        : element_(std::move(element)), a_(a)
    {
    }
    std::string typeName() const override { return "List<" + element_->typeName() + ">"; }
    void load(void* field, const JsonValue& v, LoadContext& cx) const override
    {
        if (!v.isArray()) {
            cx.problem(v, std::string("expected an array, found ") + v.typeName());
            return;
        }
        // Items go into a separate list, and the field is replaced only at the end, so an
        // exception halfway leaves it unchanged. The unique_ptr then frees the list through
        // destroyList.
        std::unique_ptr<void, void (*)(void*)> out(a_.makeList(), a_.destroyList);
        const auto& items = v.items();
        for (size_t i = 0; i < items.size(); ++i) {
            // Adds the index to the place named in problems, such as "[2]" for the third item.
            valueops::FieldScope scope(cx, "[" + std::to_string(i) + "]");
            // The address from append is used before the next append, so it need not survive the
            // list growing. An item that fails still keeps its slot: [1, "x", 3] gives three
            // elements, and later indexes still match the file.
            element_->load(a_.append(out.get()), items[i], cx);
        }
        a_.assign(field, out.get());
    }
    nlohmann::json dump(const void* field, DumpContext& cx) const override
    {
        nlohmann::json out = nlohmann::json::array();
        for (int i = 0, n = a_.count(field); i < n; ++i)
            out.push_back(element_->dump(at(field, i), cx));
        return out;
    }
    void copy(void* dst, const void* src) const override { a_.copy(dst, src); }
    void remap(void* field, const RemapContext& cx) const override
    {
        // Elements are changed in place and their number stays the same, so the count is read once
        // before the loop.
        for (int i = 0, n = a_.count(field); i < n; ++i)
            element_->remap(a_.at(field, i), cx);
    }
    void visitTemplates(const void* field, TemplateVisitor& v) const override
    {
        for (int i = 0, n = a_.count(field); i < n; ++i)
            element_->visitTemplates(at(field, i), v);
    }
    nlohmann::json schema(SchemaContext& cx) const override
    {
        return {{"type", "array"}, {"items", element_->schema(cx)}};
    }

private:
    // ListAccess::at takes a mutable pointer. The cast is for dump and visitTemplates, which only
    // read the element.
    const void* at(const void* field, int i) const { return a_.at(const_cast<void*>(field), i); }

    std::shared_ptr<const FieldCodec> element_;
    fieldcodecs::ListAccess a_;
};

} // namespace

namespace fieldcodecs {

// This and the functions below are the way to reach the codec classes, which are local to this
// file; callers see only FieldCodec.
std::shared_ptr<const FieldCodec> enumeration(std::type_index t, int (*get)(const void*), void (*set)(void*, int),
                                              CopyFn copy)
{
    return std::make_shared<const EnumCodec>(t, get, set, copy);
}

std::shared_ptr<const FieldCodec> record(std::type_index t, CopyFn copy)
{
    return std::make_shared<const RecordCodec>(t, copy);
}

// The access functions in a must work on a field whose component class is the one t names, because
// the codec passes them untyped addresses.
std::shared_ptr<const FieldCodec> componentRef(std::type_index t, RefAccess a)
{
    return std::make_shared<const ComponentRefCodec>(t, a);
}

std::shared_ptr<const FieldCodec> componentTemplateRef(std::type_index t, RefAccess a)
{
    return std::make_shared<const ComponentTemplateRefCodec>(t, a);
}

// The element codec is shared, not copied, so one codec can serve a single field and lists of the
// same type.
std::shared_ptr<const FieldCodec> list(std::shared_ptr<const FieldCodec> element, ListAccess a)
{
    return std::make_shared<const ListCodec>(std::move(element), a);
}

} // namespace fieldcodecs

// Connects each built-in field type to its shared codec. A new plain type needs its ValueOps as
// well as an entry here.
std::shared_ptr<const FieldCodec> FieldTraits<bool>::codec() { return builtIn<bool>(); }
std::shared_ptr<const FieldCodec> FieldTraits<int>::codec() { return builtIn<int>(); }
std::shared_ptr<const FieldCodec> FieldTraits<float>::codec() { return builtIn<float>(); }
std::shared_ptr<const FieldCodec> FieldTraits<std::string>::codec() { return builtIn<std::string>(); }
std::shared_ptr<const FieldCodec> FieldTraits<Vec2>::codec() { return builtIn<Vec2>(); }
std::shared_ptr<const FieldCodec> FieldTraits<Vec3>::codec() { return builtIn<Vec3>(); }
std::shared_ptr<const FieldCodec> FieldTraits<Quat>::codec() { return builtIn<Quat>(); }
std::shared_ptr<const FieldCodec> FieldTraits<Color>::codec() { return builtIn<Color>(); }
std::shared_ptr<const FieldCodec> FieldTraits<std::shared_ptr<const Texture>>::codec()
{
    return builtIn<std::shared_ptr<const Texture>>();
}
std::shared_ptr<const FieldCodec> FieldTraits<std::shared_ptr<const Sprite>>::codec()
{
    return builtIn<std::shared_ptr<const Sprite>>();
}
std::shared_ptr<const FieldCodec> FieldTraits<std::shared_ptr<const AudioClip>>::codec()
{
    return builtIn<std::shared_ptr<const AudioClip>>();
}
std::shared_ptr<const FieldCodec> FieldTraits<std::shared_ptr<const Shader>>::codec()
{
    return builtIn<std::shared_ptr<const Shader>>();
}
std::shared_ptr<const FieldCodec> FieldTraits<std::shared_ptr<const AudioMixerSnapshot>>::codec()
{
    return builtIn<std::shared_ptr<const AudioMixerSnapshot>>();
}
std::shared_ptr<const FieldCodec> FieldTraits<std::shared_ptr<Material>>::codec()
{
    return builtIn<std::shared_ptr<Material>>();
}
// GameObject is a single known type, so its references can use the ValueOps route. References to
// components vary by class and go through componentRef and componentTemplateRef with a type index.
std::shared_ptr<const FieldCodec> FieldTraits<Ref<GameObject>>::codec() { return builtIn<Ref<GameObject>>(); }
std::shared_ptr<const FieldCodec> FieldTraits<TemplateRef<GameObject>>::codec()
{
    return builtIn<TemplateRef<GameObject>>();
}

} // namespace zq
