#pragma once

// A small engine fixture for tests: an engine made by the host (by default the engine alone on a
// fixed 30 fps clock), helpers to register types,
// build scenes in code and step frames, a quiet debug log kept for inspection, and HookRecorder,
// a component that writes every hook it receives into a shared trace.

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/host/Host.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq::test {

// One recorded hook call (or a note a test adds itself).
struct HookEvent
{
    long frame;         // engine frame in which it happened (0 before the first frame)
    std::string object; // object name, with the recorder's tag in brackets when it has one
    std::string hook;   // "awake", "update", ... or the text of a note
    std::string text() const { return object + "." + hook; }
};

// The shared, ordered trace that recorders write to.
class HookTrace
{
public:
    void add(HookEvent e) { events_.push_back(std::move(e)); }
    // A mark of the test's own (for example "routine A resumed"), in order with the hooks.
    void note(const std::string& object, const std::string& what);
    const std::vector<HookEvent>& events() const { return events_; }
    // "Object.hook" for every event, optionally only those of one frame or one hook.
    std::vector<std::string> texts() const;
    // Those recorded after the first `from` events (take size() as a mark).
    std::vector<std::string> textsFrom(size_t from) const;
    size_t size() const { return events_.size(); }
    std::vector<std::string> inFrame(long frame) const;
    std::vector<std::string> ofHook(std::string_view hook) const;
    // How many times that object got that hook.
    int count(std::string_view object, std::string_view hook) const;
    void clear() { events_.clear(); }

    // The trace recorders use when none was set on them (the fixture installs its own).
    static HookTrace* current();
    static void setCurrent(HookTrace* t);

private:
    std::vector<HookEvent> events_;
};

// Records every hook call into a HookTrace; a test may attach an action to any hook, run after the
// call is recorded (the action may throw, to exercise the failure rule).
class HookRecorder : public Component
{
public:
    using Action = std::function<void(HookRecorder&)>;

    // Distinguishes several recorders on one object in the trace.
    std::string tag;
    // Null: the current trace (the fixture's), which is also what copies made by instantiate use.
    HookTrace* trace = nullptr;

    HookRecorder& on(const std::string& hook, Action a);
    // Records a mark of the test's own under this recorder's name.
    void note(const std::string& what);

    // Routines and hooks made public so that tests can drive them.
    using Component::startRoutine;

    void awake() override { hit("awake"); }
    void onEnable() override { hit("onEnable"); }
    void onDisable() override { hit("onDisable"); }
    void start() override { hit("start"); }
    void update() override { hit("update"); }
    void lateUpdate() override { hit("lateUpdate"); }
    void onDestroy() override { hit("onDestroy"); }
    void onApplicationFocus(bool f) override { hit(f ? "focus(true)" : "focus(false)"); }
    void onApplicationPause(bool p) override { hit(p ? "pause(true)" : "pause(false)"); }
    void onPointerDown() override { hit("pointerDown"); }
    void onPointerUp() override { hit("pointerUp"); }
    void onPointerClick() override { hit("pointerClick"); }
    void onTouchDown() override { hit("touchDown"); }

private:
    void hit(const char* hook);
    std::string label() const;
    std::map<std::string, std::shared_ptr<Action>, std::less<>> actions_;
};

class TestScene
{
public:
    // The engine alone (no services), on a fixed-step clock of that rate.
    explicit TestScene(int fps = 30);
    // The engine the host makes from def; its debug log is quiet unless def sets a sink.
    explicit TestScene(HostDef def);
    ~TestScene();
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    Engine& engine() { return host_->engine(); }
    Host& host() { return *host_; }
    Scene& scene() { return engine().scene(); }
    Registry& registry() { return engine().registry(); }
    HookTrace& trace() { return trace_; }

    // Registers a component class once (Base must be registered already).
    template <class T, class Base = Component> TestScene& use(const std::string& name)
    {
        if (!registry().template find<T>())
            registry().template component<T, Base>(name);
        return *this;
    }

    // An object at the root or under parent; hidden ones are made inactive before they enter the
    // scene, so that they get no hooks.
    GameObject& make(const std::string& name, GameObject* parent = nullptr, bool active = true);
    // An object with a HookRecorder (tagged when tag is non-empty).
    HookRecorder& recorder(const std::string& name, GameObject* parent = nullptr,
                           const std::string& tag = {});

    void step(int frames = 1) { engine().frames(frames); }
    // Steps until pred holds (checked after each frame); false when maxFrames ran out first.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 1000);

    // The debug log kept since the start (or the last clearLog).
    std::vector<std::string> logLines() const;
    std::vector<std::string> errorLines() const;
    void clearLog() { engine().log().clearLines(); }

private:
    HookTrace trace_;
    HookTrace* previousTrace_;
    std::unique_ptr<Host> host_;
};

} // namespace zq::test
