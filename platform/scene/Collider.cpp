#include "platform/scene/Collider.h"

namespace zq {

void Collider::describe(TypeInfo<Collider>& t)
{
    t.field("center", &Collider::center_).field("size", &Collider::size_);
}

} // namespace zq
