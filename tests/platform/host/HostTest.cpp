// The host: what an empty definition makes, what each slot replaces, and what it leaves behind.

#include "platform/host/Host.h"

#include "platform/ar/ArSession.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ar/HeadlessCamera.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/core/Clock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/services/Application.h"
#include "platform/services/PreferencesStore.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace zq {
namespace {

namespace fs = std::filesystem;

// Registered through the registerTypes slot alone, so finding it in the registry shows that the
// slot ran.
class NamedPart : public Component
{
};

// A type apart from the headless camera, so a dynamic_cast can tell which backend the device
// holds. It has no pictures: grab gives null each time.
class FixedCamera : public CameraBackend
{
public:
    bool open() override { return true; }
    void close() override {}
    bool setFocusMode(FocusMode) override { return true; }
    bool setTorch(bool) override { return false; }
    std::shared_ptr<const Texture> grab() override { return nullptr; }
};

class NothingSeen : public Recogniser
{
public:
    std::vector<TrackingStatus> recognise(const CameraFrame&,
                                          std::span<const ImageTargetDescription* const> targets) override
    {
        // One status for each target asked about, so the result lines up with the span: two
        // targets give two NoPose entries, no targets an empty vector.
        return std::vector<TrackingStatus>(targets.size(), TrackingStatus::NoPose);
    }
};

class KeptLinks : public LinkOpener
{
public:
    // Only a reference is kept, so the vector has to outlive the host that holds the opener.
    explicit KeptLinks(std::vector<std::string>& into) : into_(into) {}
    bool open(const std::string& link, std::string&) override
    {
        into_.push_back(link);
        return true;
    }

private:
    std::vector<std::string>& into_;
};

// Each test here starts from this definition, so only the log sink is set beyond what the test
// itself fills in.
HostDef quiet()
{
    HostDef def;
    def.logSink = Log::Sink{};
    return def;
}

TEST(HostTest, AnEmptyDefinitionMakesTheHeadlessEngine)
{
    // Declared outside the block because the path is needed once the host has been destroyed.
    fs::path folder;
    {
        Host host(quiet());
        Engine& e = host.engine();
        // Asserted, not expected: the camera pointer is dereferenced below.
        ASSERT_NE(host.headlessCamera(), nullptr);
        ASSERT_NE(host.scriptedRecogniser(), nullptr);
        // Addresses are compared, so this holds only if the device uses the very camera the host
        // hands out, not another of the same type.
        EXPECT_EQ(&e.service<CameraDevice>().backend(), host.headlessCamera());
        EXPECT_EQ(e.findService<ScriptedRecogniser>(), host.scriptedRecogniser());
        EXPECT_EQ(&e.service<ArSession>().recogniser(), host.scriptedRecogniser());
        EXPECT_TRUE(host.headlessCamera()->hasTorch());
        EXPECT_NE(e.findService<Application>(), nullptr);
        EXPECT_NE(dynamic_cast<RecordingLinkOpener*>(&e.service<Application>().linkOpener()), nullptr);
        EXPECT_NE(e.findService<TweenEngine>(), nullptr);
        EXPECT_NE(e.findService<Input>(), nullptr);
        EXPECT_EQ(Screen::of(e).width(), 1080);
        EXPECT_EQ(Screen::of(e).height(), 1920);
        auto* fixed = dynamic_cast<FixedStepClock*>(&e.clock());
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->fps(), 30);
        EXPECT_EQ(e.random().seed(), 1u);

        // The preferences live in a temporary folder of the host's own, committed on quit.
        folder = host.dataFolder();
        ASSERT_TRUE(fs::is_directory(folder));
        ASSERT_EQ(host.preferences(), e.findService<PreferencesStore>());
        host.preferences()->setInt("k", 7);
        e.frame();
        // A second store reads the same file while the host is still alive, so the value must have
        // reached the disk by the end of that one frame.
        EXPECT_EQ(PreferencesStore(folder / "quest.prefs").getInt("k"), 7);
    }
    EXPECT_FALSE(fs::exists(folder)) << "the temporary data folder goes with the host";
}

