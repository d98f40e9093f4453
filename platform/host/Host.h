#pragma once

// The host: the one place where an engine and its backends are put together. A HostDef names
// each part (the clock, the camera, the recogniser, the link opener, the data folder, ...); every
// slot left empty gets the headless default, so an empty HostDef makes the engine of the headless
// runner and of the tests. The runner, the window and the test fixtures all build their engine here.
//
// A new service is one slot in HostDef (a factory, empty for the headless default) and one line
// in Host::Host that installs it (see Host.cpp, "the services").

#include "platform/ar/ArSession.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zq {

class CameraBackend;
class Engine;
class GlyphRasteriser;
class HttpBackend;
class LocationBackend;
class HeadlessCamera;
class LinkOpener;
class PreferencesStore;
class Recogniser;
class Registry;
class ShareSheet;
class ScriptedRecogniser;

enum class ClockKind
{
    FixedStep, // every frame advances by 1/fps: deterministic, for headless runs and tests
    Real,      // the wall clock, for a window
};

// What the host opens once the services are in place: a quest folder, or a scene built in code.
struct HostContent
{
    std::string id;                              // names the preferences file: <data folder>/<id>.prefs
    int screenWidth = 1080, screenHeight = 1920; // a portrait phone screen
    // Makes the first scene the current one (throws ContentError); run last, once everything is
    // installed, so that the scene's objects find their services at creation.
    std::function<void(Engine&)> loadFirstScene;
};

struct HostDef
{
    // --- time and chance ---
    ClockKind clock = ClockKind::FixedStep;
    int fps = 30; // the fixed-step clock's rate, and the app's target frame rate at the start
    uint64_t seed = 1;

    // --- the debug log ---
    // Unset: lines go to stderr. Set: to that sink only (an empty function: nowhere). Lines are
    // kept by the log either way.
    std::optional<Log::Sink> logSink;

    // --- types ---
    // Registers the types beyond the engine's own (the game's registerGameTypes).
    std::function<void(Registry&)> registerTypes;

    // The engine alone, with none of the services below: for tests of one engine part that
    // install what they test themselves.
    bool engineOnly = false;

    // --- the services (each empty: the headless default) ---
    // The camera device's backend; default: a HeadlessCamera (with a torch unless cameraHasTorch
    // is false), reachable through headlessCamera().
    std::function<std::unique_ptr<CameraBackend>()> camera;
    bool cameraHasTorch = true;
    // Default: a ScriptedRecogniser, also installed as a service so that scripts can show signs.
    std::function<std::shared_ptr<Recogniser>()> recogniser;
    ArSession::Options arSession;
    // Opens links for Application::openURL; default: links are recorded, not opened.
    std::function<std::unique_ptr<LinkOpener>()> linkOpener;
    // The frame renderer: attached when set, drawing text with the rasteriser it makes (which may
    // be null: no text). Unset: nothing is drawn. A window also sets drawEveryFrame.
    std::function<std::shared_ptr<GlyphRasteriser>()> renderer;
    bool drawEveryFrame = false;
    // How web requests go out; default: a ScriptedHttpBackend (no network; tests and scripts
    // answer). A window or --online gives the libcurl one.
    std::function<std::unique_ptr<HttpBackend>()> http;
    // A CA file that servers are verified against in place of the system's store (a quest site
    // with a certificate of its own); empty: the system's, unless the quest names one.
    std::string caFile;
    // Where position fixes come from; default: a ScriptedLocationBackend (switched on, no fix).
    // Permissions default to granting what is asked.
    std::function<std::unique_ptr<LocationBackend>()> location;
    // The system's share sheet; default: a RecordingShareSheet (what is shared is kept).
    std::function<std::shared_ptr<ShareSheet>()> shareSheet;

    // --- content and data ---
    // Default: an empty scene on a portrait phone screen, preferences under the id "quest".
    std::function<HostContent(Engine&)> content;
    // The folder of the preferences file; unset: a fresh temporary folder, removed with the host,
    // so that a run never depends on an earlier one.
    std::optional<std::filesystem::path> dataFolder;
    // Holds an OS lock on the preferences file for the host's life, so that a second copy of the
    // game on the same data folder stops at start-up with a clear error instead of losing commits.
    bool lockPreferences = false;
};

// A running engine made from a HostDef, and what the host keeps for it: the temporary data folder
// and the headless backends it made, for the runner and tests to steer.
class Host
{
public:
    // Makes the engine, installs every service, opens the content and loads its first scene.
    // Throws what opening the content throws (ContentError for content that cannot be loaded).
    explicit Host(HostDef def);
    // The engine goes first (its quit step commits the preferences), then the temporary folder.
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Engine& engine() { return *engine_; }
    const HostDef& def() const { return def_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::string& contentId() const { return contentId_; }

    // The headless backends when the host made them; null when the def gave others.
    HeadlessCamera* headlessCamera() const { return headlessCamera_; }
    ScriptedRecogniser* scriptedRecogniser() const { return scriptedRecogniser_; }
    PreferencesStore* preferences() const { return preferences_; }

private:
    void installServices();

    HostDef def_;
    std::filesystem::path dataFolder_;
    bool ownsDataFolder_ = false;
    std::string contentId_;
    std::unique_ptr<Engine> engine_;
    HeadlessCamera* headlessCamera_ = nullptr;
    ScriptedRecogniser* scriptedRecogniser_ = nullptr;
    PreferencesStore* preferences_ = nullptr;
};

} // namespace zq
