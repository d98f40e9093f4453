/*
 * Registers the box's centre and size as named, documented fields, bound through member pointers
 * to the values that the setters write.
 */
#include "platform/scene/Collider.h"

namespace zq {

void Collider::describe(TypeInfo<Collider>& t)
{
    t.doc("Makes a scene object touchable: a box around the object's origin (center, size in local units).");
    t.field("center", &Collider::center_)
        .doc("Centre of the touchable box, in the object's local units.")
        .field("size", &Collider::size_)
        .doc("Size of the touchable box, in the object's local units.");
}

} // namespace zq
