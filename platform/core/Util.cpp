/*
 * Makes type names readable and formats numbers for texts.
 */
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/ShortestFloat.h"

#include <cxxabi.h>
#include <cstdlib>

namespace zq {

std::string demangle(const char* mangledName)
{
    int status = 0;
    char* s = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    std::string out = status == 0 && s ? s : mangledName;
    // __cxa_demangle allocates its result with malloc, so the text is copied first and released
    // here; free accepts null after a failure.
    std::free(s);
    for (const char* prefix : {"zq::", "Zandor::"}) {
        std::string p = prefix;
        for (size_t at; (at = out.find(p)) != std::string::npos;)
            out.erase(at, p.size());
    }
    return out;
}

std::string formatNumber(double v)
{
    if (v == static_cast<long long>(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    // Narrowing to float drops digits beyond its precision: 0.30000000000000004 prints as 0.3.
    return shortestText(static_cast<float>(v));
}

} // namespace zq
