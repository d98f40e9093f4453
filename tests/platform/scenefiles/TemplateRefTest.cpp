// Template references: written {"template": name}, refused as plain paths, dumped as they are
// written, and kept as they are by instantiate while the Refs beside them are remapped.

#include "platform/scene/Engine.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/scenefiles/SceneManager.h"
#include "tests/platform/scenefiles/SceneTestTypes.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace scenetest;

// A way on to a template, in a record, as the game's answer cards hold theirs.
struct Way
{
    TemplateRef<GameObject> to;
    Ref<GameObject> at;
    static void describe(TypeInfo<Way>& t) { t.field("to", &Way::to).field("at", &Way::at); }
};

class Shelf : public Component
{
public:
    TemplateRef<GameObject> again; // the template this object came from, named as a template
    Ref<GameObject> part;          // an object of the same tree
    TemplateRef<Counter> counter;  // a component inside a template
    List<TemplateRef<GameObject>> more;
    List<Way> ways;
    static void describe(TypeInfo<Shelf>& t)
    {
        t.field("again", &Shelf::again)
            .field("part", &Shelf::part)
            .field("counter", &Shelf::counter)
            .field("more", &Shelf::more)
            .field("ways", &Shelf::ways);
    }
};

// Shelf names itself as a template and its child Part as an object of its own.
const char* const kShelfTemplate = R"({"components": [{"type": "Shelf", "fields": {
    "again": {"template": "Shelf"}, "part": "Part",
    "counter": {"template": "Shelf", "path": "Part"},
    "more": [{"template": "Shelf"}, {"template": "Shelf", "path": "Part"}],
    "ways": [{"to": {"template": "Shelf"}, "at": "Part"}]}}],
  "children": [{"name": "Part", "components": [{"type": "Counter"}]}]})";

struct TemplateRefs : ::testing::Test
{
    Engine engine;
    TemplateRefs()
    {
        engine.log().setSink(nullptr);
        registerSceneTestTypes(engine.registry());
        engine.registry().record<Way>("Way");
        engine.registry().component<Shelf, Component>("Shelf");
    }
    SceneManager& open(const TempQuest& q) { return SceneManager::install(engine, QuestFolder::open(q.dir)); }
    // The messages of the problems loading the quest's first scene gives.
    std::vector<std::string> problemsOf(const TempQuest& q)
    {
        std::vector<std::string> out;
        try {
            open(q).loadSceneNow(0);
        } catch (const ContentError& e) {
            for (auto& p : e.problems())
                out.push_back(p.field + ": " + p.message);
        }
        return out;
    }
};

TEST_F(TemplateRefs, InstantiateKeepsTemplateReferencesAndRemapsTheOthers)
{
    TempQuest q(R"({"objects": [{"name": "Game"}]})", {{"resources/Shelf.json", kShelfTemplate}});
    open(q).loadSceneNow(0);
    GameObject* tpl = engine.service<ResourceStore>().load("Shelf");
    ASSERT_NE(tpl, nullptr);
    GameObject* tplPart = tpl->findChild("Part");
    const Shelf& original = *tpl->getComponent<Shelf>();
    EXPECT_EQ(original.again.get(), tpl);
    EXPECT_EQ(original.counter.get(), tplPart->getComponent<Counter>());

    GameObject& copy = engine.scene().instantiate(*tpl);
    GameObject* part = copy.findChild("Part");
    const Shelf& s = *copy.getComponent<Shelf>();
    EXPECT_EQ(s.again.get(), tpl);
    EXPECT_EQ(s.part.get(), part);
    EXPECT_EQ(s.counter.get(), tplPart->getComponent<Counter>());
    ASSERT_EQ(s.more.count(), 2);
    EXPECT_EQ(s.more[0].get(), tpl);
    EXPECT_EQ(s.more[1].get(), tplPart);
    ASSERT_EQ(s.ways.count(), 1);
    EXPECT_EQ(s.ways[0].to.get(), tpl);
    EXPECT_EQ(s.ways[0].at.get(), part);

    // A copy of the copy still names the template, so it makes a fresh one as the first did.
    GameObject& second = engine.scene().instantiate(*s.again);
    EXPECT_EQ(second.getComponent<Shelf>()->again.get(), tpl);
    EXPECT_EQ(second.getComponent<Shelf>()->part.get(), second.findChild("Part"));
    EXPECT_EQ(engine.scene().instantiate(copy).getComponent<Shelf>()->again.get(), tpl);
}

TEST_F(TemplateRefs, ReadsAndConvertsLikeARef)
{
    GameObject a("A"), b("B");
    Counter& counter = a.addComponent<Counter>();
    TemplateRef<GameObject> t = &a;
    Ref<GameObject> r = t;
    GameObject* p = t;
    EXPECT_EQ(r.get(), &a);
    EXPECT_EQ(p, &a);
    EXPECT_EQ(t->name(), "A");
    EXPECT_EQ(&*t, &a);
    EXPECT_TRUE(t == r);
    EXPECT_TRUE(r == t);
    EXPECT_TRUE(t == &a);
    EXPECT_TRUE(t != &b);
    EXPECT_TRUE(t == TemplateRef<GameObject>(a));
    EXPECT_FALSE(t == nullptr);
    t = Ref<GameObject>(b);
    EXPECT_EQ(t.get(), &b);
    t = nullptr;
    EXPECT_FALSE(t);
    EXPECT_THROW(t.deref(), MissingReference);

    TemplateRef<Counter> c = counter;
    Ref<Component> asComponent = c;
    EXPECT_EQ(asComponent.get(), &counter);
    EXPECT_EQ(c.as<Counter>().get(), &counter);
}

