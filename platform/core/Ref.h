#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace zq {

std::string demangle(const char* mangledName);

template <class T> std::string typeNameOf() { return demangle(typeid(T).name()); }

// Thrown when game code dereferences a reference whose object is gone or was never set.
class MissingReference : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Shared by an engine object and every Ref to it; cleared when the object is really destroyed.
struct LifeToken
{
    bool alive = true;
};

class Object;

// A weak reference to an engine object (scene object, component, asset object). It reads as null
// once its object is destroyed; dereferencing it then, or when never set, throws MissingReference.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.get() ? o.token() : nullptr)
    {
    }

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    T& deref() const
    {
        if (T* p = get())
            return *p;
        throw MissingReference(token_ ? "the " + typeNameOf<T>() + " has been destroyed"
                                      : "reference to " + typeNameOf<T>() + " is not set");
    }
    // True when this once pointed at an object that has since been destroyed.
    bool destroyed() const { return token_ && !token_->alive; }

    template <class U> Ref<U> as() const
    {
        if (auto* p = dynamic_cast<U*>(get()))
            return Ref<U>(p);
        return {};
    }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

} // namespace zq
