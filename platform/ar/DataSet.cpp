/*
 * Creates image targets as scene objects and keeps references to them. Target and dataset refer to
 * each other: createTrackable sets both links, and destroyAllTrackables cuts both. A reference may
 * outlive its object, so readers of the list skip those that have become null.
 */
#include "platform/ar/DataSet.h"

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ObjectTracker.h"
#include "platform/ar/RuntimeImageSource.h"
#include "platform/scene/Engine.h"

namespace zq {

ImageTargetBehaviour& DataSet::createTrackable(const RuntimeImageSource& source, std::string objectName)
{
    // Checked before the scene object is made, so a throw leaves no half-made target in the scene.
    if (!source.isSet())
        throw std::logic_error("createTrackable: the runtime image source has not been set");
    GameObject& obj = tracker_.engine().scene().createObject(std::move(objectName));
    auto& t = obj.addComponent<ImageTargetBehaviour>();
    t.description_ = source.description();
    t.dataSet_ = Ref<DataSet>(this);
    targets_.emplace_back(&t);
    return t;
}

void DataSet::destroyAllTrackables(bool destroyGameObjects)
{
    // The list is emptied before any target is touched, so trackables() is empty at once and a
    // call to forget() cannot shift the entries being walked.
    auto targets = std::move(targets_);
    targets_.clear();
    for (auto& r : targets)
        if (ImageTargetBehaviour* t = r.get()) {
            t->dataSet_ = nullptr;
            if (destroyGameObjects)
                t->gameObject().destroy();
        }
}

std::vector<ImageTargetBehaviour*> DataSet::trackables() const
{
    std::vector<ImageTargetBehaviour*> out;
    for (auto& r : targets_)
        if (ImageTargetBehaviour* t = r.get())
            out.push_back(t);
    return out;
}

void DataSet::forget(const ImageTargetBehaviour& t)
{
    // References whose object is gone are cleared out in the same pass.
    std::erase_if(targets_, [&](const Ref<ImageTargetBehaviour>& r) { return !r || r.get() == &t; });
}

} // namespace zq
