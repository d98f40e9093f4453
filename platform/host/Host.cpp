/*
 * Assembles a running engine from a HostDef and takes it down again. The constructor sets up the
 * clock, log and types, then the services, then the content's screen, UI and preferences, and
 * loads the first scene last, when all of these are in place. An engine-only host skips the
 * services, screen, UI and data folder but still takes its content and first scene. Each service
 * comes from its slot in the def or from a default that needs no device or network. The engine
 * always goes before a temporary data folder does.
 */
#include "platform/host/Host.h"

#include "platform/ar/CameraDevice.h"
#include "platform/ar/HeadlessCamera.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/host/PlatformTypes.h"
#include "platform/core/Clock.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scene/Registry.h"
#include "platform/render/FrameRenderer.h"
#include "platform/services/AppFolders.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/HttpClient.h"
#include "platform/services/LocationService.h"
#include "platform/services/Permissions.h"
#include "platform/services/PreferencesCommitter.h"
#include "platform/services/ScriptedHttpBackend.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"

#include <cstdlib>
#include <stdexcept>

namespace zq {

namespace {

std::filesystem::path makeTempFolder()
{
    // mkdtemp writes the unique name over the X's in this string, so the string is the path of the
    // new folder afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "zandor-data-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary data folder");
    return pattern;
}

std::unique_ptr<Clock> makeClock(const HostDef& def)
{
    if (def.clock == ClockKind::Real)
        return std::make_unique<RealClock>();
    return std::make_unique<FixedStepClock>(def.fps);
}

// The default is made when the slot is empty.
template <class T, class Default> T make(const std::function<T()>& slot, Default&& fallback)
{
    // A slot that is set but returns null also gets the default, so a slot can decline.
    if (slot)
        if (T made = slot())
            return made;
    return fallback();
}

} // namespace

Host::Host(HostDef def) : def_(std::move(def))
{
    // A constructor that throws never gets its destructor run, so the catch below does the same
    // cleanup before passing the error on.
    try {
        engine_ = std::make_unique<Engine>(makeClock(def_));
        Engine& e = *engine_;
        e.setTargetFrameRate(def_.fps);
        e.random().setSeed(def_.seed);
        // Set before types, services and content, so that what they log reaches this sink.
        if (def_.logSink)
            e.log().setSink(*def_.logSink);
        registerPlatformTypes(e.registry());
        if (def_.registerTypes)
            def_.registerTypes(e.registry());

        // Comes before the content callback, which is handed the engine and can then find the
        // services installed.
        if (!def_.engineOnly)
            installServices();

        HostContent content = def_.content
                                  ? def_.content(e)
                                  : HostContent{"quest", Screen::kDefaultWidth, Screen::kDefaultHeight, {}};
        contentId_ = content.id.empty() ? "quest" : content.id;
        // The id becomes part of a path in the data folder, so it is checked before any folder is
        // made or file opened.
        if (!QuestFolder::isPlainName(contentId_))
            throw std::runtime_error("the quest id '" + contentId_ +
                                     "' cannot name a preferences file: it must be a plain name");
        if (!def_.engineOnly) {
            Screen::of(e).setSize(content.screenWidth, content.screenHeight);
            installUi(e);
            if (def_.dataFolder) {
                dataFolder_ = *def_.dataFolder;
            } else {
                dataFolder_ = makeTempFolder();
                // Set only once the folder exists and only for one made here; a folder given by
                // the def is never removed.
                ownsDataFolder_ = true;
            }
            // The store reports through the engine's log, which outlives it (the quit commit runs
            // while the engine is being destroyed).
            Engine* engine = engine_.get();
            auto store = std::make_shared<PreferencesStore>(
                dataFolder_ / (contentId_ + ".prefs"),
                [engine](const std::string& m) { engine->log().warning(m); },
                def_.lockPreferences ? PreferencesStore::Lock::Exclusive : PreferencesStore::Lock::None);
            preferences_ = &PreferencesCommitter::install(e, std::move(store));
            AppFolders::install(e, dataFolder_);
        }
        if (content.loadFirstScene)
            content.loadFirstScene(e);
    } catch (...) {
        // The engine goes first because its quit commit may still write preferences into the
        // folder.
        engine_.reset();
        if (ownsDataFolder_) {
            // With an error code a failed removal does not throw, which would replace the error
            // being passed on.
            std::error_code ec;
            std::filesystem::remove_all(dataFolder_, ec);
        }
        throw;
    }
}

Host::~Host()
{
    // Same order as in the constructor's catch: the last preferences are written before the folder
    // disappears.
    engine_.reset();
    if (ownsDataFolder_) {
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

void Host::installServices()
{
    Engine& e = *engine_;

    // --- the services: one line each, from its slot or its headless default ---
    zq::installServices(e, make(def_.linkOpener, [] { return std::make_unique<RecordingLinkOpener>(); }));

    // The AR layer: the camera device on its backend, the recogniser, the session.
    auto backend = make(def_.camera, [this]() -> std::unique_ptr<CameraBackend> {
        auto headless = std::make_unique<HeadlessCamera>(def_.cameraHasTorch);
        // A plain pointer kept before ownership moves on to the CameraDevice. It is set only when
        // this default is made, so a camera from the def's slot leaves it untouched.
        headlessCamera_ = headless.get();
        return headless;
    });
    auto recogniser = make(def_.recogniser, [this]() -> std::shared_ptr<Recogniser> {
        auto scripted = std::make_shared<ScriptedRecogniser>();
        scriptedRecogniser_ = scripted.get();
        // The scripted recogniser is shared: the engine holds it as a service of its own, and the
        // ArSession below uses the same object.
        engine_->installService(scripted);
        return scripted;
    });
    auto camera = std::make_shared<CameraDevice>(e, std::move(backend));
    e.installService(camera);
    // The session is built on the camera device just installed, so the device has to be made
    // first.
    e.installService(std::make_shared<ArSession>(e, camera, std::move(recogniser), def_.arSession));

    installTweens(e);

    // The web and the phone's location: scripted (no network, no fix) unless the def gives others.
    HttpClient::install(e, make(def_.http, [] { return std::unique_ptr<HttpBackend>(std::make_unique<ScriptedHttpBackend>()); }))
        .setCaFile(def_.caFile);
    LocationService::install(
        e, make(def_.location, [] { return std::unique_ptr<LocationBackend>(std::make_unique<ScriptedLocationBackend>()); }));
    Permissions::of(e);
    ShareSheet::install(e, make(def_.shareSheet, [] { return std::shared_ptr<ShareSheet>(std::make_shared<RecordingShareSheet>()); }));

    // Draws only what the host or a capture asks for, unless it draws every frame (a window).
    if (def_.renderer)
        FrameRenderer::install(e, def_.renderer()).setDrawEveryFrame(def_.drawEveryFrame);
}

} // namespace zq
