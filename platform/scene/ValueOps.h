#pragma once

// ValueOps<F>: load, dump and schema (and remap, for values that hold references) of each field
// built-in field type (FieldTraits.h names them; the generic kinds are in ValueOps.cpp).
//
// Written forms:
//   bool, int, float, std::string   JSON boolean, whole number (32 bits), number, string
//   Vec2, Vec3                      [x, y], [x, y, z]
//   Quat                            Euler degrees [x, y, z]
//   Color                           [r, g, b] or [r, g, b, a], channels 0..1, alpha 1 when left out
//   enumerations                    the value's registered name
//   Ref<GameObject>, Ref<T>         a reference (see the scene loader): null, "/Path", {"path":..,
//                                   "type":..}, {"template": name, "path":..}
//   TemplateRef<GameObject>, <T>    a template reference: null, {"template": name, "path":..}
//   List<T>                         an array of T
//   records                         an object of the record's fields; fields left out keep their default
//   Texture, AudioClip              a file path relative to the quest folder
//   Sprite                          a file path, or {"file": path, "rect": [x, y, width, height]}
//   Shader, AudioMixerSnapshot      a name
//   Material                        {"shader", "mainTexture", "mainTextureOffset", "mainTextureScale", "color"}

#include "platform/scene/FieldCodec.h"
#include "platform/assets/AudioClip.h"
#include "platform/assets/AudioMixerSnapshot.h"
#include "platform/core/JsonValue.h"
#include "platform/assets/Material.h"
#include "platform/assets/Shader.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"

#include <concepts>
#include <string>
#include <typeindex>

