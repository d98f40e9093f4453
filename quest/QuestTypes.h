#pragma once

namespace zq {
class Registry;
}

// The quest flow's components: steps, flow controller, runtime targets, goals.
void registerQuestTypes(zq::Registry& r);
