#pragma once

#include "platform/scene/FieldTraits.h"
#include "platform/scene/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zq {

class Component;
class GameObject;
class Registry;

struct FieldDesc
{
    std::string name;
    std::shared_ptr<const FieldCodec> codec;
    std::function<void*(void* object)> address; // the field inside an object of the described type
    // Holds a secret (an API key, a password): dumps show REDACTED in place of a non-empty value.
    bool secret = false;
    // What the field means to whoever writes content; empty when not yet said.
    std::string doc;
    // Run-time state the component keeps, not content: the schema marks it read-only and the
    // reference lists it apart. Scene files may still carry a value, which is loaded as before.
    bool state = false;
    // Called on the object after a file wrote the field (whatever the value): for a field whose
    // meaning depends on whether it was written at all.
    std::function<void(void* object)> written;
};

// A method that scene events may call, with at most one fixed argument.
struct MethodDesc
{
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* object, const EventArg&)> invoke;
};

struct RoutineDesc
{
    std::string name;
    std::function<Routine(Component&)> make;
};

enum class TypeKind { Component, Record, Object };

// The description of one component, record or engine object class.
struct TypeDesc
{
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Component;
    const TypeDesc* base = nullptr;
    std::function<std::unique_ptr<Component>()> createComponent; // components only
    std::function<void*(Component&)> fromComponent;              // components only: Component* -> T*
    std::function<bool(const Component&)> isInstance;           // components only
    std::vector<FieldDesc> ownFields;
    std::vector<MethodDesc> ownMethods;
    std::vector<RoutineDesc> ownRoutines;
    std::string doc;
    std::string feature; // the part of the game or engine it belongs to ("map", "puzzle", "ui", ...)
    std::function<std::shared_ptr<void>()> createRecord; // records only: a default-made value

    // Fields of the base classes first, in declaration order.
    std::vector<const FieldDesc*> fields() const;
    // The hint after an unknown field name: the nearest field, or the list of them all.
    std::string unknownFieldHint(std::string_view n) const;
    const FieldDesc* field(std::string_view n) const;
    const MethodDesc* method(std::string_view n) const;
    const RoutineDesc* routine(std::string_view n) const;
    bool derivesFrom(const TypeDesc& other) const;
};

// The builder that a class's describe() function fills.
template <class T> class TypeInfo
{
public:
    explicit TypeInfo(TypeDesc& d, Registry& r) : d_(d), reg_(r) {}

    template <class F> TypeInfo& field(std::string name, F T::*member)
    {
        FieldDesc f;
        f.name = std::move(name);
        f.codec = FieldTraits<F>::codec();
        f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
        d_.ownFields.push_back(std::move(f));
        afterField_ = true;
        return *this;
    }
    // Calls m on the object once a file has written the field described last.
    TypeInfo& onWritten(void (T::*m)())
    {
        d_.ownFields.back().written = [m](void* o) { (static_cast<T*>(o)->*m)(); };
        return *this;
    }
    // Marks the field described last as a secret (see FieldDesc::secret).
    TypeInfo& secret()
    {
        d_.ownFields.back().secret = true;
        return *this;
    }
    // Marks the field described last as run-time state (see FieldDesc::state).
    TypeInfo& state()
    {
        d_.ownFields.back().state = true;
        return *this;
    }
    TypeInfo& method(std::string name, void (T::*m)())
    {
        afterField_ = false;
        d_.ownMethods.push_back({std::move(name), ArgKind::None,
                                 [m](void* o, const EventArg&) { (static_cast<T*>(o)->*m)(); }});
        return *this;
    }
    template <class A> TypeInfo& method(std::string name, void (T::*m)(A))
    {
        afterField_ = false;
        using Arg = std::remove_cvref_t<A>;
        d_.ownMethods.push_back({std::move(name), ArgTraits<Arg>::kind,
                                 [m](void* o, const EventArg& a) { (static_cast<T*>(o)->*m)(ArgTraits<Arg>::get(a)); }});
        return *this;
    }
    TypeInfo& routine(std::string name, Routine (T::*m)())
    {
        afterField_ = false;
        d_.ownRoutines.push_back(
            {std::move(name), [m](Component& c) { return (static_cast<T&>(c).*m)(); }});
        return *this;
    }
    // The one-line meaning of the field described just before (.field(...).doc(...)), or, anywhere
    // else (first, or after a method or routine), of the type itself.
    TypeInfo& doc(std::string text)
    {
        (afterField_ ? d_.ownFields.back().doc : d_.doc) = std::move(text);
        return *this;
    }
    Registry& registry() { return reg_; }

private:
    TypeDesc& d_;
    Registry& reg_;
    bool afterField_ = false;
};

