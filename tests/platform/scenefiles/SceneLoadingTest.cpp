/*
 * Loads valid quests and checks the live objects they produce, then follows what happens to them
 * later: events fire, templates are instantiated, scenes change. A test writes a TempQuest or uses
 * the example quest, calls open() to install a SceneManager on the fixture's engine, loads a scene
 * by index and looks objects up by path. Installing also makes the ResourceStore available as an
 * engine service, so open() has to come before either is used. Some tests dump the scene back to
 * JSON to compare it with what was read. Failing content appears only where the previous state has
 * to survive it.
 */
#include "platform/scene/Engine.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/assets/AudioClip.h"
#include "platform/assets/AudioMixerSnapshot.h"
#include "platform/assets/Material.h"
#include "platform/assets/Shader.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"
#include "tests/platform/scenefiles/SceneTestTypes.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace scenetest;

struct SceneLoading : ::testing::Test
{
    Engine engine;
    SceneLoading()
    {
        // Lines are still kept in log().lines() without a sink, and two tests below read them from
        // there.
        engine.log().setSink(nullptr);
        registerSceneTestTypes(engine.registry());
    }
    // The engine is a fixture member and so outlives the TempQuest local to a test body. The
    // folder is therefore already deleted when the engine is destroyed.
    SceneManager& open(const std::filesystem::path& dir) { return SceneManager::install(engine, QuestFolder::open(dir)); }
    // Throws where a test would use ASSERT, because fatal gtest assertions need a function
    // returning void and this one returns a reference. The test framework reports the exception as
    // a failure that names the path.
    template <class T> T& component(const char* path)
    {
        GameObject* g = engine.scene().findPath(path);
        if (!g)
            throw std::runtime_error(std::string("no object ") + path);
        T* c = g->getComponent<T>();
        if (!c)
            throw std::runtime_error(std::string("no component on ") + path);
        return *c;
    }
};

