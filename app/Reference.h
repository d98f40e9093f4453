#pragma once

#include <string>

namespace zq {
class Registry;
}

namespace zq::app {

// docs/reference.md: every registered component, record and enumeration, grouped by the feature
// it belongs to, with each field's type, default, meaning and whether it is run-time state.
// Made from the registry alone (`zandor reference`), so that it cannot drift from the code.
std::string referenceMarkdown(Registry& registry);

} // namespace zq::app
