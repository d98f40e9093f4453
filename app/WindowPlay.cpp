/*
 * Plays a quest in a desktop window. A HostDef is filled with desktop backends, the Host made from
 * it loads the quest, and the quest's templates then give the signs for the tray, whose number the
 * window needs when it opens. Each pass of the loop hands window events to the controls, steps the
 * engine, redraws tray and overlay if they changed, presents if something differs from what is
 * shown, and waits until the next frame is due. A scene that fails to load stops the stepping but
 * not the loop. A module struct offers the same entry point to other code.
 */
#include "platform/backends/curl/CurlModule.h"
#include "platform/backends/gps/DesktopLocationBackend.h"
#include "platform/services/ShareSheet.h"
#include "app/WindowPlay.h"
#include "app/CameraSource.h"

#include "app/QuestLoading.h"
#include "platform/backends/freetype/FreetypeRasteriser.h"
#include "platform/backends/sdl/SdlAudio.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/desktop/DesktopControls.h"
#include "platform/desktop/HelpOverlay.h"
#include "platform/desktop/SimulatedCamera.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AvRecorder.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/host/Host.h"
#include "platform/host/Modules.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/TextPainter.h"
#include "platform/services/SystemLinkOpener.h"
#include "game/GameTypes.h"
#include "quest/iQuest.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <thread>

namespace zq::app {

namespace {

// Gives null when the quest has no such picture, and the simulated camera is then built without
// one. The error code overload makes a file system error count as a missing picture instead of
// throwing.
std::shared_ptr<const Texture> streetView(const std::filesystem::path& questDir)
{
    const auto file = questDir / "pictures" / "camera" / "street_view.png";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    return std::make_shared<const Texture>(Texture::load(file));
}

// Whether the quest looks for that sign now: an image target of its name is in the scene.
bool soughtSign(Engine& engine, const std::string& name)
{
    Scene* scene = engine.sceneOrNull();
    if (!scene)
        return false;
    for (ImageTargetBehaviour* t : scene->findObjectsOfType<ImageTargetBehaviour>())
        if (t->gameObject().name() == name)
            return true;
    return false;
}

} // namespace

// Only looks at the environment and connects to nothing, so opening the window can still fail
// after a true result; playInWindow answers that with status 3.
bool displayAvailable()
{
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* s = std::getenv(v); s && *s)
            return true;
    return false;
}

// Describes the keys but does not bind them: the loop passes window events to DesktopControls, so
// a change to the keys there needs one here too.
std::string windowHelpText()
{
    return "Keys\n"
           "Mouse on the phone's screen: a finger (press, drag, release)\n"
           "Tray at the right: click a sign to hold it up to the camera, again to take it away\n"
           "F1: runs the current question or artefact step\n"
           "F2: a sign found on a plain step\n"
           "F3: uploads the single picture\n"
           "F5: deletes the saved progress and restarts the introduction\n"
           "F4, F6 to F12, Enter, Space: the game's keys\n"
           "Escape: Escape; Backspace: the phone's Back button\n"
           "Input fields: click one, type, Backspace deletes, Enter submits\n"
           "H: shows or hides this help\n"
           "Resize: drag the window's edge or corner (the screen keeps its shape and\n"
           "never gets too small to read), or start with --window-size WIDTHxHEIGHT\n"
           "Closing the window quits the game";
}

// Loads each template the store offers and collects the recognition pictures of the quest steps
// among them. The map keeps the first picture of a name and sorts by name: two steps that both use
// a picture named "gate" give one sign. The position in the result is the index by which the tray
// and the controls know a sign.
std::vector<SignTray::Sign> questSigns(Engine& engine)
{
    std::map<std::string, std::shared_ptr<const Texture>> byName;
    auto* scenes = engine.findService<SceneManager>();
    if (!scenes)
        return {};
    ResourceStore& store = scenes->resources();
    for (const std::string& name : store.available()) {
        GameObject* root = nullptr;
        try {
            root = store.load(name);
        } catch (const ContentError&) {
            continue; // the game reports it when it loads the template itself
        }
        if (!root)
            continue;
        if (auto* step = root->getComponent<Zandor::iQuest>(); step && step->recognitionImage)
            byName.emplace(step->recognitionImage->name(), step->recognitionImage);
    }
    std::vector<SignTray::Sign> signs;
    for (auto& [name, picture] : byName)
        signs.push_back({name, picture});
    return signs;
}

