#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zq {

// Indented JSON with arrays of plain values (vectors, colours) on one line, member order kept:
// short enough to read in a transcript or to edit by hand.
std::string readableJson(const nlohmann::ordered_json& value);

} // namespace zq
