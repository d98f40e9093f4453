#pragma once

#include "platform/core/Ref.h"

#include <type_traits>

namespace zq {

// A reference that names an object template (or an object or component inside one) as a
// template: what code copies with Scene::instantiate, or a step that leads to a step. It reads
// and converts like a Ref<T>; it differs in the scene format, where it is written
// {"template": name} (with "path" inside the template when needed), and in copies: instantiate
// keeps it as it is, also when it names the very template being copied, where a Ref<T> would be
// redirected to the copy.
//
// It is a Ref<T>, so it binds to const Ref<T>& and compares like one without a conversion.
template <class T> class TemplateRef : public Ref<T>
{
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    TemplateRef(T* p) : Ref<T>(p) {}
    TemplateRef(T& p) : Ref<T>(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TemplateRef(const Ref<U>& r) : Ref<T>(r)
    {
    }

    operator T*() const { return this->get(); }

    // Exact matches for every kind of operand: with the conversion to T* above, Ref's own
    // comparisons would otherwise tie with the built-in pointer one.
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.get() == b.get(); }
    friend bool operator==(const TemplateRef& a, const Ref<T>& b) { return a.get() == b.get(); }
    friend bool operator==(const TemplateRef& a, T* b) { return a.get() == b; }
    friend bool operator==(const TemplateRef& a, const T* b) { return a.get() == b; }
    friend bool operator==(const TemplateRef& a, std::nullptr_t) { return a.get() == nullptr; }
};

} // namespace zq
