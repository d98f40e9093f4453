#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

namespace zq::app {

// A font file's bytes cut down to the glyphs of the given characters (with what their layout
// needs): what a site sends a phone instead of the whole font. Empty when the font cannot be cut.
std::vector<char> subsetFont(const std::vector<char>& font, const std::set<char32_t>& characters);

// The characters a quest's player may see: every character in the quest folder's text files
// (scenes, templates, the route, settings), and whole blocks besides for what a player types
// (Latin with its accents, Cyrillic, punctuation, currency and arrows).
std::set<char32_t> questCharacters(const std::filesystem::path& questDir);

} // namespace zq::app