TEST(HostTest, SlotsReplaceTheHeadlessParts)
{
    // Declared before the host, since the link opener writes into it for as long as the host
    // lives.
    std::vector<std::string> opened;
    std::random_device rd;
    // Two random numbers in the name keep runs apart, so preferences left by another run are not
    // picked up.
    const fs::path data =
        fs::temp_directory_path() / ("zq-host-" + std::to_string(rd()) + std::to_string(rd()));
    {
        HostDef def = quiet();
        def.clock = ClockKind::Real;
        def.fps = 12;
        def.seed = 99;
        def.camera = [] { return std::make_unique<FixedCamera>(); };
        def.recogniser = [] { return std::make_shared<NothingSeen>(); };
        def.linkOpener = [&] { return std::make_unique<KeptLinks>(opened); };
        def.registerTypes = [](Registry& r) { r.component<NamedPart, Component>("NamedPart"); };
        def.dataFolder = data;
        // Both callbacks below write here. The inner one runs after the outer has returned, which
        // works because its reference leads to this local and not to anything inside the outer
        // call.
        std::vector<std::string> order;
        def.content = [&](Engine& e) {
            // The services are in place when the content opens; the first scene loads last.
            order.push_back(e.findService<ArSession>() ? "open with services" : "open without");
            // The name becomes the preferences file, route-7.prefs, and the two numbers become the
            // screen's width and height. Without content the first test gets quest.prefs and 1080
            // x 1920.
            return HostContent{"route-7", 640, 480, [&](Engine& en) {
                                   order.push_back(en.findService<PreferencesStore>() ? "scene with prefs"
                                                                                      : "scene without");
                                   en.newScene("First", 0).createObject("Part").addComponent<NamedPart>();
                               }};
        };
        Host host(std::move(def));
        Engine& e = host.engine();
        // Nothing has been called on the engine yet, so both callbacks ran inside the host's
        // constructor, services first and scene second.
        EXPECT_EQ(order, (std::vector<std::string>{"open with services", "scene with prefs"}));
        EXPECT_EQ(host.headlessCamera(), nullptr);
        EXPECT_EQ(host.scriptedRecogniser(), nullptr);
        EXPECT_EQ(e.findService<ScriptedRecogniser>(), nullptr)
            << "scripts cannot show signs to a real recogniser";
        EXPECT_NE(dynamic_cast<FixedCamera*>(&e.service<CameraDevice>().backend()), nullptr);
        EXPECT_NE(dynamic_cast<NothingSeen*>(&e.service<ArSession>().recogniser()), nullptr);
        EXPECT_NE(dynamic_cast<RealClock*>(&e.clock()), nullptr);
        // With the real clock the definition's fps shows up as the engine's target frame rate; the
        // first test reads it from the fixed-step clock instead.
        EXPECT_EQ(e.targetFrameRate(), 12);
        EXPECT_EQ(e.random().seed(), 99u);
        EXPECT_NE(e.registry().find("NamedPart"), nullptr);
        EXPECT_EQ(e.scene().name(), "First");
        EXPECT_EQ(Screen::of(e).width(), 640);
        EXPECT_EQ(Screen::of(e).height(), 480);
        e.service<Application>().openURL("https://example.org/a");
        EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});
        // No frame runs after this, so the value checked below can only have been written as the
        // host was destroyed.
        host.preferences()->setString("k", "v");
    }
    EXPECT_EQ(PreferencesStore(data / "route-7.prefs").getString("k"), "v") << "a given data folder is kept";
    // The host leaves a folder it was given, so the test has to clear it away itself.
    fs::remove_all(data);
}

TEST(HostTest, ContentThatFailsToLoadLeavesNothingBehind)
{
    fs::path folder;
    HostDef def = quiet();
    def.content = [&](Engine&) {
        return HostContent{"broken", 1080, 1920, [&](Engine& e) {
                               // The folder's name is taken from inside the loader, because the
                               // constructor throws and no host is left to ask. No data folder was
                               // given, so this is the temporary one.
                               folder = e.service<PreferencesStore>().path().parent_path();
                               throw std::runtime_error("scene.json: bad");
                           }};
    };
    // The caller never receives a host to destroy, so the folder has to be removed while the
    // exception leaves the constructor.
    EXPECT_THROW(Host{std::move(def)}, std::runtime_error);
    // An empty path does not exist either, so without this the last check would pass even if the
    // loader had never run.
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(fs::exists(folder)) << "the temporary data folder is removed";
}

TEST(HostTest, EngineOnlyInstallsNoServices)
{
    HostDef def = quiet();
    def.engineOnly = true;
    Host host(std::move(def));
    Engine& e = host.engine();
    EXPECT_EQ(e.findService<Application>(), nullptr);
    EXPECT_EQ(e.findService<ArSession>(), nullptr);
    EXPECT_EQ(e.findService<PreferencesStore>(), nullptr);
    EXPECT_EQ(host.headlessCamera(), nullptr);
    EXPECT_NE(e.registry().find("Transform"), nullptr) << "the engine's own types are always there";
    e.frames(3);
    // Exactly 3: frames run without the services, and the constructor ran none of its own.
    EXPECT_EQ(e.frameCount(), 3);
}

} // namespace
} // namespace zq
