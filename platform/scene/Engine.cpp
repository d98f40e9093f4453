/*
 * Drives the engine one frame at a time and delivers host input, scene changes, quitting and
 * failures at fixed points of it. Key presses and focus changes wait in queues until the start of
 * the next frame, so hooks never see them change midway. A scene request or a quit is likewise
 * only noted when made, and carried out after the last phase. Calls into hooks made here go
 * through dispatch(), which turns an exception into one log line.
 */
#include "platform/scene/Engine.h"
#include "platform/core/WorkThreads.h"

#include "platform/scene/Registry.h"
#include "platform/scene/RoutineScheduler.h"

#include <cmath>

namespace zq {

namespace {
// One pointer per thread: code on a background thread does not see the engine of the thread that
// made it, and current() throws there.
thread_local Engine* g_current = nullptr;

// Indexed by the value of Key, so the entries must stay in the order of that enum.
const char* kKeyNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
                           "Escape", "Back", "Enter", "Space"};
} // namespace

const char* keyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

// The match is exact, including case. When no name fits, out keeps its old value.
bool keyFromName(std::string_view name, Key& out)
{
    for (int i = 0; i < static_cast<int>(std::size(kKeyNames)); ++i)
        if (name == kKeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<FixedStepClock>(30)),
      registry_(std::make_unique<Registry>()), routines_(std::make_unique<RoutineScheduler>(*this)),
      work_(std::make_unique<WorkThreads>())
{
    // The engine becomes current before its types are registered and its first scene is made. The
    // earlier one is remembered so that the destructor can put it back.
    previous_ = g_current;
    g_current = this;
    registry_->setFeature("engine");
    registerEngineTypes(*registry_);
    registry_->setFeature("");
    log_.setTimeSource([this] { return gameTime_; });
    scene_ = std::make_unique<Scene>(*this, "Empty", -1);
}

Engine::~Engine()
{
    // Systems get onQuit and background work is joined while the scene still exists.
    shutdown();
    if (scene_)
        scene_->teardown();
    // Members die in reverse order of declaration, which would let the scene outlive the systems
    // and services declared after it. Resetting it here makes it go first, with this engine still
    // current.
    scene_.reset();
    if (g_current == this)
        g_current = previous_;
}

Engine& Engine::current()
{
    if (!g_current)
        throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::setTargetFrameRate(int fps)
{
    targetFrameRate_ = fps;
    clock_->setTargetFrameRate(fps);
}

void Engine::setFocus(bool f) { focusEvents_.push_back({FocusEvent::Focus, f, 0}); }

void Engine::leaveApp(double seconds) { focusEvents_.push_back({FocusEvent::Away, false, seconds < 0 ? 0 : seconds}); }

void Engine::enterBackground() { focusEvents_.push_back({FocusEvent::Leave, false, 0}); }

void Engine::returnFromBackground(double seconds)
{
    focusEvents_.push_back({FocusEvent::Return, true, seconds < 0 ? 0 : seconds});
}

Scene& Engine::scene() { return *scene_; }

Scene& Engine::setScene(std::unique_ptr<Scene> s)
{
    // Systems hear of the unload while the old objects are intact, and only then does teardown
    // run. The new scene must not be null, since it is dereferenced on return.
    if (scene_) {
        for (auto& sys : systems_)
            sys->onSceneUnload(*this, *scene_);
        scene_->teardown();
    }
    scene_ = std::move(s);
    return *scene_;
}

Scene& Engine::newScene(std::string name, int buildIndex)
{
    return setScene(std::make_unique<Scene>(*this, std::move(name), buildIndex));
}

void Engine::loadScene(int buildIndex)
{
    // A bad index throws at the caller, not at the end of the frame. Of several requests in one
    // frame the last one wins.
    if (!sceneLoader_ || buildIndex < 0 || buildIndex >= sceneCount_)
        throw std::out_of_range("there is no scene with build index " + std::to_string(buildIndex));
    pendingScene_ = buildIndex;
}

void Engine::runFor(double seconds)
{
    // The small tolerance absorbs rounding. With frames of 0.1 s, ten steps add up to just under
    // 1.0, and without it runFor(1) would run one frame too many.
    double end = gameTime_ + seconds - 1e-9;
    double realEnd = realTime_ + seconds - 1e-9;
    while (gameTime_ < end && !quitRequested_) {
        if (timeScale_ == 0 && realTime_ >= realEnd)
            break;
        frame();
    }
}

void Engine::deliverHostInput()
{
    // A key counts as down for exactly one frame, because the whole set is replaced each time.
    keysDown_ = std::move(queuedKeys_);
    queuedKeys_.clear();
    // The queue is moved out first, so a focus change requested by a hook waits for the next frame
    // and the loop below stays valid.
    auto events = std::move(focusEvents_);
    focusEvents_.clear();
    auto focus = [&](bool f) {
        focused_ = f;
        scene_->forEachLive([&](Component& c) {
            dispatch("onApplicationFocus", &c, [&] { c.onApplicationFocus(f); });
        });
    };
    auto pause = [&](bool p) {
        scene_->forEachLive([&](Component& c) {
            dispatch("onApplicationPause", &c, [&] { c.onApplicationPause(p); });
        });
        for (auto& sys : systems_)
            sys->onPause(*this, p);
    };
    // Away from the app: focus lost, paused, time passes in the real world only, back again.
    auto leave = [&] {
        if (focused_)
            focus(false);
        pause(true);
        background_ = true;
    };
    // For leaveApp(60) the order is focus lost, paused, real time plus 60, onAway(60), resumed,
    // focus regained, all in one frame. Game time does not move.
    auto comeBack = [&](double seconds) {
        background_ = false;
        realTime_ += seconds;
        for (auto& sys : systems_)
            sys->onAway(*this, seconds);
        pause(false);
        focus(true);
    };
    for (const FocusEvent& ev : events) {
        switch (ev.kind) {
        case FocusEvent::Focus:
            if (ev.focus != focused_)
                focus(ev.focus);
            break;
        // If the app is already in the background, the leaving half is skipped so that the pause
        // is not reported twice.
        case FocusEvent::Away:
            if (!background_)
                leave();
            comeBack(ev.awaySeconds);
            break;
        case FocusEvent::Leave:
            if (!background_)
                leave();
            break;
        case FocusEvent::Return:
            if (background_)
                comeBack(ev.awaySeconds);
            else if (!focused_)
                focus(true);
            break;
        }
    }
}

void Engine::frame()
{
    if (quitRequested_)
        return;
    // This engine is current for the length of the frame, so several engines on one thread can
    // take turns. The previous one is restored at the end.
    Engine* outer = g_current;
    g_current = this;
    realDelta_ = clock_->nextFrameRealDelta();
    deltaTime_ = realDelta_ * timeScale_;
    // The first frame runs at time 0; the clocks advance from the second one on.
    if (frameCount_ > 0) {
        realTime_ += realDelta_;
        gameTime_ += deltaTime_;
    }
    ++frameCount_;

    deliverHostInput();                       // 1
    for (auto& s : systems_)
        s->inputPhase(*this);
    for (auto& s : systems_)                  // 2
        s->trackPhase(*this);
    scene_->runStarts();                      // 3
    scene_->runUpdates();                     // 4
    routines_->runDue();                       // 5
    for (auto& s : systems_)                  // 6
        s->tweenPhase(*this);
    scene_->runLateUpdates();                 // 7
    scene_->runDestruction();                 // 8
    // Callbacks added while these run go into the emptied list and wait for the next frame.
    auto callbacks = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& f : callbacks)
        dispatch("end-of-frame callback", nullptr, f);
    for (auto& s : systems_)                  // 9
        s->drawPhase(*this);
    routines_->runEndOfFrame();
    for (auto& s : systems_)                  // 10
        s->frameEndPhase(*this);

    switchSceneIfRequested();
    if (quitRequested_)
        shutdown();
    g_current = outer ? outer : this;
}

void Engine::switchSceneIfRequested()
{
    if (pendingScene_ < 0)
        return;
    // Cleared before the loader runs, so a request made by the loader itself survives until the
    // next frame. A null result keeps the current scene.
    int index = pendingScene_;
    pendingScene_ = -1;
    auto next = sceneLoader_(*this, index);
    if (next)
        setScene(std::move(next));
}

void Engine::shutdown()
{
    // The flag is set before onQuit runs, so a nested call, or the destructor after a quit, does
    // nothing.
    if (shutDown_)
        return;
    shutDown_ = true;
    for (auto& s : systems_)
        s->onQuit(*this);
    work_->joinAll();
}

// Builds a line such as "update failed on /Root/Child (Type): " followed by the exception's actual
// class and its message.
void Engine::reportFailure(const std::string& what, const Component* c, const std::exception* e)
{
    std::string line = what + " failed";
    if (c)
        line += " on " + c->describe();
    line += ": ";
    if (e)
        line += demangle(typeid(*e).name()) + ": " + e->what();
    else
        line += "unknown exception";
    log_.error(std::move(line));
}

} // namespace zq
