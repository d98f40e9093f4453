#pragma once

namespace zq {
class Registry;
}

// The editor's gesture and button components.
void registerEditorTypes(zq::Registry& r);
