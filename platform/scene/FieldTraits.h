#pragma once

// What a class's describe() needs to name its fields and methods: the codec of each field type,
// found at compile time, and the kinds of fixed argument an event may pass to a method. Nothing
// here reads or writes JSON: the codecs themselves (FieldCodec.h, ValueOps.h) are compiled once,
// in the engine, and reached through FieldCodec's virtual functions. A field type is one of
//   - the built-in values below (numbers, text, vectors, colours, assets, object references),
//     whose codecs are defined in ValueOps.cpp;
//   - an enumeration registered with Registry::enumeration<E>, or a record registered with
//     Registry::record<T>;
//   - Ref<T> or TemplateRef<T> of a registered component class T; List<T> of a field type;
//   - a type of its own that specialises FieldTraits (Event, SharedList).

#include "platform/core/List.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/TemplateRef.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace zq {

class AudioClip;
class AudioMixerSnapshot;
class Component;
class FieldCodec;
class GameObject;
class Material;
class Object;
class Shader;
class Sprite;
class Texture;

// The kinds of fixed argument an event binding may carry.
enum class ArgKind { None, Object, Bool, Int, Float, Text };

struct EventArg
{
    ArgKind kind = ArgKind::None;
    Ref<Object> object;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string text;
};

template <class A> struct ArgTraits;
template <> struct ArgTraits<bool>
{
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool get(const EventArg& a) { return a.b; }
};
template <> struct ArgTraits<int>
{
    static constexpr ArgKind kind = ArgKind::Int;
    static int get(const EventArg& a) { return a.i; }
};
template <> struct ArgTraits<float>
{
    static constexpr ArgKind kind = ArgKind::Float;
    static float get(const EventArg& a) { return a.f; }
};
template <> struct ArgTraits<std::string>
{
    static constexpr ArgKind kind = ArgKind::Text;
    static std::string get(const EventArg& a) { return a.text; }
};
template <> struct ArgTraits<Ref<GameObject>>
{
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<GameObject> get(const EventArg& a);
};

// The codecs of the generic field kinds, made from a few type-specific functions (instantiated in
// describe(), free of JSON) and implemented once in ValueOps.cpp.
namespace fieldcodecs {

using CopyFn = void (*)(void* dst, const void* src);

template <class F> void copyValue(void* dst, const void* src)
{
    *static_cast<F*>(dst) = *static_cast<const F*>(src);
}

std::shared_ptr<const FieldCodec> enumeration(std::type_index t, int (*get)(const void* field),
                                              void (*set)(void* field, int value), CopyFn copy);
std::shared_ptr<const FieldCodec> record(std::type_index t, CopyFn copy);

// A reference field to a component of class t.
struct RefAccess
{
    Component* (*get)(const void* field);
    void (*setLoaded)(void* field, void* target); // target: the T* the loader found, as void*
    void (*setMapped)(void* field, Component* target);
    CopyFn copy;
};
std::shared_ptr<const FieldCodec> componentRef(std::type_index t, RefAccess a);
std::shared_ptr<const FieldCodec> componentTemplateRef(std::type_index t, RefAccess a);

// A list field: the field holds a List<T>, directly or inside (SharedList).
struct ListAccess
{
    int (*count)(const void* field);
    void* (*at)(void* field, int i);
    void* (*makeList)();                // a new empty List<T>
    void (*destroyList)(void* list);
    void* (*append)(void* list);        // adds a value-initialised T and returns it
    void (*assign)(void* field, void* list); // moves the list into the field
    CopyFn copy;
};
std::shared_ptr<const FieldCodec> list(std::shared_ptr<const FieldCodec> element, ListAccess a);

} // namespace fieldcodecs

// FieldTraits<F>::codec(): the one codec of field type F.
template <class F> struct FieldTraits
{
    static_assert(std::is_enum_v<F> || (std::is_class_v<F> && std::is_default_constructible_v<F>),
                  "no codec for this field type: register it as an enumeration or a record");

    static std::shared_ptr<const FieldCodec> codec()
    {
        static const std::shared_ptr<const FieldCodec> c = make();
        return c;
    }

private:
    static std::shared_ptr<const FieldCodec> make()
    {
        if constexpr (std::is_enum_v<F>)
            return fieldcodecs::enumeration(
                typeid(F), [](const void* f) { return static_cast<int>(*static_cast<const F*>(f)); },
                [](void* f, int v) { *static_cast<F*>(f) = static_cast<F>(v); }, &fieldcodecs::copyValue<F>);
        else
            return fieldcodecs::record(typeid(F), &fieldcodecs::copyValue<F>);
    }
};

namespace fieldcodecs {

template <class R, class T> RefAccess refAccess()
{
    return {[](const void* f) -> Component* { return static_cast<const R*>(f)->get(); },
            [](void* f, void* target) { *static_cast<R*>(f) = R(static_cast<T*>(target)); },
            [](void* f, Component* target) { *static_cast<R*>(f) = R(static_cast<T*>(target)); },
            &copyValue<R>};
}

// The access of a field of type H that holds a List<T>, which Of returns.
template <class H, class T, List<T>& (*Of)(H&)> ListAccess listAccess()
{
    return {[](const void* f) { return Of(*const_cast<H*>(static_cast<const H*>(f))).count(); },
            [](void* f, int i) -> void* { return &Of(*static_cast<H*>(f))[i]; },
            []() -> void* { return new List<T>(); },
            [](void* l) { delete static_cast<List<T>*>(l); },
            [](void* l) -> void* {
                auto& list = *static_cast<List<T>*>(l);
                list.add(T{});
                return &list[list.count() - 1];
            },
            [](void* f, void* l) { Of(*static_cast<H*>(f)) = std::move(*static_cast<List<T>*>(l)); },
            &copyValue<H>};
}

template <class T> List<T>& itself(List<T>& l)
{
    return l;
}

} // namespace fieldcodecs

template <class T> struct FieldTraits<Ref<T>>
{
    static std::shared_ptr<const FieldCodec> codec()
    {
        static const auto c = fieldcodecs::componentRef(typeid(T), fieldcodecs::refAccess<Ref<T>, T>());
        return c;
    }
};

template <class T> struct FieldTraits<TemplateRef<T>>
{
    static std::shared_ptr<const FieldCodec> codec()
    {
        static const auto c =
            fieldcodecs::componentTemplateRef(typeid(T), fieldcodecs::refAccess<TemplateRef<T>, T>());
        return c;
    }
};

template <class T> struct FieldTraits<List<T>>
{
    static std::shared_ptr<const FieldCodec> codec()
    {
        static const auto c = fieldcodecs::list(FieldTraits<T>::codec(),
                                                fieldcodecs::listAccess<List<T>, T, &fieldcodecs::itself<T>>());
        return c;
    }
};

// The built-in values (ValueOps.h says how each is written).
template <> struct FieldTraits<bool> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<int> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<float> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<std::string> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<Vec2> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<Vec3> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<Quat> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<Color> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<std::shared_ptr<const Texture>> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<std::shared_ptr<const Sprite>> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<std::shared_ptr<const AudioClip>> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<std::shared_ptr<const Shader>> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<std::shared_ptr<const AudioMixerSnapshot>>
{
    static std::shared_ptr<const FieldCodec> codec();
};
template <> struct FieldTraits<std::shared_ptr<Material>> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<Ref<GameObject>> { static std::shared_ptr<const FieldCodec> codec(); };
template <> struct FieldTraits<TemplateRef<GameObject>> { static std::shared_ptr<const FieldCodec> codec(); };

} // namespace zq
