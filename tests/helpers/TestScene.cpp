/*
 * Ties an engine host and a hook trace together for one test. The constructor makes its own trace
 * the current one and then creates the host; a recorder with no trace of its own looks up the
 * current one at each call. The destructor goes the other way round, host first and then the
 * earlier trace put back.
 */
#include "helpers/TestScene.h"

#include <algorithm>
#include <cstdlib>

namespace zq::test {

namespace {
// One per thread, so a trace set on one thread is not seen by recorders running on another.
thread_local HookTrace* g_trace = nullptr;
} // namespace

void HookTrace::note(const std::string& object, const std::string& what)
{
    Engine* e = Engine::currentOrNull();
    // Without a current engine the note is filed under frame 0.
    add({e ? e->frameCount() : 0, object, what});
}

std::vector<std::string> HookTrace::texts() const
{
    std::vector<std::string> out;
    for (auto& e : events_)
        out.push_back(e.text());
    return out;
}

std::vector<std::string> HookTrace::textsFrom(size_t from) const
{
    std::vector<std::string> out;
    for (size_t i = from; i < events_.size(); ++i)
        out.push_back(events_[i].text());
    return out;
}

std::vector<std::string> HookTrace::inFrame(long frame) const
{
    std::vector<std::string> out;
    for (auto& e : events_)
        if (e.frame == frame)
            out.push_back(e.text());
    return out;
}

// Gives bare object names, not "Object.hook" texts, in the order in which they got the hook.
std::vector<std::string> HookTrace::ofHook(std::string_view hook) const
{
    std::vector<std::string> out;
    for (auto& e : events_)
        if (e.hook == hook)
            out.push_back(e.object);
    return out;
}

int HookTrace::count(std::string_view object, std::string_view hook) const
{
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](auto& e) { return e.object == object && e.hook == hook; }));
}

HookTrace* HookTrace::current()
{
    return g_trace;
}
void HookTrace::setCurrent(HookTrace* t)
{
    g_trace = t;
}

HookRecorder& HookRecorder::on(const std::string& hook, Action a)
{
    // Replaces any earlier action for the hook; a new shared pointer is stored, so an action that
    // is running keeps its own copy.
    actions_[hook] = std::make_shared<Action>(std::move(a));
    return *this;
}

std::string HookRecorder::label() const
{
    std::string n = gameObject().name();
    // A recorder on "Door" with the tag "b" is written as "Door[b]".
    return tag.empty() ? n : n + "[" + tag + "]";
}

void HookRecorder::note(const std::string& what)
{
    if (HookTrace* t = trace ? trace : HookTrace::current())
        t->note(label(), what);
}

void HookRecorder::hit(const char* hook)
{
    // With neither its own trace nor a current one, nothing is recorded, but the action below
    // still runs.
    if (HookTrace* t = trace ? trace : HookTrace::current())
        t->add({engine().frameCount(), label(), hook});
    if (auto it = actions_.find(std::string_view(hook)); it != actions_.end()) {
        auto a = it->second; // kept alive should the action replace itself
        (*a)(*this);
    }
}

namespace {

HostDef bareEngine(int fps)
{
    HostDef def;
    def.fps = fps;
    def.engineOnly = true;
    return def;
}

} // namespace

TestScene::TestScene(int fps) : TestScene(bareEngine(fps)) {}

TestScene::TestScene(HostDef def) : previousTrace_(HookTrace::current())
{
    HookTrace::setCurrent(&trace_);
    // Quiet by default; ZQ_TEST_LOG=1 shows the debug log while a test runs.
    if (!def.logSink && !std::getenv("ZQ_TEST_LOG"))
        def.logSink = Log::Sink{};
    host_ = std::make_unique<Host>(std::move(def));
    // Has to follow the host, since the registry is reached through it.
    use<HookRecorder>("HookRecorder");
}

TestScene::~TestScene()
{
    host_.reset(); // destroy hooks still record into this fixture's trace
    // Scenes can therefore be nested, as long as the one made last is destroyed first.
    HookTrace::setCurrent(previousTrace_);
}

GameObject& TestScene::make(const std::string& name, GameObject* parent, bool active)
{
    auto g = std::make_unique<GameObject>(name);
    g->setActive(active);
    return scene().add(std::move(g), parent);
}

HookRecorder& TestScene::recorder(const std::string& name, GameObject* parent, const std::string& tag)
{
    auto g = std::make_unique<GameObject>(name);
    // The recorder and its tag are set before the object enters the scene, so hooks set off by
    // entering are recorded under the full label.
    auto& r = g->addComponent<HookRecorder>();
    r.tag = tag;
    scene().add(std::move(g), parent);
    return r;
}

bool TestScene::stepUntil(const std::function<bool()>& pred, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        // The frame comes before the check, so at least one runs even if pred already holds; with
        // maxFrames 0 pred is not asked and the result is false.
        engine().frame();
        if (pred())
            return true;
    }
    return false;
}

std::vector<std::string> TestScene::logLines() const
{
    std::vector<std::string> out;
    for (auto& l : host_->engine().log().lines())
        out.push_back(l.text);
    return out;
}

std::vector<std::string> TestScene::errorLines() const
{
    std::vector<std::string> out;
    for (auto& l : host_->engine().log().lines())
        if (l.level == LogLevel::Error)
            out.push_back(l.text);
    return out;
}

} // namespace zq::test
