/*
 * Answers from two host-fed tables, signs in view and injected statuses, without looking at the
 * frame.
 */
#include "platform/ar/ScriptedRecogniser.h"

namespace zq {

void ScriptedRecogniser::showSign(const std::string& targetName)
{
    inView_.insert(targetName);
    // Dropping the injected status lets the in-view rule decide again.
    injected_.erase(targetName);
}

void ScriptedRecogniser::hideSign(const std::string& targetName)
{
    inView_.erase(targetName);
    injected_.erase(targetName);
}

void ScriptedRecogniser::clear()
{
    inView_.clear();
    injected_.clear();
}

std::vector<TrackingStatus>
ScriptedRecogniser::recognise(const CameraFrame&, std::span<const ImageTargetDescription* const> targets)
{
    std::vector<TrackingStatus> out;
    out.reserve(targets.size());
    for (const ImageTargetDescription* t : targets) {
        // An injected status wins: with Limited injected, a sign in view still reports Limited,
        // not Tracked.
        if (auto it = injected_.find(t->name); it != injected_.end())
            out.push_back(it->second);
        else
            out.push_back(inView_.count(t->name) ? TrackingStatus::Tracked : TrackingStatus::NoPose);
    }
    return out;
}

} // namespace zq