// Sets nearly every field of AllKinds from one file, checks the objects, then checks the dump. The
// fractions compared exactly, such as 2.5, 0.25 and 0.5, have exact float values, so no tolerance
// is needed for them.
TEST_F(SceneLoading, LoadsEveryFieldKind)
{
    TempQuest q(R"({"objects": [
      {"name": "Root", "components": [
        {"type": "WideTransform", "fields": {"width": 2.5, "localPosition": [1, 2, 3], "localScale": [2, 2, 2]}},
        {"type": "Counter", "fields": {"label": "c"}},
        {"type": "AllKinds", "enabled": false, "fields": {
          "flag": true, "count": -7, "speed": 0.25, "title": "Hello",
          "size": [3, 4], "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": [1, 0.5, 0],
          "mood": "Angry", "panel": "/Root/Panel", "counter": "/Root",
          "numbers": [1, 2, 3],
          "answers": [{"text": "yes", "score": 2, "next": "/Root/Panel"}, {"text": "no"}],
          "main": {"text": "main", "score": 9},
          "picture": "pictures/sign.png", "icon": {"file": "pictures/sign.png", "rect": [1, 0, 2, 2]},
          "sound": "beep.wav", "shader": "Unlit/Texture",
          "material": {"shader": "Unlit/Color", "mainTexture": "pictures/sign.png", "mainTextureOffset": [0.5, 0],
                       "mainTextureScale": [2, 1], "color": [0, 0, 1, 0.5]},
          "snapshot": "Paused",
          "onDone": [{"target": "/Root", "component": "Counter", "method": "Add", "arg": 5}]}}],
       "children": [{"name": "Panel", "active": false}]}]})");
    open(q.dir).loadSceneNow(0);

    GameObject& root = *engine.scene().findPath("/Root");
    // The cast succeeds only if the loader used the WideTransform from the file as the object's
    // transform in place of a plain one.
    auto* wide = dynamic_cast<WideTransform*>(&root.transform());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 2.5f);
    EXPECT_EQ(wide->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(wide->localScale(), Vec3(2, 2, 2));

    auto& a = component<AllKinds>("/Root");
    EXPECT_FALSE(a.enabled());
    EXPECT_TRUE(a.flag);
    EXPECT_EQ(a.count, -7);
    EXPECT_EQ(a.speed, 0.25f);
    EXPECT_EQ(a.title, "Hello");
    EXPECT_EQ(a.size, Vec2(3, 4));
    EXPECT_EQ(a.offset, Vec3(1, 2, 3));
    // The rotation is held as a quaternion, and converting it back to angles may round, hence the
    // tolerance.
    EXPECT_NEAR(a.turn.eulerAngles().y, 90, 1e-3);
    // The file gives three numbers for the tint; the missing alpha becomes 1.
    EXPECT_EQ(a.tint, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(a.mood, Mood::Angry);
    GameObject* panel = engine.scene().findPath("/Root/Panel");
    EXPECT_EQ(a.panel.get(), panel);
    EXPECT_EQ(a.counter.get(), root.getComponent<Counter>());
    EXPECT_EQ(a.numbers, (List<int>{1, 2, 3}));
    ASSERT_EQ(a.answers.count(), 2);
    EXPECT_EQ(a.answers[0].text, "yes");
    EXPECT_EQ(a.answers[0].score, 2);
    EXPECT_EQ(a.answers[0].next.get(), panel);
    // The second answer has no score in the file, so it keeps the member's default of 0.
    EXPECT_EQ(a.answers[1].score, 0);
    EXPECT_EQ(a.main.score, 9);
    ASSERT_TRUE(a.picture);
    EXPECT_EQ(a.picture->width(), 4);
    ASSERT_TRUE(a.icon);
    EXPECT_EQ(a.icon->rect(), (PixelRect{1, 0, 2, 2}));
    EXPECT_EQ(a.icon->texture(), a.picture); // one file, loaded once
    ASSERT_TRUE(a.sound);
    EXPECT_EQ(a.sound->sampleRate(), 8000);
    EXPECT_EQ(a.shader->name(), "Unlit/Texture");
    ASSERT_TRUE(a.material);
    EXPECT_EQ(a.material->shader->name(), "Unlit/Color");
    // Compares pointers: the material shares the texture loaded for the picture field.
    EXPECT_EQ(a.material->mainTexture, a.picture);
    EXPECT_EQ(a.material->mainTextureOffset, Vec2(0.5f, 0));
    EXPECT_EQ(a.material->mainTextureScale, Vec2(2, 1));
    EXPECT_EQ(a.material->color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(a.snapshot->name(), "Paused");
    // The listener adds 5 to a total that starts at 0. The component is disabled in the file,
    // which does not stop its event from being invoked directly.
    a.onDone.invoke();
    EXPECT_EQ(component<Counter>("/Root").total, 5);

    // The dump shows the same values in the file's shape.
    auto dump = dumpScene(engine.scene());
    // Components keep the order of the file: 0 is WideTransform, 1 is Counter and 2 is AllKinds.
    auto& comps = dump["objects"][0]["components"];
    EXPECT_EQ(comps[0]["type"], "WideTransform");
    EXPECT_EQ(comps[0]["fields"]["width"], 2.5);
    auto& f = comps[2]["fields"];
    EXPECT_EQ(comps[2]["enabled"], false);
    EXPECT_EQ(f["mood"], "Angry");
    EXPECT_EQ(f["speed"], 0.25);
    EXPECT_EQ(f["panel"], "/Root/Panel");
    // The file gave just "/Root" here. The dump writes the component type as well, since a path
    // alone names an object.
    EXPECT_EQ(f["counter"], (nlohmann::ordered_json{{"path", "/Root"}, {"type", "Counter"}}));
    EXPECT_EQ(f["answers"][0]["next"], "/Root/Panel");
    EXPECT_EQ(f["turn"][1], 90.0);
    EXPECT_EQ(f["onDone"][0]["component"], "Counter");
    EXPECT_EQ(f["onDone"][0]["arg"], 5);
}

TEST_F(SceneLoading, MixerSnapshotsAreANameOrANameWithAVolume)
{
    TempQuest q(R"({"objects": [
      {"name": "Plain", "components": [{"type": "AllKinds", "fields": {"snapshot": "Normal"}}]},
      {"name": "Quiet", "components": [{"type": "AllKinds", "fields": {"snapshot": {"name": "Muted", "volume": 0.25}}}]}
    ]})");
    open(q.dir).loadSceneNow(0);
    auto& plain = component<AllKinds>("/Plain");
    auto& quiet = component<AllKinds>("/Quiet");
    EXPECT_EQ(plain.snapshot->name(), "Normal");
    // A snapshot given as a bare name has full volume.
    EXPECT_FLOAT_EQ(plain.snapshot->volume(), 1);
    EXPECT_EQ(quiet.snapshot->name(), "Muted");
    EXPECT_FLOAT_EQ(quiet.snapshot->volume(), 0.25f);
    // Written back in the shape it was read.
    auto dump = dumpScene(engine.scene());
    // The index is 1 because the object's Transform comes first, although the file lists no
    // transform.
    EXPECT_EQ(dump["objects"][0]["components"][1]["fields"]["snapshot"], "Normal");
    EXPECT_EQ(dump["objects"][1]["components"][1]["fields"]["snapshot"],
              (nlohmann::ordered_json{{"name", "Muted"}, {"volume", 0.25}}));
}

