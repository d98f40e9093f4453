#pragma once

// How each kind of field is read from a scene file, written to a dump, copied with a template
// (references into the copied tree remapped) and described in the JSON Schema. For the code that
// reads, writes and describes fields (the loader, the dump, the schema); a class's describe()
// needs only FieldTraits.h, through Registry.h.

#include "platform/scene/FieldTraits.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace zq {

class AssetCache;
class Component;
class GameObject;
class JsonValue;
class Registry;
struct SourcePos;
struct TypeDesc;

// Implemented by the scene loader: resolves references and records problems at a position.
class LoadContext
{
public:
    virtual ~LoadContext() = default;
    virtual Registry& registry() = 0;
    // Records a problem with the value (the context adds file, position, object path and field).
    virtual void problem(const JsonValue& at, const std::string& message) = 0;
    // The same at a position alone (a member's key).
    void problem(const SourcePos& at, const std::string& message);
    // A reference to a scene object (by path) or a template root (by resource name); null when
    // the value is null; records a problem and returns null when it does not resolve.
    virtual GameObject* resolveObject(const JsonValue& v) = 0;
    // A reference to a component of the given class, on the object the value names.
    virtual Component* resolveComponent(const JsonValue& v, const TypeDesc& want) = 0;
    // The quest folder's pictures and sounds; null when loading without a folder.
    virtual AssetCache* assets() { return nullptr; }
    // Nested field names (record members, list items) for problem messages.
    virtual void pushField(const std::string& /*name*/) {}
    virtual void popField() {}
};

// Implemented by the scene dump: how to name objects.
class DumpContext
{
public:
    virtual ~DumpContext() = default;
    virtual Registry& registry() = 0;
    virtual nlohmann::json objectRef(const GameObject* g) = 0;
    virtual nlohmann::json componentRef(const Component* c) = 0;
};

// Maps objects of a copied tree to their copies; anything outside the tree maps to itself.
class RemapContext
{
public:
    virtual ~RemapContext() = default;
    virtual GameObject* map(GameObject* g) const = 0;
    virtual Component* map(Component* c) const = 0;
    // The registry, for values whose layout is described there (records); may be null.
    virtual const Registry* registry() const { return nullptr; }
};

// Told of every template that a value names as a template (a TemplateRef, also inside records
// and lists): what content checks follow to see where a step leads.
class TemplateVisitor
{
public:
    virtual ~TemplateVisitor() = default;
    // The object the reference names (for a component, its object); never null.
    virtual void visit(const GameObject& target) = 0;
    // The registry, for values whose layout is described there (records); may be null.
    virtual const Registry* registry() const { return nullptr; }
};

// Implemented by the schema writer.
class SchemaContext
{
public:
    virtual ~SchemaContext() = default;
    virtual Registry& registry() = 0;
    // A schema reference to a record type's definition (adding it once).
    virtual nlohmann::json recordRef(const TypeDesc& t) = 0;
};

class FieldCodec
{
public:
    virtual ~FieldCodec() = default;
    virtual std::string typeName() const = 0;
    virtual void load(void* field, const JsonValue& v, LoadContext& cx) const = 0;
    virtual nlohmann::json dump(const void* field, DumpContext& cx) const = 0;
    virtual void copy(void* dst, const void* src) const = 0;
    virtual void remap(void* field, const RemapContext& cx) const = 0;
    virtual nlohmann::json schema(SchemaContext& cx) const = 0;
    // Nothing, for values that hold no template reference.
    virtual void visitTemplates(const void* /*field*/, TemplateVisitor& /*v*/) const {}
};

// The per-type operations, as overloads found by the generic codec below. Plain values copy by
// assignment and need no remapping; references remap into the copied tree.
template <class F> struct ValueOps;

template <class F> class ValueCodec final : public FieldCodec
{
public:
    std::string typeName() const override { return ValueOps<F>::typeName(); }
    void load(void* field, const JsonValue& v, LoadContext& cx) const override
    {
        ValueOps<F>::load(*static_cast<F*>(field), v, cx);
    }
    nlohmann::json dump(const void* field, DumpContext& cx) const override
    {
        return ValueOps<F>::dump(*static_cast<const F*>(field), cx);
    }
    void copy(void* dst, const void* src) const override { *static_cast<F*>(dst) = *static_cast<const F*>(src); }
    void remap(void* field, const RemapContext& cx) const override
    {
        if constexpr (requires(F& f) { ValueOps<F>::remap(f, cx); })
            ValueOps<F>::remap(*static_cast<F*>(field), cx);
    }
    nlohmann::json schema(SchemaContext& cx) const override { return ValueOps<F>::schema(cx); }
    void visitTemplates(const void* field, TemplateVisitor& v) const override
    {
        if constexpr (requires(const F& f) { ValueOps<F>::visitTemplates(f, v); })
            ValueOps<F>::visitTemplates(*static_cast<const F*>(field), v);
    }
};

// References remap generically; their load, dump and schema come with the loader.
template <class T> struct RefRemap
{
    static void remap(Ref<T>& r, const RemapContext& cx)
    {
        if (T* p = r.get()) {
            if constexpr (std::is_same_v<T, GameObject>)
                r = Ref<T>(cx.map(p));
            else
                r = Ref<T>(static_cast<T*>(cx.map(static_cast<Component*>(p))));
        }
    }
};

struct FieldDesc;

// What a dump shows of a secret field's value.
nlohmann::json redactedIfSecret(const FieldDesc& f, nlohmann::json value);

} // namespace zq
