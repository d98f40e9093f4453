/*
 * Stores what the tracker observed of one target, places the target's object accordingly and
 * passes status changes to the handlers. In a tracker step applyObservation runs before
 * reportStatus, so handlers find the pose and inlier count up to date. On destruction the target
 * leaves its dataset and drops its handlers.
 */
#include "platform/ar/ImageTargetBehaviour.h"

#include "platform/ar/DataSet.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

namespace zq {

void ImageTargetBehaviour::reportStatus(TrackingStatus next)
{
    if (next == status_)
        return;
    StatusChangeResult r{status_, next};
    // Stored before the handlers run, so that status() called from one of them already gives the
    // new value.
    status_ = next;
    Engine& e = engine();
    e.log().debug("tracking " + targetName() + " (" + gameObject().path() +
                  "): " + trackingStatusName(r.previous) + " -> " + trackingStatusName(r.current));
    handlers_.forEach([&](const auto& fn, const Component* owner) {
        e.dispatch("status change handler", owner ? owner : this, [&] { fn(r); });
    });
}

void ImageTargetBehaviour::applyObservation(const TargetObservation& o, const Transform* camera)
{
    inliers_ = o.inliers;
    pose_ = o.pose;
    // Without a pose the object stays where it was last placed, while pose() turns empty.
    if (!o.pose)
        return;
    Transform& t = transform();
    if (camera) {
        t.setPosition(camera->transformPoint(o.pose->position));
        // The right-hand rotation acts first: sign to camera, then camera to world.
        t.setRotation(camera->rotation() * o.pose->rotation);
    } else {
        t.setPosition(o.pose->position);
        t.setRotation(o.pose->rotation);
    }
}

void ImageTargetBehaviour::onDestroy()
{
    if (DataSet* ds = dataSet_.get())
        ds->forget(*this);
    handlers_.clear();
}

void ImageTargetBehaviour::describe(TypeInfo<ImageTargetBehaviour>& t)
{
    t.doc("An image target: reports how well the tracker sees its sign.");
}

} // namespace zq
