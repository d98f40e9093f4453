/*
 * Stores the type descriptions made at start-up and answers lookups on them by name, by C++ type
 * or by live component. Descriptions form a chain through their base pointers, and member lookups
 * walk it from the derived class upwards. Since those links are raw pointers, a base description
 * has to outlive the ones built on it; the registry owns them all.
 */
#include "platform/scene/Registry.h"

#include "platform/core/NearestName.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/FieldCodec.h"

#include <stdexcept>

namespace zq {

Ref<GameObject> ArgTraits<Ref<GameObject>>::get(const EventArg& a)
{
    // An object of another class makes the cast give null, so the Ref is then built from null
    // instead of throwing.
    return Ref<GameObject>(dynamic_cast<GameObject*>(a.object.get()));
}

std::vector<const FieldDesc*> TypeDesc::fields() const
{
    // Recursion puts the root class first: a base with a, b and a derived class with c give a, b,
    // c.
    std::vector<const FieldDesc*> out = base ? base->fields() : std::vector<const FieldDesc*>{};
    for (auto& f : ownFields)
        out.push_back(&f);
    return out;
}

std::string TypeDesc::unknownFieldHint(std::string_view n) const
{
    std::vector<std::string> names;
    for (const FieldDesc* f : fields())
        names.push_back(f->name);
    return names.empty() ? std::string(" (it has no fields)") : nameHint(n, names, "fields");
}

const FieldDesc* TypeDesc::field(std::string_view n) const
{
    // The nearest class wins, so a derived field hides a base field of the same name, though
    // fields() lists both.
    for (const TypeDesc* t = this; t; t = t->base)
        for (auto& f : t->ownFields)
            if (f.name == n)
                return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::method(std::string_view n) const
{
    for (const TypeDesc* t = this; t; t = t->base)
        for (auto& m : t->ownMethods)
            if (m.name == n)
                return &m;
    return nullptr;
}

const RoutineDesc* TypeDesc::routine(std::string_view n) const
{
    for (const TypeDesc* t = this; t; t = t->base)
        for (auto& r : t->ownRoutines)
            if (r.name == n)
                return &r;
    return nullptr;
}

bool TypeDesc::derivesFrom(const TypeDesc& other) const
{
    // Starts at the type itself, so a type counts as deriving from itself.
    for (const TypeDesc* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

const std::string* EnumDesc::nameOf(int v) const
{
    // When two names share a value, the one listed first is returned.
    for (auto& [n, x] : values)
        if (x == v)
            return &n;
    return nullptr;
}

const int* EnumDesc::valueOf(std::string_view n) const
{
    for (auto& [name, x] : values)
        if (name == n)
            return &x;
    return nullptr;
}

Registry::Registry() = default;
Registry::~Registry() = default;

TypeDesc& Registry::add(std::string name, std::type_index t, TypeKind k, const TypeDesc* base)
{
    // Both checks come before any change, so a refused registration leaves the registry as it was.
    if (byName_.count(name))
        throw std::logic_error("type name '" + name + "' is registered twice");
    if (byType_.count(t))
        throw std::logic_error("class " + demangle(t.name()) + " is registered twice");
    auto d = std::make_unique<TypeDesc>();
    d->name = std::move(name);
    d->type = t;
    d->kind = k;
    d->base = base;
    d->feature = feature_;
    // The maps and callers keep this address; it stays valid when types_ grows, because only the
    // owning pointers move.
    TypeDesc& r = *d;
    byName_[r.name] = &r;
    byType_[t] = &r;
    types_.push_back(std::move(d));
    return r;
}

const TypeDesc* Registry::find(std::string_view name) const
{
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* Registry::find(std::type_index t) const
{
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// Matches the exact dynamic class: an unregistered subclass gives null even if its base is
// registered.
const TypeDesc* Registry::typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

const EnumDesc* Registry::enumeration(std::type_index t) const
{
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second;
}

nlohmann::json redactedIfSecret(const FieldDesc& f, nlohmann::json value)
{
    // Null and "" pass through, so a dump still shows that a secret is unset; the is_string test
    // must precede get, which throws on other kinds.
    if (f.secret && !(value.is_string() && value.get<std::string>().empty()) && !value.is_null())
        return "REDACTED";
    return value;
}

} // namespace zq
