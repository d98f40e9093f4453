#pragma once

#include "platform/engine/Ref.h"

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

} // namespace zq
