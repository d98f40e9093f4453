/*
 * Fills the engine with its standard services: the backend only decides which link opener is
 * built, and both overloads end in the same installation, which gives that opener to the
 * application service and adds the mixer, the recorder and the wall clock.
 */
#include "platform/services/Services.h"

#include "platform/media/AudioMixer.h"
#include "platform/media/AvRecorder.h"
#include "platform/scene/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/SystemLinkOpener.h"
#include "platform/services/WallClock.h"

namespace zq {

void installServices(Engine& e, Backend b)
{
    std::unique_ptr<LinkOpener> opener;
    if (b == Backend::Desktop)
        opener = std::make_unique<SystemLinkOpener>();
    else
        opener = std::make_unique<RecordingLinkOpener>();
    installServices(e, std::move(opener));
}

void installServices(Engine& e, std::unique_ptr<LinkOpener> opener)
{
    e.installService(std::make_shared<Application>(e, std::move(opener)));
    e.installService(std::make_shared<AudioMixer>(e));
    e.installService(std::make_shared<AvRecorder>(e));
    // Kept when present: a test or the runner may have set it already.
    WallClock::of(e);
}

} // namespace zq
