/*
 * Tracks image targets by exchanging messages with a worker that the page's script owns, so
 * results lag behind the frames. Each observe call first takes in a finished answer, then brings
 * the worker's set of targets in line with the caller's, then offers it a new detection, and last
 * reports what is stored for each target. The map from target name to id, picture and last
 * observation ties these steps together.
 */
#include "platform/backends/webcam/WorkerRecogniser.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>

// The page's camera script owns the worker; these reach it.
// clang-format off
EM_JS(int, zq_rec_ready, (), { return window.zqCamera && window.zqCamera.recogniserReady() ? 1 : 0; });
// slice copies the pixels out of the module's heap, so the script's copy does not depend on the
// texture staying alive.
EM_JS(void, zq_rec_target, (int id, const char* name, int w, int h, const std::uint8_t* rgba, float widthMetres), {
    window.zqCamera.target(id, UTF8ToString(name), w, h, HEAPU8.slice(rgba, rgba + w * h * 4), widthMetres);
});
EM_JS(void, zq_rec_forget, (int id), { window.zqCamera.forget(id); });
EM_JS(int, zq_rec_send, (const int* ids, int count, double time), {
    return window.zqCamera.recognise(Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count)), time) ? 1 : 0;
});
// Gives -1 when there is no answer to take; otherwise nine floats per id, in the ids' order. The
// shift by 2 turns a byte address into an index of 4-byte elements.
EM_JS(int, zq_rec_answer, (int* ids, float* values, int max), {
    const a = window.zqCamera.takeAnswer();
    if (!a) return -1;
    const n = Math.min(a.ids.length, max);
    for (let i = 0; i < n; ++i) HEAP32[(ids >> 2) + i] = a.ids[i];
    HEAPF32.set(a.values.subarray(0, n * 9), values >> 2);
    return n;
});
// clang-format on

namespace zq {

WorkerRecogniser::WorkerRecogniser() = default;

bool WorkerRecogniser::ready() const
{
    return zq_rec_ready() != 0;
}

std::vector<TrackingStatus> WorkerRecogniser::recognise(const CameraFrame& frame,
                                                        std::span<const ImageTargetDescription* const> targets)
{
    std::vector<TrackingStatus> out;
    for (const TargetObservation& o : observe(frame, targets))
        out.push_back(o.status);
    return out;
}

void WorkerRecogniser::takeAnswer()
{
    // With 3 known targets there is room for 19 ids and 171 floats; the script side cuts off what
    // exceeds max.
    const int max = static_cast<int>(known_.size()) + 16;
    std::vector<int> ids(max);
    answer_.resize(static_cast<std::size_t>(max) * 9);
    // On -1 the loop does not run and the earlier observations stand.
    const int n = zq_rec_answer(ids.data(), answer_.data(), max);
    for (int i = 0; i < n; ++i) {
        const float* v = answer_.data() + static_cast<std::size_t>(i) * 9;
        // Ids are not reused, so an answer for a target forgotten meanwhile matches no entry and
        // is dropped.
        for (auto& [name, k] : known_) {
            if (k.id != ids[i])
                continue;
            TargetObservation o;
            o.status = static_cast<TrackingStatus>(static_cast<int>(v[0]));
            o.inliers = static_cast<int>(v[1]);
            // NaN in the first pose value marks an answer without a pose.
            if (!std::isnan(v[2]))
                o.pose = TargetPose{{v[2], v[3], v[4]}, {v[5], v[6], v[7], v[8]}};
            k.seen = o;
        }
    }
}

std::vector<TargetObservation> WorkerRecogniser::observe(const CameraFrame& frame,
                                                         std::span<const ImageTargetDescription* const> targets)
{
    std::vector<TargetObservation> out;
    out.reserve(targets.size());
    // Until the worker is ready, each target gets a default observation and nothing is sent, so
    // targets are described on the first call after that.
    if (!ready()) {
        out.resize(targets.size());
        return out;
    }
    takeAnswer();

    // Targets that went are forgotten in the worker; new ones (or a name with another picture)
    // are described to it once.
    std::erase_if(known_, [&](auto& entry) {
        // Pictures are compared by pointer: an equal image in another Texture object is sent anew
        // under a new id.
        for (const ImageTargetDescription* t : targets)
            if (t->name == entry.first && t->picture == entry.second.picture)
                return false;
        zq_rec_forget(entry.second.id);
        return true;
    });
    ids_.clear();
    for (const ImageTargetDescription* t : targets) {
        auto it = known_.find(t->name);
        if (it == known_.end() && t->picture && !t->picture->empty()) {
            Known k;
            k.id = nextId_++;
            k.picture = t->picture;
            const auto& px = t->picture->pixels();
            zq_rec_target(k.id, t->name.c_str(), t->picture->width(), t->picture->height(), px.data(),
                          t->widthMetres);
            it = known_.emplace(t->name, std::move(k)).first;
        }
        if (it != known_.end())
            ids_.push_back(it->second.id);
    }
    // The frame's picture only decides whether to ask; its pixels are not passed on. The result is
    // ignored because the next call asks again.
    if (frame.picture && !ids_.empty())
        zq_rec_send(ids_.data(), static_cast<int>(ids_.size()), frame.time);

    for (const ImageTargetDescription* t : targets) {
        auto it = known_.find(t->name);
        out.push_back(it == known_.end() ? TargetObservation{} : it->second.seen);
    }
    return out;
}

} // namespace zq