// The expected numbers and names come from the files of the example quest, so a change there has
// to be repeated here.
TEST_F(SceneLoading, ExampleQuestWithSelfReferringTemplate)
{
    SceneManager& sm = open(exampleQuest());
    EXPECT_EQ(sm.quest().name(), "Example Quest");
    EXPECT_EQ(sm.quest().screenWidth(), 720);
    EXPECT_EQ(sm.quest().screenHeight(), 1920);
    EXPECT_EQ(sm.quest().settings()["language"], "en");
    // No scene is active until one has been loaded; installing the manager does not load the
    // first.
    EXPECT_EQ(sm.activeSceneIndex(), -1);
    sm.loadSceneNow(0);
    EXPECT_EQ(sm.activeSceneIndex(), 0);
    EXPECT_EQ(engine.scene().name(), "Main");

    auto& start = component<QuizStep>("/Game");
    // Nothing asked for this template by name. It was loaded because a field of the scene refers
    // to it.
    GameObject* step = engine.service<ResourceStore>().loaded("Step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(start.next.get(), step);
    EXPECT_EQ(step->scene(), nullptr); // templates stay out of the scene
    auto* stepQuiz = step->getComponent<QuizStep>();
    // The template's reference to itself leads back to the same object, so loading it does not
    // recurse without end.
    EXPECT_EQ(stepQuiz->next.get(), step);
    EXPECT_EQ(stepQuiz->hint.get(), step->findChild("Hint"));

    start.onAnswer.invoke();
    EXPECT_EQ(component<Counter>("/Game").total, 2);
    EXPECT_TRUE(engine.scene().findPath("/Game/Hint")->activeSelf());
}

// Templates A and B refer to each other, and the scene points at a child inside A. After copying
// A, references to objects within the copied tree must lead to the copy, while references to B
// must stay as they are.
TEST_F(SceneLoading, CyclicTemplatesAndInstantiateRemapsInternalReferencesOnly)
{
    TempQuest q(R"({"objects": [{"name": "Game", "components": [
                      {"type": "QuizStep", "fields": {"next": {"template": "A", "path": "Hint"}}}]}]})",
                {{"resources/A.json", R"({"components": [{"type": "QuizStep", "fields": {
                      "next": {"template": "B"}, "hint": "Hint",
                      "onAnswer": [{"target": "Hint", "method": "SetActive", "arg": true},
                                   {"target": {"template": "B"}, "method": "Hide"}]}}],
                    "children": [{"name": "Hint", "active": false}]})"},
                 {"resources/B.json", R"({"components": [{"type": "QuizStep", "fields": {"next": {"template": "A"}}}]})"}});
    open(q.dir).loadSceneNow(0);
    auto& store = engine.service<ResourceStore>();
    GameObject* a = store.loaded("A");
    GameObject* b = store.loaded("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "A"); // named after the file
    EXPECT_EQ(a->getComponent<QuizStep>()->next.get(), b);
    EXPECT_EQ(b->getComponent<QuizStep>()->next.get(), a);
    EXPECT_EQ(component<QuizStep>("/Game").next.get(), a->findChild("Hint"));
    // The same pointer comes back, so objects that refer to the template and code that loads it by
    // name share one instance.
    EXPECT_EQ(store.load("A"), a); // loaded once

    GameObject& copy = engine.scene().instantiate(*a);
    EXPECT_EQ(copy.name(), "A(Clone)");
    auto* quiz = copy.getComponent<QuizStep>();
    EXPECT_EQ(quiz->hint.get(), copy.findChild("Hint"));
    EXPECT_EQ(quiz->next.get(), b);
    const auto& ls = quiz->onAnswer.persistentListeners();
    ASSERT_EQ(ls.size(), 2u);
    // The first listener's target lay inside A and moves to the copy's own Hint; the second one's
    // lay in B and is unchanged.
    EXPECT_EQ(ls[0].target.get(), copy.findChild("Hint"));
    EXPECT_EQ(ls[1].target.get(), b);
    // Adds a listener from code to the first copy, so that copying the copy shows whether such
    // listeners are carried along.
    quiz->onAnswer.addListener([] {});
    GameObject& second = engine.scene().instantiate(copy);
    EXPECT_EQ(second.getComponent<QuizStep>()->onAnswer.runtimeListenerCount(), 0); // code listeners stay behind

    // Only the copy's hint may light up. Had the target not been remapped, this would change the
    // template and every later copy of it.
    quiz->onAnswer.invoke();
    EXPECT_TRUE(copy.findChild("Hint")->activeSelf());
    EXPECT_FALSE(a->findChild("Hint")->activeSelf());

    // The dump names template objects by template.
    auto d = dumpObject(copy);
    EXPECT_EQ(d["components"][1]["fields"]["next"], (nlohmann::ordered_json{{"template", "B"}}));
}

