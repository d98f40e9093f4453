#pragma once

namespace zq {
class Registry;
}

// The step kinds and answer classes, after the quest flow's.
void registerStepTypes(zq::Registry& r);
