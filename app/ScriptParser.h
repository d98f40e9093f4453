#pragma once

#include "app/ScriptCommands.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zq::app {

// Splits a play script into command lines. One command per line; words are separated by spaces
// or tabs; "double quotes" make one word of what they enclose (inside them \" \\ and \n stand for
// a quote, a backslash and a line break); a # outside quotes, at the start of a word, comments out the rest of the
// line. Blank and comment-only lines are dropped; line numbers stay those of the file.
class ScriptParser
{
public:
    // Throws ScriptError ("FILE:LINE: ...") on an unterminated quote.
    static std::vector<ScriptLine> parse(std::string_view text, const std::string& file);
    // Reads and parses a file; a ScriptError when it cannot be read. Lines name the file as given.
    static std::vector<ScriptLine> parseFile(const std::filesystem::path& path);
};

} // namespace zq::app
