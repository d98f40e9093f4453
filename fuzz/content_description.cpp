// Content descriptions: reading either kind and running its check never crashes; a description
// either reads (and its check passes or says why) or fails with a read error.

#include "fuzz/FuzzSupport.h"

#include "content/ContentReader.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    try {
        const DescriptionCheck c = checkDescription(json);
        if (!c.passed && c.message.empty())
            zq::fuzz::fail("a failed check without a message");
    } catch (const ContentReadError&) {
    }
    return 0;
}
