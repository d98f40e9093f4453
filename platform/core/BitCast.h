#pragma once

#include <cstring>
#include <type_traits>

namespace zq {

// std::bit_cast, which not every standard library the engine is built with has yet.
template <class To, class From> To bitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace zq
