#pragma once

namespace zq {
class Registry;
}

// The augmentation content records that scenes carry: the quest description component and the
// target kinds.
void registerContentTypes(zq::Registry& r);
