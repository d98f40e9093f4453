/*
 * Connects C++ members to the names that scene files use. Each described type lists its fields and
 * methods in a static describe function, and registerSceneTestTypes puts the types into a
 * registry, which has to happen before a quest is loaded. TempQuest then supplies files on disk
 * that name these types. The registered names and their order also appear in expected error
 * messages, so renaming or adding one can break tests.
 */
#pragma once

// Component and record types for the scene-file tests, and a quest folder written to a temporary
// directory.

#include "platform/scene/Event.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace zq::scenetest {

// The values must agree with the numbers given to the registry in registerSceneTestTypes.
enum class Mood { Calm, Angry };

// A record and not a component: AllKinds holds it by value, singly and in a list, which lets tests
// reach nested fields.
struct Answer
{
    std::string text;
    int score = 0;
    Ref<GameObject> next;
    static void describe(TypeInfo<Answer>& t)
    {
        t.field("text", &Answer::text).field("score", &Answer::score).field("next", &Answer::next);
    }
};

// Target for event listeners, with a method for each kind of argument. Only label is registered as
// a field; the other members can be changed by methods but not set from a file, so a test can tell
// that a listener ran.
class Counter : public Component
{
public:
    std::string label;
    int total = 0;
    float scale = 1;
    bool on = false;
    Ref<GameObject> pointed;
    void Add(int n) { total += n; }
    void SetLabel(std::string s) { label = std::move(s); }
    void SetScale(float f) { scale = f; }
    void Toggle(bool b) { on = b; }
    void Point(Ref<GameObject> g) { pointed = g; }
    // Throws on purpose, with a text the event test looks for in the log.
    void Fail() { throw std::runtime_error("listener failed on purpose"); }
    static void describe(TypeInfo<Counter>& t)
    {
        t.field("label", &Counter::label)
            .method("Add", &Counter::Add)
            .method("SetLabel", &Counter::SetLabel)
            .method("SetScale", &Counter::SetScale)
            .method("Toggle", &Counter::Toggle)
            .method("Point", &Counter::Point)
            .method("Fail", &Counter::Fail);
    }
};

// Adds nothing of its own. It gives an object two components that both count as a Counter, which
// makes a Ref<Counter> to that object ambiguous.
class SpecialCounter : public Counter
{
};

// Has a member for each kind of value a file can hold. A new kind needs a member here, an entry in
// describe and a value in the test that loads them.
class AllKinds : public Component
{
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Vec2 size;
    Vec3 offset;
    Quat turn;
    Color tint;
    Mood mood = Mood::Calm;
    Ref<GameObject> panel;
    Ref<Counter> counter;
    List<int> numbers;
    List<Answer> answers;
    Answer main;
    std::shared_ptr<const Texture> picture;
    std::shared_ptr<const Sprite> icon;
    std::shared_ptr<const AudioClip> sound;
    std::shared_ptr<const Shader> shader;
    std::shared_ptr<Material> material;
    std::shared_ptr<const AudioMixerSnapshot> snapshot;
    Event onDone;
    static void describe(TypeInfo<AllKinds>& t)
    {
        t.field("flag", &AllKinds::flag)
            .field("count", &AllKinds::count)
            .field("speed", &AllKinds::speed)
            .field("title", &AllKinds::title)
            .field("size", &AllKinds::size)
            .field("offset", &AllKinds::offset)
            .field("turn", &AllKinds::turn)
            .field("tint", &AllKinds::tint)
            .field("mood", &AllKinds::mood)
            .field("panel", &AllKinds::panel)
            .field("counter", &AllKinds::counter)
            .field("numbers", &AllKinds::numbers)
            .field("answers", &AllKinds::answers)
            .field("main", &AllKinds::main)
            .field("picture", &AllKinds::picture)
            .field("icon", &AllKinds::icon)
            .field("sound", &AllKinds::sound)
            .field("shader", &AllKinds::shader)
            .field("material", &AllKinds::material)
            .field("snapshot", &AllKinds::snapshot)
            .field("onDone", &AllKinds::onDone);
    }
};

// Models a step that refers to another step, so tests can build chains and cycles of templates
// through next.
class QuizStep : public Component
{
public:
    std::string title;
    Ref<GameObject> next;
    Ref<GameObject> hint;
    std::shared_ptr<const Texture> picture;
    std::shared_ptr<const AudioClip> sound;
    Event onAnswer;
    static void describe(TypeInfo<QuizStep>& t)
    {
        t.field("title", &QuizStep::title)
            .field("next", &QuizStep::next)
            .field("hint", &QuizStep::hint)
            .field("picture", &QuizStep::picture)
            .field("sound", &QuizStep::sound)
            .field("onAnswer", &QuizStep::onAnswer);
    }
};

// A kind of transform, loaded in place of the object's Transform.
class WideTransform : public Transform
{
public:
    float width = 0;
    // Lists only its own field. The position and scale fields come from Transform, named as its
    // base at registration.
    static void describe(TypeInfo<WideTransform>& t) { t.field("width", &WideTransform::width); }
};

// The second template argument names the base type. It is what lets a Ref<Counter> field match a
// SpecialCounter and a WideTransform stand in for a Transform.
inline void registerSceneTestTypes(Registry& r)
{
    r.enumeration<Mood>("Mood", {{"Calm", 0}, {"Angry", 1}});
    r.record<Answer>("Answer");
    r.component<Counter, Component>("Counter");
    r.component<SpecialCounter, Counter>("SpecialCounter");
    r.component<AllKinds, Component>("AllKinds");
    r.component<QuizStep, Component>("QuizStep");
    r.component<WideTransform, Transform>("WideTransform");
}

inline std::filesystem::path exampleQuest()
{
    // ZQ_SOURCE_DIR has to be defined by the build as a string literal.
    return std::filesystem::path(ZQ_SOURCE_DIR) / "tests/data/scene-files/example-quest";
}

// A quest folder in a temporary directory: quest.json with one scene, scenes/Main.json, and
// any further files given; the example's picture and sound are copied in.
struct TempQuest
{
    std::filesystem::path dir;

    explicit TempQuest(const std::string& mainScene, const std::map<std::string, std::string>& files = {})
    {
        std::random_device rd;
        // Two random numbers in the name keep test processes running side by side out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() / ("zq-scene-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "resources");
        std::filesystem::create_directories(dir / "pictures");
        std::filesystem::copy_file(exampleQuest() / "pictures/sign.png", dir / "pictures/sign.png");
        // The sound goes to the root of the quest, not to a sounds folder, so tests refer to it as
        // plain "beep.wav".
        std::filesystem::copy_file(exampleQuest() / "sounds/beep.wav", dir / "beep.wav");
        write("quest.json", R"({"name": "T", "id": "t", "scenes": ["scenes/Main.json"]})");
        write("scenes/Main.json", mainScene);
        // Written after the defaults, so an entry named quest.json or scenes/Main.json replaces
        // them.
        for (auto& [name, text] : files)
            write(name, text);
    }
    ~TempQuest()
    {
        std::error_code ec;
        // The overload taking an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::filesystem::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories((dir / name).parent_path());
        // Binary mode writes line ends unchanged on every platform, so the file holds exactly the
        // text the test gave.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

} // namespace zq::scenetest
