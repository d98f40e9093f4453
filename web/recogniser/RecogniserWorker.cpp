// The feature recogniser of the native build, as a WebAssembly module of its own that runs in a Web
// Worker (web/recogniser/worker.js), so that the game's frames never wait for a detection. The
// worker script hands it the targets' pictures once and then camera frames one at a time; each
// frame's answer is one record per target (status, pose, inliers) in a buffer the script reads.

#include "platform/backends/opencv/FeatureRecogniser.h"

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zq;

namespace {

struct Worker
{
    cvb::FeatureRecogniser recogniser;
    std::map<int, ImageTargetDescription> targets; // by the page's target number
    std::vector<float> answer;
    long frames = 0;
    double lastMs = 0;
    int lastDetections = 0;
};

Worker& worker()
{
    static Worker w;
    return w;
}

std::vector<std::uint8_t> copyOf(const std::uint8_t* rgba, int width, int height)
{
    return {rgba, rgba + static_cast<std::size_t>(width) * height * 4};
}

} // namespace

extern "C" {

// Target number id is the sign name with this picture (RGBA) printed widthMetres wide. A number
// given again replaces the target (another picture under the same name starts it afresh).
EMSCRIPTEN_KEEPALIVE void rw_target(int id, const char* name, int width, int height, const std::uint8_t* rgba,
                                    float widthMetres)
{
    ImageTargetDescription d;
    d.name = name;
    d.widthMetres = widthMetres;
    d.picture = std::make_shared<const Texture>(name, width, height, copyOf(rgba, width, height));
    worker().targets[id] = std::move(d);
}

EMSCRIPTEN_KEEPALIVE void rw_forget(int id) { worker().targets.erase(id); }

// Recognises the targets numbered in ids (count of them) in one RGBA frame. The frames are
// numbered here, one after the other, so that a sign seen in the frame before is followed by flow
// even though the page skips the frames that came while the worker was busy; after a gap (the
// stream ended and came again) the numbers jump, so nothing is followed across it. Returns the answer:
// 9 floats a target, in the order of ids: status, inliers, then the pose (x, y, z, qx, qy, qz, qw)
// or all NaN when there is none.
EMSCRIPTEN_KEEPALIVE const float* rw_recognise(const std::uint8_t* rgba, int width, int height, double time,
                                               int gap, const int* ids, int count)
{
    Worker& w = worker();
    const auto start = std::chrono::steady_clock::now();
    CameraFrame frame;
    w.frames += gap ? 2 : 1;
    frame.index = w.frames;
    frame.time = time;
    frame.picture = std::make_shared<const Texture>("camera", width, height, copyOf(rgba, width, height));
    std::vector<const ImageTargetDescription*> targets;
    for (int i = 0; i < count; ++i) {
        auto it = w.targets.find(ids[i]);
        if (it != w.targets.end())
            targets.push_back(&it->second);
    }
    const std::vector<TargetObservation> seen = w.recogniser.observe(frame, targets);
    w.answer.assign(static_cast<std::size_t>(count) * 9, 0.0f);
    std::size_t k = 0;
    for (int i = 0; i < count; ++i) {
        float* out = w.answer.data() + static_cast<std::size_t>(i) * 9;
        if (!w.targets.contains(ids[i])) {
            std::fill(out + 2, out + 9, __builtin_nanf(""));
            continue;
        }
        const TargetObservation& o = seen[k++];
        out[0] = static_cast<float>(static_cast<int>(o.status));
        out[1] = static_cast<float>(o.inliers);
        if (o.pose) {
            const float v[7] = {o.pose->position.x, o.pose->position.y, o.pose->position.z, o.pose->rotation.x,
                                o.pose->rotation.y, o.pose->rotation.z, o.pose->rotation.w};
            std::memcpy(out + 2, v, sizeof v);
        } else {
            std::fill(out + 2, out + 9, __builtin_nanf(""));
        }
    }
    w.lastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    w.lastDetections = w.recogniser.lastFrame().detections;
    return w.answer.data();
}

// How long the last frame took (ms) and how many targets it searched by a full detection.
EMSCRIPTEN_KEEPALIVE double rw_last_ms() { return worker().lastMs; }
EMSCRIPTEN_KEEPALIVE int rw_last_detections() { return worker().lastDetections; }

} // extern "C"

int main() { return 0; }
