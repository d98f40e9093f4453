#pragma once

#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>

namespace zq {

// Turns a lookup that found nothing (a scene object by name, a component of a class) into the
// failure that the dispatcher logs, so that game code can chain lookups as the algorithm reads.
// what names the thing looked for, for the log line: "scene object \"info\"".
template <class T> T& require(T* p, std::string_view what)
{
    if (!p)
        throw MissingReference(std::string(what) + " is missing");
    return *p;
}

// A direct child by name (hidden ones included), or the failure.
inline GameObject& requireChild(const GameObject& g, std::string_view name)
{
    return require(g.findChild(name), "child \"" + std::string(name) + "\" of " + g.path());
}

// The first component of class T on the object, or the failure; what names it for the log line.
template <class T> T& requireComponent(const GameObject& g, std::string_view what)
{
    return require(g.getComponent<T>(), std::string(what) + " of " + g.path());
}

} // namespace zq
