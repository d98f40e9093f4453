#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace zq {

class ImageTargetBehaviour;
class ObjectTracker;
class RuntimeImageSource;

// A set of image targets made at run time. Made by ObjectTracker::createDataSet and owned by the
// tracker; game code keeps a Ref. Only the targets of an active dataset are tracked.
class DataSet : public Object
{
public:
    explicit DataSet(ObjectTracker& tracker) : Object("DataSet"), tracker_(tracker) {}

    bool isActive() const { return active_; }

    // Adds one target described by source and makes its scene object, named objectName, at the
    // root of the current scene, carrying the target's ImageTargetBehaviour. Throws
    // std::logic_error when the source was never set.
    ImageTargetBehaviour& createTrackable(const RuntimeImageSource& source, std::string objectName);

    // Removes every target from this dataset now: none is tracked or reported from this moment.
    // With destroyGameObjects their scene objects, children included, are destroyed at the end of
    // the frame like any destruction; otherwise they stay as plain objects.
    void destroyAllTrackables(bool destroyGameObjects);

    // The targets still in the dataset whose objects are alive.
    std::vector<ImageTargetBehaviour*> trackables() const;
    std::size_t trackableCount() const { return trackables().size(); }

private:
    friend class ObjectTracker;
    friend class ImageTargetBehaviour;

    void forget(const ImageTargetBehaviour& t);

    ObjectTracker& tracker_;
    bool active_ = false;
    std::vector<Ref<ImageTargetBehaviour>> targets_;
};

} // namespace zq