// Returns 0 when the player quits or the time limit runs out, 2 when the quest cannot be loaded or
// another error occurs, and 3 when there is no window to play in.
int playInWindow(const PlayOptions& options, std::ostream& out, std::ostream& err)
{
    try {
        const QuestFolder folder = QuestFolder::open(options.questDir);
        const std::string title = folder.name();
        // The window and the sound outlive the engine: its last frame may still stop sounds. The
        // tray's room is known once the signs are; the window opens when the quest has loaded.
        std::unique_ptr<SdlWindow> windowBox;
        SdlAudio audio;
        // Missing sound is reported but does not end the game.
        if (!audio.open())
            out << "no sound: " << audio.problem() << "\n";

        // The window's own backends on the one host: the real clock, the simulated street
        // camera, links opened in the browser, the renderer drawing every frame.
        auto glyphs = makeFreetypeRasteriser();
        // Filled in when the camera factory below runs, and null if it never does, hence the test
        // before the recogniser is set. It does not own the camera: the factory hands that over in
        // a unique_ptr.
        SimulatedCamera* camera = nullptr;
        HostDef def;
        def.clock = ClockKind::Real;
        def.seed = options.seed;
        def.logSink = [&out](const LogLine& l) {
            char stamp[32];
            // Pads the time to nine characters with three decimals, so that the lines align: 12.5
            // becomes "[   12.500] ".
            std::snprintf(stamp, sizeof stamp, "[%9.3f] ", l.time);
            out << stamp << logLevelName(l.level) << ": " << l.text << "\n" << std::flush;
        };
        def.registerTypes = registerGameTypes;
        def.camera = [&camera, &options]() -> std::unique_ptr<CameraBackend> {
            auto c = std::make_unique<SimulatedCamera>(streetView(options.questDir));
            camera = c.get();
            return c;
        };
        // Comes after the simulated camera's factory is set, so that a chosen source can replace
        // it; the other order would overwrite the choice.
        if (options.camera)
            useCameraSource(def, *options.camera, options.lens);
        def.linkOpener = [] { return std::make_unique<SystemLinkOpener>(); };
        // The network, the desktop's location (gpsd, else none) and its share sheet; one copy of
        // the game per data folder.
        const CurlModule& curl = module<CurlModule>("zandor play");
        def.http = [&curl] { return curl.makeHttp(); };
        if (options.caFile)
            def.caFile = options.caFile->string();
        def.location = [] {
            return std::unique_ptr<LocationBackend>(std::make_unique<DesktopLocationBackend>(std::nullopt));
        };
        def.shareSheet = [] { return std::shared_ptr<ShareSheet>(std::make_shared<DesktopShareSheet>()); };
        def.lockPreferences = true;
        def.renderer = [glyphs] { return glyphs; };
        def.drawEveryFrame = true;
        def.dataFolder = options.dataDir.value_or(defaultDataDir());
        // Must come before the Host, which gets this folder in def. A folder that cannot be made
        // throws and ends the game with status 2.
        std::filesystem::create_directories(*def.dataFolder);
        def.content = [&options, &audio](Engine& e) {
            // Sounds that the first scene starts as it loads are heard too.
            AvRecorder::of(e).setListener([&audio](const AvEvent& ev) { audio.onEvent(ev); });
            OpenedQuest quest = openQuest(e, options.questDir);
            // A quest without an id of its own goes by its folder's name: /quests/harbour gives
            // "harbour".
            if (quest.id.empty())
                quest.id = options.questDir.filename().string();
            return quest;
        };
        // The callbacks in def hold references to locals declared above, such as audio and camera.
        // Locals are destroyed in reverse order, so the host goes before them; moving its
        // declaration up would leave those references dangling.
        Host host(std::move(def));
        Engine& engine = host.engine();
        if (camera)
            camera->setRecogniser(host.scriptedRecogniser());
        FrameRenderer& renderer = *FrameRenderer::find(engine);
        const int screenWidth = folder.screenWidth(), screenHeight = folder.screenHeight();

        // Without the simulated camera there is nothing to hold a sign up to, so the tray is empty
        // and the window is opened for zero signs.
        SignTray tray(options.simulatedCamera ? questSigns(engine) : std::vector<SignTray::Sign>{});
        windowBox = std::make_unique<SdlWindow>(title, folder.screenWidth(), folder.screenHeight(),
                                                static_cast<int>(tray.signs().size()));
        SdlWindow& window = *windowBox;
        if (options.windowSize)
            window.resize(options.windowSize->first, options.windowSize->second);
        // Only frames that differ from the last are drawn: a still screen costs next to nothing.
        renderer.setSkipUnchanged(true);
        DesktopControls controls(engine, tray, options.simulatedCamera ? camera : nullptr);
        out << "Playing " << title << " in a window; press H in it for the keys.\n" << std::flush;

        TextPainter helpText(glyphs);
        TextPainter trayText(glyphs);
        Framebuffer help;
        std::vector<std::uint8_t> trayPixels;
        std::vector<int> trayHeld;
        WindowRect trayDrawn;
        // What the window shows now, so that it is shown again only when something changed.
        long shownFrame = -1;
        // Starting as exposed makes the first pass present, whatever the other comparisons say.
        bool shownHelp = false, exposed = true;
        std::string failure, helpShownText;
        int status = 0;
        using Steady = std::chrono::steady_clock;
        const auto started = Steady::now();
        auto next = started;
        while (!engine.quitRequested()) {
            for (const WindowEvent& ev : window.poll()) {
                // Once set, this stays until something has been presented, so later events of the
                // same batch cannot lose it.
                exposed = exposed || ev.kind == WindowEvent::Kind::Exposed;
                controls.handle(ev, window.layout());
            }
            // An event just handled may have asked to quit; testing again here avoids running one
            // more game frame.
            if (engine.quitRequested())
                break;
            if (options.seconds &&
                std::chrono::duration<double>(Steady::now() - started).count() >= *options.seconds)
                break;
            controls.beforeFrame();
            window.setTextInput(controls.typing());
            // After a failed load the engine is no longer stepped, while events, overlay and
            // presenting go on, so the message survives a resize and the window can still be
            // closed.
            if (failure.empty()) {
                engine.frame();
                // A scene that cannot be loaded: the error stays on the screen until the window is
                // closed, and the game ends with the content status.
                if (auto* scenes = engine.findService<SceneManager>(); scenes && !scenes->loadFailure().empty()) {
                    failure = std::string("The quest cannot be loaded\n") + ContentError(scenes->loadFailure()).what() +
                              "\n\nClose the window to end.";
                    err << ContentError(scenes->loadFailure()).what() << "\n";
                    // Kept until the loop ends, so the failure is still the exit status after the
                    // player closes the window.
                    status = 2;
                }
            }
            audio.setMasterVolume(AudioMixer::of(engine).volume());

            const WindowLayout layout = window.layout();
            // Each sign held up: one the quest looks for now, or another step's.
            std::vector<int> held(tray.signs().size());
            // A sign that is not held up keeps the zero the vector was filled with.
            for (size_t i = 0; i < held.size(); ++i)
                if (controls.held(i))
                    held[i] = soughtSign(engine, tray.signs()[i].name) ? SignTray::Held : SignTray::NotSought;
            bool changed = exposed || controls.helpShown() != shownHelp || renderer.drawnFrame() != shownFrame;
            // The tray is repainted only when its rectangle or a sign's state differs from the
            // last painting. A sign also changes state without a click, when the quest starts or
            // stops looking for it.
            if (!(layout.tray() == trayDrawn) || held != trayHeld) {
                trayPixels = tray.draw(
                    layout.tray().width, layout.tray().height, [&](size_t i) { return held[i]; }, &trayText);
                trayDrawn = layout.tray();
                trayHeld = held;
                changed = true;
            }
            // The tray lies at the right edge over the full height, so its far side gives the
            // window's size: a tray at x 540 that is 160 wide means a width of 700.
            const int ww = layout.tray().x + layout.tray().width, wh = layout.tray().height;
            // A failure takes the place of the help text and is shown whether or not the help is
            // switched on.
            const std::string& overlayText = failure.empty() ? windowHelpText() : failure;
            const bool overlay = controls.helpShown() || !failure.empty();
            // The finished overlay is kept while hidden, so switching the help on again at the
            // same size needs no new drawing.
            if (overlay && (help.width() != ww || help.height() != wh || overlayText != helpShownText)) {
                help = drawHelpOverlay(ww, wh, overlayText, helpText);
                helpShownText = overlayText;
                changed = true;
            }
            if (changed) {
                const Framebuffer& frame = renderer.framebuffer();
                // The window receives a bare pointer with no size, so the frame is passed only
                // when it has the dimensions the window was created with; otherwise null is
                // passed.
                const bool newFrame = renderer.drawnFrame() != shownFrame && frame.width() == screenWidth &&
                                      frame.height() == screenHeight;
                window.present(newFrame ? frame.data() : nullptr, trayPixels, overlay ? &help.pixels() : nullptr);
                shownFrame = renderer.drawnFrame();
                shownHelp = controls.helpShown();
                exposed = false;
            }

            // The app's target frame rate, on the real clock; a frame that ran late starts the next
            // one at once rather than hurrying to catch up.
            const auto period = std::chrono::duration_cast<Steady::duration>(
                std::chrono::duration<double>(1.0 / std::max(1, engine.targetFrameRate())));
            // Adding the period to the previous due time, not to now, keeps small delays from
            // piling up. At 30 frames a second the period is about 33 ms; a pass that took 50 ms
            // is about 17 ms late, so the due time moves to now and there is no sleep. A target of
            // zero or less counts as 1, which avoids dividing by zero.
            next += period;
            const auto now = Steady::now();
            if (next < now)
                next = now;
            else
                std::this_thread::sleep_until(next);
        }
        out << "window: " << renderer.framesDrawn() << " frames drawn, " << renderer.framesSkipped()
            << " unchanged ones not drawn\n";
        // Detached before the shutdown, so that sound events raised while the engine closes do not
        // reach audio.
        AvRecorder::of(engine).setListener(nullptr);
        engine.shutdown();
        return status;
    } catch (const NoWindow& ex) {
        err << ex.what() << "\n";
        return 3;
    } catch (const ContentError& ex) {
        err << ex.what() << "\n";
        return 2;
    } catch (const std::exception& ex) {
        // Handlers are tried in order, so this general one has to stay last, or it would hide the
        // statuses of the ones above.
        err << "error: " << ex.what() << "\n";
        return 2;
    }
}

} // namespace zq::app

namespace zq::app {

namespace {

// One constant serves both ways in: windowModule for a program that links this code, and the
// module entry at the end.
const WindowModule kWindow{WindowModule::kAbi, playInWindow};

} // namespace

const WindowModule& windowModule()
{
    return kWindow;
}

} // namespace zq::app

// Stands outside the namespaces and so names the constant in full. The unnamed namespace makes it
// visible in this source file only, so the entry has to stay here.
ZQ_MODULE_ENTRY(window, zq::app::kWindow)
