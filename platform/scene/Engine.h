#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zq {

class Registry;
class RoutineScheduler;
class WorkThreads;

enum class Key { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Escape, Back, Enter, Space };
const char* keyName(Key k);
bool keyFromName(std::string_view name, Key& out);

// A part of the engine that takes part in the frame at fixed phases: input, the tracker, tweens,
// drawing, the preferences store, HTTP. Registered with Engine::addSystem.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    virtual void inputPhase(Engine&) {}  // 1: after keys and focus changes are delivered
    virtual void trackPhase(Engine&) {}  // 2
    virtual void tweenPhase(Engine&) {}  // 6
    virtual void drawPhase(Engine&) {}   // 9, after destruction, before end-of-frame waits resume
    virtual void frameEndPhase(Engine&) {} // 10
    virtual void onPause(Engine&, bool /*paused*/) {}
    // The app was away for that many seconds of real time (Engine::leaveApp), between the pause
    // and the resume; clocks of the outside world move on by it.
    virtual void onAway(Engine&, double /*seconds*/) {}
    virtual void onQuit(Engine&) {}
    virtual void onSceneUnload(Engine&, Scene&) {}
};

// The engine: owns the scene, the clock, the routines, the services and the debug log, and runs
// one frame at a time. The order of a frame (Engine::frame):
//
//   1  host input for this frame is delivered: keys pressed, focus and pause changes (time away
//      advances real time only); then the input systems (pointers, touches)
//   2  the tracker processes the camera frame and raises status reports
//   3  start hooks of components that have not started yet
//   4  update hooks, in scene order (depth first, components in order)
//   5  routines due this frame resume
//   6  tweens advance
//   7  lateUpdate hooks, in scene order
//   8  deferred destruction (destroy hooks, children first)
//   9  the frame is drawn (platform/render/FrameRenderer, when the host attached one and asks
//      for the picture: a window every frame, a headless run only on request); end-of-frame
//      waits resume and find the finished picture
//  10  end-of-frame systems (the preferences store commits if it changed; HTTP transfers progress)
//  then a requested scene change takes effect, and a requested quit ends the run.
//
// Every hook, listener and routine is called through dispatch(): an exception ends that call
// only, is written as one debug-log line, and the frame goes on.
class Engine
{
public:
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this thread (the most recently made one still alive).
    static Engine& current();
    static Engine* currentOrNull();

    // --- frame ---
    void frame();
    void frames(int n)
    {
        for (int i = 0; i < n && !quitRequested_; ++i)
            frame();
    }
    // Runs frames until game time has advanced by at least seconds. While the time scale is 0
    // game time stands still, and real time is counted instead, so that the call always ends.
    void runFor(double seconds);
    long frameCount() const { return frameCount_; }

    // --- time ---
    double time() const { return gameTime_; }                // game time at the start of this frame
    double deltaTime() const { return deltaTime_; }          // game time of this frame
    double unscaledDeltaTime() const { return realDelta_; }
    double realtimeSinceStartup() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    Clock& clock() { return *clock_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps);

    // --- host input, delivered at phase 1 of the next frame ---
    void pressKey(Key k) { queuedKeys_.insert(k); }
    bool keyDown(Key k) const { return keysDown_.count(k) != 0; }
    void setFocus(bool focused);
    // The app goes to the background for that many seconds of real time and comes back.
    void leaveApp(double seconds);
    // The same in two halves, for a host that learns how long it was away only on coming back (a
    // browser page that was hidden): focus lost and paused now; then, seconds later, the time
    // away and the resume. A return without a leave is a plain regain of focus.
    void enterBackground();
    void returnFromBackground(double secondsAway);
    bool inBackground() const { return background_; }
    bool focused() const { return focused_; }

    // --- scene ---
    Scene& scene();
    Scene* sceneOrNull() { return scene_.get(); }
    // Replaces the current scene at once (runs destroy hooks of the old one).
    Scene& setScene(std::unique_ptr<Scene> s);
    Scene& newScene(std::string name = "Scene", int buildIndex = -1);
    // A scene change at the end of this frame, through the loader set by the host.
    using SceneLoader = std::function<std::unique_ptr<Scene>(Engine&, int buildIndex)>;
    void setSceneLoader(SceneLoader l, int sceneCount) { sceneLoader_ = std::move(l), sceneCount_ = sceneCount; }
    void loadScene(int buildIndex);
    int sceneCount() const { return sceneCount_; }

    // --- routines, random, log, registry ---
    RoutineScheduler& routines() { return *routines_; }
    // The threads of work that routines await (platform/scene/BackgroundTask.h): the engine's
    // shutdown and destruction wait for every one.
    WorkThreads& work() { return *work_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Registry& registry() { return *registry_; }

    // --- services: one object per type, made by whoever provides it ---
    template <class T> T& service()
    {
        if (T* p = findService<T>())
            return *p;
        throw std::logic_error("no " + typeNameOf<T>() + " service is installed");
    }
    template <class T> T* findService()
    {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> T& installService(std::shared_ptr<T> s)
    {
        T& r = *s;
        services_[typeid(T)] = std::shared_ptr<void>(s, s.get());
        if constexpr (std::is_base_of_v<EngineSystem, T>)
            addSystem(s);
        return r;
    }
    void addSystem(std::shared_ptr<EngineSystem> s) { systems_.push_back(std::move(s)); }

    // --- app ---
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs the quit step now (systems' onQuit: the preferences store commits), then waits for the
    // work started in the background.
    void shutdown();

    // --- the failure dispatcher ---
    template <class F> bool dispatch(const char* what, const Component* c, F&& f)
    {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            reportFailure(what, c, &e);
        } catch (...) {
            reportFailure(what, c, nullptr);
        }
        return false;
    }
    void reportFailure(const std::string& what, const Component* c, const std::exception* e);

    // Registers callbacks run once at the end of this frame's destruction phase.
    void atEndOfFrame(std::function<void()> f) { endOfFrame_.push_back(std::move(f)); }

private:
    void deliverHostInput();
    void switchSceneIfRequested();

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Registry> registry_;
    Log log_;
    Random random_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<WorkThreads> work_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::shared_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::function<void()>> endOfFrame_;
    SceneLoader sceneLoader_;
    int sceneCount_ = 0;
    int pendingScene_ = -1;

    double gameTime_ = 0, deltaTime_ = 0, realTime_ = 0, realDelta_ = 0;
    float timeScale_ = 1;
    long frameCount_ = 0;
    int targetFrameRate_ = 30;

    std::set<Key> queuedKeys_, keysDown_;
    struct FocusEvent
    {
        enum Kind
        {
            Focus,  // a plain focus change
            Away,   // leave, awaySeconds, return
            Leave,  // to the background
            Return, // back, after awaySeconds
        } kind;
        bool focus;
        double awaySeconds;
    };
    std::vector<FocusEvent> focusEvents_;
    bool focused_ = true;
    bool background_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Engine* previous_ = nullptr;
};

} // namespace zq
