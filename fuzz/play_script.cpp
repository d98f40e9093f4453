// Play scripts: parsing never crashes; every parsed line has its words and a line number.

#include "app/ScriptCommands.h"
#include "app/ScriptParser.h"

#include "fuzz/FuzzSupport.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const app::ScriptLine& l : app::ScriptParser::parse(text, "fuzz.zqs"))
            if (l.words.empty() || l.number < 1)
                fuzz::fail("a parsed line without words or line number");
    } catch (const app::ScriptError&) {
    }
    return 0;
}
