#pragma once

#include "platform/ar/HandlerList.h"
#include "platform/ar/ImageTargetDescription.h"
#include "platform/ar/TargetObservation.h"
#include "platform/ar/TrackingStatus.h"
#include "platform/scene/Component.h"

#include <functional>

namespace zq {

class DataSet;
class Transform;
template <class T> class TypeInfo;

// The trackable: sits on the scene object of one image target (made by DataSet::createTrackable)
// and tells its handlers when the tracker's view of the sign changes. Reports arrive in the tracker
// phase of the frame, on the main thread, each handler called through the failure dispatcher.
class ImageTargetBehaviour : public Component
{
public:
    using StatusHandler = std::function<void(const StatusChangeResult&)>;

    const std::string& targetName() const { return description_.name; }
    float width() const { return description_.widthMetres; }
    const ImageTargetDescription& description() const { return description_; }
    TrackingStatus status() const { return status_; }
    // The latest pose in the camera's frame (kept while extended tracked); none without one.
    const std::optional<TargetPose>& pose() const { return pose_; }
    // Feature matches behind the latest status; 0 when the recogniser does not count them.
    int inliers() const { return inliers_; }
    // The dataset holding this target; null once it was removed from it.
    DataSet* dataSet() const { return dataSet_.get(); }

    // A handler that lives until unregistered.
    HandlerId registerOnStatusChanged(StatusHandler h) { return handlers_.add(std::move(h)); }
    // A handler that also ends when owner is destroyed.
    HandlerId registerOnStatusChanged(const Component& owner, StatusHandler h)
    {
        return handlers_.add(std::move(h), &owner);
    }
    // A member function of owner; unregister it the same way.
    template <class C> HandlerId registerOnStatusChanged(C& owner, void (C::*m)(const StatusChangeResult&))
    {
        return handlers_.add([&owner, m](const StatusChangeResult& r) { (owner.*m)(r); }, &owner,
                             memberKey(m));
    }
    bool unregisterOnStatusChanged(HandlerId id) { return handlers_.remove(id); }
    template <class C> bool unregisterOnStatusChanged(C& owner, void (C::*m)(const StatusChangeResult&))
    {
        return handlers_.remove(&owner, memberKey(m));
    }
    void unregisterAllOf(const Component& owner) { handlers_.removeOwner(&owner); }
    std::size_t handlerCount() const { return handlers_.size(); }

    // Sets the status and, when it differs, reports the change. The tracker calls this; tests and
    // tools may too.
    void reportStatus(TrackingStatus next);
    // Takes the pose and the inlier count of an observation and places the target's object there,
    // relative to camera (the AR camera's transform; the world origin looking along z when null).
    // The status is left to reportStatus, which the tracker calls next.
    void applyObservation(const TargetObservation& o, const Transform* camera);

    void onDestroy() override;

    static void describe(TypeInfo<ImageTargetBehaviour>& t);

private:
    friend class DataSet;

    ImageTargetDescription description_;
    TrackingStatus status_ = TrackingStatus::NoPose;
    std::optional<TargetPose> pose_;
    int inliers_ = 0;
    Ref<DataSet> dataSet_;
    HandlerList<const StatusChangeResult&> handlers_;
};

} // namespace zq