// One listener per argument kind, with a throwing one in second place. The four after it must
// still run, and the failure must reach the log once, naming the object and the component.
TEST_F(SceneLoading, EventsCallEveryArgumentKindAndSurviveAFailingListener)
{
    TempQuest q(R"({"objects": [{"name": "Game", "components": [
        {"type": "Counter"},
        {"type": "QuizStep", "fields": {"onAnswer": [
          {"target": "/Game", "component": "Counter", "method": "SetLabel", "arg": "done"},
          {"target": "/Game", "component": "Counter", "method": "Fail"},
          {"target": "/Game", "component": "Counter", "method": "SetScale", "arg": 1.5},
          {"target": "/Game", "component": "Counter", "method": "Toggle", "arg": true},
          {"target": "/Game", "component": "Counter", "method": "Point", "arg": "/Other"},
          {"target": "/Other", "method": "Hide"}]}}]},
        {"name": "Other"}]})");
    open(q.dir).loadSceneNow(0);
    auto& quiz = component<QuizStep>("/Game");
    // The listener added from code is a seventh one beside the six from the file, and it has to
    // run despite the failure too.
    int runtimeCalls = 0;
    quiz.onAnswer.addListener([&] { ++runtimeCalls; });
    quiz.onAnswer.invoke();

    auto& c = component<Counter>("/Game");
    EXPECT_EQ(c.label, "done");
    EXPECT_EQ(c.scale, 1.5f);
    EXPECT_TRUE(c.on);
    EXPECT_EQ(c.pointed.get(), engine.scene().findPath("/Other"));
    EXPECT_FALSE(engine.scene().findPath("/Other")->activeSelf());
    EXPECT_EQ(runtimeCalls, 1);
    // Counted before the second invoke below, because that one makes Fail throw again and would
    // log another error.
    int errors = 0;
    for (auto& l : engine.log().lines())
        if (l.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(l.text.find("listener failed on purpose"), std::string::npos) << l.text;
            EXPECT_NE(l.text.find("/Game (Counter)"), std::string::npos) << l.text;
        }
    EXPECT_EQ(errors, 1);

    // Removes only listeners added from code. The second invoke leaves runtimeCalls at 1, and the
    // six listeners from the file remain.
    quiz.onAnswer.removeAllListeners();
    quiz.onAnswer.invoke();
    EXPECT_EQ(runtimeCalls, 1);
    EXPECT_EQ(quiz.onAnswer.persistentListenerCount(), 6);
}

