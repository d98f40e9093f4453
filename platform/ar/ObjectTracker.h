#pragma once

#include "platform/ar/CameraFrame.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/ImageTargetDescription.h"
#include "platform/ar/RuntimeImageSource.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zq {

class Engine;
class ImageTargetBehaviour;
class Recogniser;
class Transform;

// The image tracker: owns the datasets and the runtime image source, and turns what the recogniser
// sees in a camera frame into status reports on the targets. One per AR session.
class ObjectTracker
{
public:
    explicit ObjectTracker(Engine& engine) : engine_(engine) {}
    ObjectTracker(const ObjectTracker&) = delete;
    ObjectTracker& operator=(const ObjectTracker&) = delete;

    Engine& engine() const { return engine_; }

    DataSet& createDataSet();
    // Removes its targets (objects kept, see DataSet::destroyAllTrackables) and frees it.
    void destroyDataSet(DataSet& ds);
    void activateDataSet(DataSet& ds);
    void deactivateDataSet(DataSet& ds);
    std::vector<DataSet*> dataSets() const;

    RuntimeImageSource& runtimeImageSource() { return source_; }

    // The first target of that name in an active dataset, or null.
    ImageTargetBehaviour* findActiveTarget(std::string_view targetName) const;

    // The AR camera: target poses are placed relative to it. Without one the camera sits at the
    // world origin looking along z.
    void setArCamera(const Transform* camera);

    // One tracker step: asks the recogniser about every target of the active datasets and reports
    // each change. Handlers may change datasets and targets; a target taken out of an active
    // dataset during the step gets no further report in it.
    void process(const CameraFrame& frame, Recogniser& recogniser);

private:
    Engine& engine_;
    std::vector<std::unique_ptr<DataSet>> dataSets_;
    RuntimeImageSource source_;
    Ref<const Transform> arCamera_;
    // Reused between steps so that a steady frame allocates little.
    std::vector<Ref<ImageTargetBehaviour>> batch_;
    std::vector<const ImageTargetDescription*> descriptions_;
};

} // namespace zq
