#pragma once

#include "platform/ar/Recogniser.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// The recogniser of a browser page: the native feature recogniser, built as a WebAssembly module
// of its own, runs in a Web Worker (web/recogniser/), so that a frame never waits for a detection.
// Every frame this hands the worker the camera's latest frame when it is free, and reports what
// the worker answered last: found, lost and poses come a detection late, as a phone's tracker's
// do. Each target's picture goes to the worker once, when the target first comes.
class WorkerRecogniser : public Recogniser
{
public:
    WorkerRecogniser();

    std::vector<TrackingStatus> recognise(const CameraFrame& frame,
                                          std::span<const ImageTargetDescription* const> targets) override;
    std::vector<TargetObservation> observe(const CameraFrame& frame,
                                           std::span<const ImageTargetDescription* const> targets) override;

    // Whether the worker's module has loaded (it may come after the game's first frame).
    bool ready() const;

private:
    struct Known
    {
        int id = 0;
        std::shared_ptr<const Texture> picture;
        TargetObservation seen;
    };
    void takeAnswer();

    std::map<std::string, Known, std::less<>> known_;
    int nextId_ = 1;
    std::vector<int> ids_;
    std::vector<float> answer_;
};

} // namespace zq