TEST_F(TemplateRefs, LoadingRefusesWhatIsNotATemplateReference)
{
    struct Case
    {
        const char* file; // which file holds the value
        const char* value;
        const char* expect;
    };
    const Case cases[] = {
        {"scene", R"("/Game")", R"("/Game" is an object path, but this field names a template)"},
        {"scene", R"({"path": "/Game"})", "a path alone names an object of this file"},
        {"scene", "3", "expected a template reference"},
        {"template", R"(".")", R"("." is an object path, but this field names a template)"},
        {"scene", R"({"template": "Nope"})", "no template 'Nope'"},
        {"scene", R"({"template": "Other", "path": "Gone"})", "template 'Other' has no child 'Gone'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.value);
        const std::string fields = std::string(R"({"type": "Shelf", "fields": {"again": )") + c.value + "}}";
        const bool inScene = std::string(c.file) == "scene";
        TempQuest q(inScene ? R"({"objects": [{"name": "Game", "components": [)" + fields + "]}]}"
                            : R"({"objects": [{"name": "Game", "components": [{"type": "QuizStep",
                                   "fields": {"next": {"template": "Other"}}}]}]})",
                    {{"resources/Other.json",
                      inScene ? R"({"name": "Other"})" : R"({"components": [)" + fields + "]}"}});
        auto problems = problemsOf(q);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("Shelf.again: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
    }

    // null is no template, and is fine.
    TempQuest q(
        R"({"objects": [{"name": "Game", "components": [{"type": "Shelf", "fields": {"again": null}}]}]})");
    EXPECT_TRUE(problemsOf(q).empty());
    EXPECT_FALSE(engine.scene().findPath("/Game")->getComponent<Shelf>()->again);
}

TEST_F(TemplateRefs, DumpWritesTheTemplateFormThatLoadsBackToTheSameObjects)
{
    TempQuest q(
        R"({"objects": [{"name": "Game", "components": [{"type": "Shelf", "fields": {
                   "again": {"template": "Shelf"}, "counter": {"template": "Shelf", "path": "Part"},
                   "more": [{"template": "Shelf", "path": "Part"}]}}]}]})",
        {{"quest.json", R"({"name": "T", "id": "t", "scenes": ["scenes/Main.json", "scenes/Again.json"]})"},
         {"scenes/Again.json", R"({"objects": []})"},
         {"resources/Shelf.json", kShelfTemplate}});
    SceneManager& sm = open(q);
    sm.loadSceneNow(0);
    GameObject* tpl = engine.service<ResourceStore>().loaded("Shelf");
    ASSERT_NE(tpl, nullptr);

    // Compared without regard to member order.
    const auto fields = nlohmann::json::parse(
        dumpObject(*engine.scene().findPath("/Game")).dump())["components"][1]["fields"];
    EXPECT_EQ(fields["again"], (nlohmann::json{{"template", "Shelf"}}));
    EXPECT_EQ(fields["counter"],
              (nlohmann::json{{"template", "Shelf"}, {"path", "Part"}, {"type", "Counter"}}));
    EXPECT_EQ(fields["more"][0], (nlohmann::json{{"template", "Shelf"}, {"path", "Part"}}));

    nlohmann::json again = {
        {"again", fields["again"]}, {"counter", fields["counter"]}, {"more", fields["more"]}};
    q.write("scenes/Again.json",
            R"({"objects": [{"name": "Game", "components": [{"type": "Shelf", "fields": )" + again.dump() +
                "}]}]}");
    sm.loadSceneNow(1);
    const Shelf& s = *engine.scene().findPath("/Game")->getComponent<Shelf>();
    EXPECT_EQ(s.again.get(), tpl);
    EXPECT_EQ(s.counter.get(), tpl->findChild("Part")->getComponent<Counter>());
    ASSERT_EQ(s.more.count(), 1);
    EXPECT_EQ(s.more[0].get(), tpl->findChild("Part"));
}

TEST_F(TemplateRefs, SchemaNamesTemplatesOnly)
{
    const nlohmann::json schema = sceneSchema(engine.registry());
    const auto& fields = schema["$defs"]["component.Shelf"]["properties"]["fields"]["properties"];
    const auto& form = fields["again"]["anyOf"][1];
    EXPECT_EQ(form["required"], nlohmann::json::array({"template"}));
    EXPECT_FALSE(form["properties"].contains("type"));
    EXPECT_TRUE(fields["counter"]["anyOf"][1]["properties"].contains("type"));
    EXPECT_EQ(fields["more"]["items"], fields["again"]);
    EXPECT_EQ(fields["part"]["$ref"], "#/$defs/ObjectRef");
}

} // namespace
} // namespace zq
