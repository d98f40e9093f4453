#pragma once

#include "platform/ar/Recogniser.h"

#include <map>
#include <set>
#include <string>

namespace zq {

// The recogniser of tests and the headless runner: the host says which signs are in front of the
// camera. A target whose sign is in view is tracked, any other has no pose. Signs are named by
// target name and stay in view across target re-creation, as a printed sign would.
//
// injectStatus sets a raw status for a target name that holds, in place of the rule above, until
// the sign is next shown or hidden; like everything the camera sees, it reaches the targets in the
// next tracker phase in which the camera runs.
class ScriptedRecogniser : public Recogniser
{
public:
    void showSign(const std::string& targetName);
    void hideSign(const std::string& targetName);
    bool inView(const std::string& targetName) const { return inView_.count(targetName) != 0; }
    void injectStatus(const std::string& targetName, TrackingStatus s) { injected_[targetName] = s; }
    void clear();

    std::vector<TrackingStatus> recognise(const CameraFrame& frame,
                                          std::span<const ImageTargetDescription* const> targets) override;

private:
    std::set<std::string, std::less<>> inView_;
    std::map<std::string, TrackingStatus, std::less<>> injected_;
};

} // namespace zq
