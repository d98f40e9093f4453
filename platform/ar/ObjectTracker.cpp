/*
 * Keeps the datasets and runs the tracker step. process() gathers the live targets of the active
 * datasets, has the recogniser observe them in one call, then hands each target its observation
 * and status. Targets, descriptions and observations are matched by index alone, so their order
 * must stay the same throughout a step.
 */
#include "platform/ar/ObjectTracker.h"

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/Recogniser.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace zq {

DataSet& ObjectTracker::createDataSet()
{
    // Each dataset has its own allocation, so the returned reference stays valid when the vector
    // grows.
    dataSets_.push_back(std::make_unique<DataSet>(*this));
    return *dataSets_.back();
}

void ObjectTracker::destroyDataSet(DataSet& ds)
{
    // The targets are removed while the dataset still exists; after the erase below, ds refers to
    // freed memory.
    ds.destroyAllTrackables(false);
    std::erase_if(dataSets_, [&](const std::unique_ptr<DataSet>& p) { return p.get() == &ds; });
}

void ObjectTracker::activateDataSet(DataSet& ds)
{
    ds.active_ = true;
}

void ObjectTracker::deactivateDataSet(DataSet& ds)
{
    // Only the flag changes: the targets keep their last status and no handler is told. A step
    // already under way sees the flag and skips this dataset's remaining targets.
    ds.active_ = false;
}

std::vector<DataSet*> ObjectTracker::dataSets() const
{
    std::vector<DataSet*> out;
    for (auto& d : dataSets_)
        out.push_back(d.get());
    return out;
}

ImageTargetBehaviour* ObjectTracker::findActiveTarget(std::string_view targetName) const
{
    for (auto& d : dataSets_)
        if (d->active_)
            for (auto& r : d->targets_)
                if (ImageTargetBehaviour* t = r.get(); t && t->targetName() == targetName)
                    return t;
    return nullptr;
}

void ObjectTracker::setArCamera(const Transform* camera)
{
    arCamera_ = camera;
}

void ObjectTracker::process(const CameraFrame& frame, Recogniser& recogniser)
{
    batch_.clear();
    descriptions_.clear();
    for (auto& d : dataSets_)
        if (d->active_)
            for (auto& r : d->targets_)
                if (ImageTargetBehaviour* t = r.get()) {
                    // Pushed in pairs, so that batch_[i] and descriptions_[i] are the same target.
                    batch_.push_back(r);
                    descriptions_.push_back(&t->description());
                }
    if (batch_.empty())
        return;

    std::vector<TargetObservation> seen = recogniser.observe(frame, descriptions_);
    // Checked before the first report, so a wrong count changes no target.
    if (seen.size() != batch_.size())
        throw std::logic_error("the recogniser returned " + std::to_string(seen.size()) + " statuses for " +
                               std::to_string(batch_.size()) + " targets");

    // Reports run game code, which may empty or refill datasets: re-check each target before
    // reporting, and work on the batch taken above, not on the live lists.
    auto batch = std::move(batch_);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        ImageTargetBehaviour* t = batch[i].get();
        if (!t)
            continue;
        DataSet* ds = t->dataSet();
        if (!ds || !ds->isActive())
            continue;
        // The pose first, so that a found handler sees the sign where it is.
        t->applyObservation(seen[i], arCamera_.get());
        t->reportStatus(seen[i].status);
    }
    // Clearing keeps the capacity, and moving the vector back lets the next step reuse it.
    batch.clear();
    batch_ = std::move(batch);
}

} // namespace zq