struct EnumDesc
{
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* nameOf(int v) const;
    const int* valueOf(std::string_view n) const;
};

// Every component, record and enumeration type the scene format knows, registered explicitly at
// start-up: registerEngineTypes (by the Engine), each platform layer's list (the host's
// registerPlatformTypes), then the game's registerGameTypes.
class Registry
{
public:
    Registry();
    ~Registry();

    // Registers a component class T (derived from Component, default-constructible) under a name.
    // T::describe(TypeInfo<T>&) is called when present. Base must be registered first.
    template <class T, class Base = void> TypeDesc& component(std::string name)
    {
        TypeDesc& d = add(std::move(name), typeid(T), TypeKind::Component, baseOf<Base>());
        if constexpr (!std::is_abstract_v<T>)
            d.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        d.fromComponent = [](Component& c) -> void* { return static_cast<T*>(&c); };
        d.isInstance = [](const Component& c) {
            if constexpr (std::is_same_v<T, Component>)
                return true;
            else
                return dynamic_cast<const T*>(&c) != nullptr;
        };
        describeIfPossible<T>(d);
        return d;
    }
    // Registers a plain record (a struct held by value in fields and lists).
    template <class T> TypeDesc& record(std::string name)
    {
        TypeDesc& d = add(std::move(name), typeid(T), TypeKind::Record, nullptr);
        d.createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        describeIfPossible<T>(d);
        return d;
    }
    // Registers a non-component engine object (GameObject) so that events can call its methods.
    template <class T> TypeDesc& object(std::string name, std::function<void(TypeInfo<T>&)> describe)
    {
        TypeDesc& d = add(std::move(name), typeid(T), TypeKind::Object, nullptr);
        TypeInfo<T> info(d, *this);
        describe(info);
        return d;
    }
    template <class E> EnumDesc& enumeration(std::string name, std::vector<std::pair<std::string, int>> values)
    {
        auto& e = enums_[typeid(E)];
        e.name = std::move(name);
        e.values = std::move(values);
        return e;
    }

    // The feature that the types registered from now on belong to (TypeDesc::feature).
    void setFeature(std::string feature) { feature_ = std::move(feature); }

    const TypeDesc* find(std::string_view name) const;
    const TypeDesc* find(std::type_index t) const;
    template <class T> const TypeDesc* find() const { return find(typeid(T)); }
    // The description of an object's most derived registered class.
    const TypeDesc* typeOf(const Component& c) const;
    const EnumDesc* enumeration(std::type_index t) const;
    const std::vector<std::unique_ptr<TypeDesc>>& types() const { return types_; }
    const std::unordered_map<std::type_index, EnumDesc>& enums() const { return enums_; }

private:
    template <class B> const TypeDesc* baseOf() const
    {
        if constexpr (std::is_void_v<B>)
            return nullptr;
        else {
            const TypeDesc* b = find(typeid(B));
            if (!b)
                throw std::logic_error("base class " + typeNameOf<B>() + " must be registered first");
            return b;
        }
    }
    template <class T> void describeIfPossible(TypeDesc& d)
    {
        if constexpr (requires(TypeInfo<T>& i) { T::describe(i); }) {
            TypeInfo<T> info(d, *this);
            T::describe(info);
        }
    }
    TypeDesc& add(std::string name, std::type_index t, TypeKind k, const TypeDesc* base);

    std::vector<std::unique_ptr<TypeDesc>> types_;
    std::unordered_map<std::string, TypeDesc*> byName_;
    std::unordered_map<std::type_index, TypeDesc*> byType_;
    std::unordered_map<std::type_index, EnumDesc> enums_;
    std::string feature_;
};

// The engine's own component and object types.
void registerEngineTypes(Registry& r);

} // namespace zq