TEST_F(SceneLoading, SceneChangesByIndexAndAsyncProgress)
{
    // The quest.json entry replaces the default manifest and fixes the indices used below: 0 is
    // Main, 1 is Second and 2 is Bad.
    TempQuest q(R"({"objects": [{"name": "First"}]})",
                {{"quest.json", R"({"name": "T", "id": "t", "scenes": ["scenes/Main.json", "scenes/Second.json", "scenes/Bad.json"]})"},
                 {"scenes/Second.json", R"({"objects": [{"name": "Second"}]})"},
                 {"scenes/Bad.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})"}});
    SceneManager& sm = open(q.dir);
    sm.loadSceneNow(0);
    EXPECT_THROW(sm.loadSceneNow(2), ContentError);
    EXPECT_NE(engine.scene().findPath("/First"), nullptr); // a bad scene leaves the current one
    // An index past the end is refused by the call itself, unlike bad content, which the returned
    // operation reports as failed.
    EXPECT_THROW(sm.loadSceneAsync(3), std::out_of_range);

    auto op = sm.loadSceneAsync(1);
    std::vector<float> progress{op->progress()};
    // The limit of 10 frames turns a load that does not finish into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        // Until the operation is done, the old scene remains the active one.
        EXPECT_EQ(sm.activeSceneIndex(), 0);
        engine.frame();
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    // One value is taken before the loop and one after each frame, so three values mean the load
    // took at least two frames.
    EXPECT_GE(progress.size(), 3u); // over a few frames
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(sm.activeSceneIndex(), 1);
    EXPECT_NE(engine.scene().findPath("/Second"), nullptr);

    // Bad content does not throw out of the frame here: the operation ends as done and failed, and
    // the active scene stays.
    auto bad = sm.loadSceneAsync(2);
    engine.frames(5);
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
    EXPECT_EQ(sm.activeSceneIndex(), 1);

    // Through the engine, at the end of the frame; by name too.
    sm.loadScene("Main");
    // The call only requests the change; the frame that follows carries it out.
    EXPECT_EQ(sm.activeSceneIndex(), 1);
    engine.frame();
    EXPECT_EQ(sm.activeSceneIndex(), 0);
    // A failed change requested this way has no operation to ask and does not throw, so the log is
    // where the error shows.
    engine.loadScene(2);
    engine.frame();
    EXPECT_EQ(sm.activeSceneIndex(), 0);
    EXPECT_NE(engine.log().lines().back().text.find("unknown component type 'Nope'"), std::string::npos);
}

// Separates the outcomes of load: null for a template that does not exist or a name that is not a
// plain file name, and an exception for a file that exists but has bad content.
TEST_F(SceneLoading, ResourceStoreRefusesPathsAndReportsBadTemplates)
{
    TempQuest q(R"({"objects": []})", {{"resources/Bad.json", R"({"components": [{"type": "Missing"}]})"},
                                       {"secret.json", R"({"name": "Secret"})"}});
    open(q.dir);
    auto& store = engine.service<ResourceStore>();
    EXPECT_EQ(store.load("Nothing"), nullptr);
    // secret.json exists directly above resources, so "../secret" would lead to a real file. Null
    // for it shows that the name was refused, not that the file was absent.
    for (const char* name : {"../secret", "sub/Bad", "..", "", "a\\b"})
        EXPECT_EQ(store.load(name), nullptr) << name;
    EXPECT_THROW(store.load("Bad"), ContentError);
    // A template that failed to load must not stay in the store, half built, for a later reference
    // to pick up.
    EXPECT_EQ(store.loaded("Bad"), nullptr);
}

} // namespace
} // namespace zq