namespace zq {

struct EnumDesc;

// Helpers behind the templates below; they need the registry, which includes this header.
namespace valueops {

const TypeDesc* findType(Registry& r, std::type_index t);
const EnumDesc* findEnum(Registry& r, std::type_index t);
std::string typeLabel(std::type_index t); // the registered name when known, else the C++ name

void loadEnum(int& out, std::type_index t, const JsonValue& v, LoadContext& cx);
nlohmann::json dumpEnum(int value, std::type_index t, DumpContext& cx);
nlohmann::json schemaEnum(std::type_index t, SchemaContext& cx);

void loadRecord(void* record, std::type_index t, const JsonValue& v, LoadContext& cx);
nlohmann::json dumpRecord(const void* record, std::type_index t, DumpContext& cx);
void remapRecord(void* record, std::type_index t, const RemapContext& cx);
void visitRecordTemplates(const void* record, std::type_index t, TemplateVisitor& v);
void visitTemplate(const GameObject* target, TemplateVisitor& v);
void visitTemplate(const Component* target, TemplateVisitor& v);
nlohmann::json schemaRecord(std::type_index t, SchemaContext& cx);

GameObject* loadObjectRef(const JsonValue& v, LoadContext& cx);
void* loadComponentRef(std::type_index t, const JsonValue& v, LoadContext& cx); // the T* as void*
nlohmann::json dumpObjectRef(const GameObject* g, DumpContext& cx);
nlohmann::json dumpComponentRef(const Component* c, DumpContext& cx);
nlohmann::json schemaObjectRef();
nlohmann::json schemaComponentRef(std::type_index t);
// Template references are written {"template": name, ...}; anything else gets a problem (false).
bool isTemplateRefForm(const JsonValue& v, LoadContext& cx);
nlohmann::json schemaTemplateRef(std::type_index t, bool component);

// Lists report problems under "[i]" so the field reads "Quiz.answers[2].text".
struct FieldScope
{
    FieldScope(LoadContext& cx, const std::string& name) : cx_(cx) { cx_.pushField(name); }
    ~FieldScope() { cx_.popField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& cx_;
};

} // namespace valueops

// Plain values. Each load leaves the field as it was when the value is wrong, after a problem.
template <> struct ValueOps<bool>
{
    static std::string typeName() { return "bool"; }
    static void load(bool& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const bool& f, DumpContext&) { return f; }
    static nlohmann::json schema(SchemaContext&) { return {{"type", "boolean"}}; }
};

template <> struct ValueOps<int>
{
    static std::string typeName() { return "int"; }
    static void load(int& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const int& f, DumpContext&) { return f; }
    static nlohmann::json schema(SchemaContext&);
};

template <> struct ValueOps<float>
{
    static std::string typeName() { return "float"; }
    static void load(float& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const float& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&) { return {{"type", "number"}}; }
};

template <> struct ValueOps<std::string>
{
    static std::string typeName() { return "string"; }
    static void load(std::string& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const std::string& f, DumpContext&) { return f; }
    static nlohmann::json schema(SchemaContext&) { return {{"type", "string"}}; }
};

template <> struct ValueOps<Vec2>
{
    static std::string typeName() { return "Vec2"; }
    static void load(Vec2& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const Vec2& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

template <> struct ValueOps<Vec3>
{
    static std::string typeName() { return "Vec3"; }
    static void load(Vec3& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const Vec3& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

template <> struct ValueOps<Quat>
{
    static std::string typeName() { return "Quat"; }
    static void load(Quat& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const Quat& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

template <> struct ValueOps<Color>
{
    static std::string typeName() { return "Color"; }
    static void load(Color& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const Color& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

// Assets, shared between every field that names the same file.
template <> struct ValueOps<std::shared_ptr<const Texture>>
{
    static std::string typeName() { return "Texture"; }
    static void load(std::shared_ptr<const Texture>& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const std::shared_ptr<const Texture>& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

template <> struct ValueOps<std::shared_ptr<const Sprite>>
{
    static std::string typeName() { return "Sprite"; }
    static void load(std::shared_ptr<const Sprite>& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const std::shared_ptr<const Sprite>& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

template <> struct ValueOps<std::shared_ptr<const AudioClip>>
{
    static std::string typeName() { return "AudioClip"; }
    static void load(std::shared_ptr<const AudioClip>& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const std::shared_ptr<const AudioClip>& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

template <> struct ValueOps<std::shared_ptr<const Shader>>
{
    static std::string typeName() { return "Shader"; }
    static void load(std::shared_ptr<const Shader>& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const std::shared_ptr<const Shader>& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

template <> struct ValueOps<std::shared_ptr<const AudioMixerSnapshot>>
{
    static std::string typeName() { return "AudioMixerSnapshot"; }
    static void load(std::shared_ptr<const AudioMixerSnapshot>& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const std::shared_ptr<const AudioMixerSnapshot>& f, DumpContext&);
    static nlohmann::json schema(SchemaContext&);
};

// A material is shared by the objects that use it (copies of a template share it too), and code
// may change it at run time, so it is held as a non-const shared pointer.
template <> struct ValueOps<std::shared_ptr<Material>>
{
    static std::string typeName() { return "Material"; }
    static void load(std::shared_ptr<Material>& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const std::shared_ptr<Material>& f, DumpContext& cx);
    static nlohmann::json schema(SchemaContext& cx);
};

template <> struct ValueOps<Ref<GameObject>>
{
    static std::string typeName() { return "Ref<GameObject>"; }
    // Out of line: GameObject is not complete here.
    static void load(Ref<GameObject>& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const Ref<GameObject>& f, DumpContext& cx);
    static void remap(Ref<GameObject>& f, const RemapContext& cx);
    static nlohmann::json schema(SchemaContext&) { return valueops::schemaObjectRef(); }
};

// No remap: a copy of a template keeps naming the template, also when it names itself.
template <> struct ValueOps<TemplateRef<GameObject>>
{
    static std::string typeName() { return "TemplateRef<GameObject>"; }
    static void load(TemplateRef<GameObject>& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const TemplateRef<GameObject>& f, DumpContext& cx);
    static nlohmann::json schema(SchemaContext&);
    static void visitTemplates(const TemplateRef<GameObject>& f, TemplateVisitor& v)
    {
        valueops::visitTemplate(f.get(), v);
    }
};

} // namespace zq
