/*
 * Keeps the audio-visual events in the order they were recorded and turns each into a line of
 * text. The components fill in an event and pass it to record(), which stamps, logs and stores it
 * before the listener hears of it.
 */
#include "platform/media/AvRecorder.h"

#include "platform/scene/Engine.h"
#include "platform/core/Math.h"

namespace zq {

AvRecorder& AvRecorder::of(Engine& e)
{
    if (AvRecorder* r = e.findService<AvRecorder>())
        return *r;
    return e.installService(std::make_shared<AvRecorder>(e));
}

void AvRecorder::record(AvEvent e)
{
    e.time = engine_.time();
    engine_.log().debug(describe(e));
    // The move comes after the log line, which still needs the event's strings. The listener gets
    // a reference into the vector, so it must not use that reference after recording another event
    // or clearing the list.
    events_.push_back(std::move(e));
    if (listener_)
        listener_(events_.back());
}

std::vector<std::string> AvRecorder::soundsPlayed(size_t from) const
{
    std::vector<std::string> out;
    // Taking events().size() before an action and passing it here gives just the sounds started
    // since; an index past the end gives an empty list.
    for (size_t i = from; i < events_.size(); ++i)
        if (events_[i].isSound())
            out.push_back(events_[i].name);
    return out;
}

std::string AvRecorder::describe(const AvEvent& e)
{
    auto clip = [&] { return e.name.empty() ? std::string("(no clip)") : "'" + e.name + "'"; };
    std::string s;
    switch (e.kind) {
    case AvEventKind::SoundPlay: s = "sound: play " + clip() + " on " + e.path; break;
    case AvEventKind::SoundOneShot:
        s = "sound: one-shot " + clip() + " on " + e.path;
        if (e.value != 1)
            s += " at volume " + formatNumber(e.value);
        break;
    case AvEventKind::SoundStop: s = "sound: stop " + clip() + " on " + e.path; break;
    case AvEventKind::ParticlesPlay: s = "particles: play " + e.path; break;
    case AvEventKind::ParticlesStop: s = "particles: stop " + e.path; break;
    case AvEventKind::LightIntensity: s = "light: intensity " + formatNumber(e.value) + " on " + e.path; break;
    case AvEventKind::SnapshotTransition:
        s = "mixer: transition to '" + e.name + "' over " + formatNumber(e.value) + " s";
        break;
    }
    if (!e.note.empty())
        s += " (" + e.note + ")";
    return s;
}

} // namespace zq
