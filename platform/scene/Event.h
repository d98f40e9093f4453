#pragma once

#include "platform/scene/FieldTraits.h"

#include <functional>
#include <string>
#include <vector>

namespace zq {

// An event that components raise (a button's click, a timer running out). Its listeners are
// bound in the scene file (persistent: a method of a scene object or of a component on it, with
// an optional fixed argument) or added by code at run time. invoke() calls the persistent ones
// first, then the runtime ones, each through the engine's dispatcher: a failing listener is
// logged and the others still run.
//
// A copy carries the persistent listeners only: runtime listeners capture the code that added
// them (often the original's component), and calling those from a copy would act on the original.
class Event
{
public:
    struct Listener
    {
        Ref<Object> target; // a GameObject, or a component on it
        std::string method;  // a method registered for the target's class
        EventArg arg;        // the fixed argument; kind None for methods without one
    };

    Event() = default;
    Event(const Event& o) : persistent_(o.persistent_) {}
    Event& operator=(const Event& o)
    {
        if (this != &o) {
            persistent_ = o.persistent_;
            runtime_.clear();
        }
        return *this;
    }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    void invoke();

    void addListener(std::function<void()> f) { runtime_.push_back(std::move(f)); }
    // Removes the runtime listeners; the persistent ones stay, as they belong to the scene.
    void removeAllListeners() { runtime_.clear(); }
    void addPersistentListener(Listener l) { persistent_.push_back(std::move(l)); }

    const std::vector<Listener>& persistentListeners() const { return persistent_; }
    std::vector<Listener>& persistentListeners() { return persistent_; }
    int persistentListenerCount() const { return static_cast<int>(persistent_.size()); }
    int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }

private:
    std::vector<Listener> persistent_;
    std::vector<std::function<void()>> runtime_;
};

// Written as an array of listeners:
//   [{"target": "/Panel", "method": "SetActive", "arg": false},
//    {"target": "/Game", "component": "GameflowController", "method": "ClearStart"}]
// "component" names the registered type of the component on the target; without it the method
// is one of the object's own (SetActive, Show, Hide). "arg" must suit the method's argument:
// true/false, a whole number, a number, a string, or a reference to an object.
template <> struct FieldTraits<Event>
{
    static std::shared_ptr<const FieldCodec> codec();
};

} // namespace zq
