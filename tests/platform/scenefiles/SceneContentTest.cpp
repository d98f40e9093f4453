/*
 * Feeds faulty quest folders to the loader and compares the reported file, line, column, object
 * path, field and message with the expected ones. The quests are written to disk by TempQuest,
 * then read through SceneManager, QuestFolder, ResourceStore or checkQuest. Loading and opening a
 * quest throw a ContentError that carries a list of problems, while QuestFolder::read and
 * checkQuest hand such a list back. The last test compares the generated JSON schema with the
 * registered types and walks the example quest against it. Expected positions depend on the exact
 * text of the JSON literals, so editing a literal can move them.
 */
#include "platform/assets/AssetCache.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/core/JsonValue.h"
#include "tests/platform/scenefiles/SceneTestTypes.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace scenetest;

// Gives a test an engine that already knows the component types its JSON names. The registration
// has to come before content is read, because a type missing from the registry is itself reported
// as a problem.
struct SceneContent : ::testing::Test
{
    Engine engine;
    SceneContent()
    {
        engine.log().setSink(nullptr);
        registerSceneTestTypes(engine.registry());
    }
};

// One faulty quest and the place where its first problem must be reported. The members are filled
// by position in the table below, so their order here has to match the initialisers.
struct BadCase
{
    const char* name;
    const char* scene;   // scenes/Main.json
    const char* tmpl;    // resources/T.json, or null
    const char* file;    // where the (first) problem is
    int line, column;
    // Slash-separated path of the object being read. Objects in a template start from the
    // template's name, as in "/T/C", and an object that lacks a name is reported under its parent,
    // so the nameless child of A expects "/A".
    const char* objectPath;
    // Component type and field, extended by a list index and a record member where the value is
    // nested: a bad score in the second answer is "AllKinds.answers[1].score".
    const char* field;
    // Looked up with find, so the wording around this part may change without breaking the case.
    const char* message; // a part of the message
};

// Scene text starts on line 1; each case keeps the bad spot easy to count.
const BadCase kBadCases[] = {
    {"syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", nullptr, "scenes/Main.json", 2, 16, "", "", ""},
    {"unknown type", "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Nope\"}]}]}", nullptr,
     "scenes/Main.json", 2, 26, "/A", "", "unknown component type 'Nope'"},
    {"unknown field", "{\"objects\": [{\"name\": \"A\", \"components\": [\n {\"type\": \"Counter\", \"fields\": {\"lable\": \"x\"}}]}]}",
     nullptr, "scenes/Main.json", 2, 33, "/A", "", "unknown field 'lable' of Counter (did you mean 'label'?)"},
    {"unknown field, nothing close", "{\"objects\": [{\"name\": \"A\", \"components\": [\n {\"type\": \"Counter\", \"fields\": {\"size\": 1}}]}]}",
     nullptr, "scenes/Main.json", 2, 33, "/A", "", "unknown field 'size' of Counter (fields: label)"},
    {"field beside fields", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Counter\", \"label\": \"x\"}]}]}",
     nullptr, "scenes/Main.json", 1, 63, "/A", "", "field values go under \"fields\""},
    {"wrong type", "{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"components\": [\n"
                   "{\"type\": \"AllKinds\", \"fields\": {\"count\": \"three\"}}]}]}]}",
     nullptr, "scenes/Main.json", 2, 42, "/A/B", "AllKinds.count", "expected a whole number, found a string"},
    {"fraction for int", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"count\": 2.5}}]}]}",
     nullptr, "scenes/Main.json", 1, 84, "/A", "AllKinds.count", "expected a whole number, found 2.5"},
    {"int out of range",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"count\": 3000000000}}]}]}",
     nullptr, "scenes/Main.json", 1, 84, "/A", "AllKinds.count", "out of range for an int"},
    {"short vector", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"offset\": [1, 2]}}]}]}",
     nullptr, "scenes/Main.json", 1, 85, "/A", "AllKinds.offset", "expected [x, y, z], found an array of 2 items"},
    {"unknown enum value",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"mood\": \"Happy\"}}]}]}",
     nullptr, "scenes/Main.json", 1, 83, "/A", "AllKinds.mood", "unknown Mood 'Happy'; expected one of Calm, Angry"},
    {"nested record field",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"answers\": [{}, {\"score\": true}]}}]}]}",
     nullptr, "scenes/Main.json", 1, 101, "/A", "AllKinds.answers[1].score", "expected a whole number, found a boolean"},
    {"missing object", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"panel\": \"/A/Gone\"}}]}]}",
     nullptr, "scenes/Main.json", 1, 84, "/A", "AllKinds.panel", "'/A' has no child 'Gone' (children: none)"},
    {"relative path in a scene",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"panel\": \"A\"}}]}]}", nullptr,
     "scenes/Main.json", 1, 84, "/A", "AllKinds.panel", "expected an absolute object path"},
    {"missing component",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"counter\": \"/A\"}}]}]}",
     nullptr, "scenes/Main.json", 1, 86, "/A", "AllKinds.counter", "no Counter on /A (components: Transform, AllKinds)"},
    {"ambiguous component",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Counter\"}, {\"type\": \"SpecialCounter\"},\n"
     "{\"type\": \"AllKinds\", \"fields\": {\"counter\": \"/A\"}}]}]}",
     nullptr, "scenes/Main.json", 2, 44, "/A", "AllKinds.counter", "has 2 components that are a Counter"},
    {"missing template", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"QuizStep\", \"fields\": {\"next\": {\"template\": \"Gone\"}}}]}]}",
     nullptr, "scenes/Main.json", 1, 96, "/A", "QuizStep.next", "no template 'Gone' (expected resources/Gone.json)"},
    {"template name with a path",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"QuizStep\", \"fields\": {\"next\": {\"template\": \"../x\"}}}]}]}",
     nullptr, "scenes/Main.json", 1, 96, "/A", "QuizStep.next", "must be a bare name"},
    {"bad field in a template",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"QuizStep\", \"fields\": {\"next\": {\"template\": \"T\"}}}]}]}",
     "{\"children\": [{\"name\": \"C\", \"components\": [\n  {\"type\": \"QuizStep\", \"fields\": {\"hint\": \"/C\"}}]}]}",
     "resources/T.json", 2, 43, "/T/C", "QuizStep.hint", "inside a template, paths are relative to its root"},
    {"picture that does not load",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"QuizStep\", \"fields\": {\"picture\": \"quest.json\"}}]}]}",
     nullptr, "scenes/Main.json", 1, 86, "/A", "QuizStep.picture", "cannot load picture 'quest.json'"},
    {"missing sound", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"QuizStep\", \"fields\": {\"sound\": \"nope.wav\"}}]}]}",
     nullptr, "scenes/Main.json", 1, 84, "/A", "QuizStep.sound", "cannot load sound 'nope.wav': file not found"},
    {"event method", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"QuizStep\", \"fields\": {\"onAnswer\": [\n"
                     "{\"target\": \"/A\", \"method\": \"Explode\"}]}}]}]}",
     nullptr, "scenes/Main.json", 2, 28, "/A", "QuizStep.onAnswer[0]", "no method 'Explode' on GameObject (methods: SetActive, Show, Hide)"},
    {"event argument kind", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Counter\"}, {\"type\": \"QuizStep\", \"fields\": {\"onAnswer\": [\n"
                            "{\"target\": \"/A\", \"component\": \"Counter\", \"method\": \"Add\", \"arg\": \"two\"}]}}]}]}",
     nullptr, "scenes/Main.json", 2, 66, "/A", "QuizStep.onAnswer[0]", "expected a whole number, found a string"},
    {"event argument missing", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"QuizStep\", \"fields\": {\"onAnswer\": [\n"
                               "{\"target\": \"/A\", \"method\": \"SetActive\"}]}}]}]}",
     nullptr, "scenes/Main.json", 2, 1, "/A", "QuizStep.onAnswer[0]", "method SetActive takes a bool argument"},
    {"object without a name", "{\"objects\": [{\"name\": \"A\", \"children\": [\n  {\"active\": true}]}]}", nullptr,
     "scenes/Main.json", 2, 3, "/A", "", "an object needs \"name\""},
    {"two transforms", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Transform\"}, {\"type\": \"WideTransform\"}]}]}",
     nullptr, "scenes/Main.json", 1, 75, "/A", "", "an object has one transform"},
    {"snapshot volume", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AllKinds\", \"fields\": {\"snapshot\":\n"
                        "{\"name\": \"Muted\", \"volume\": 2}}}]}]}",
     nullptr, "scenes/Main.json", 2, 29, "/A", "AllKinds.snapshot", "the volume of a mixer snapshot is a number from 0 to 1"},
};

// Runs the table case by case and looks only at the first problem, so a case may cause further
// ones. Several cases depend on how the test types relate: "ambiguous component" works because
// SpecialCounter derives from Counter, which gives /A two candidates for one Ref<Counter> field.
TEST_F(SceneContent, BadContentIsReportedWithItsPlace)
{
    for (const BadCase& c : kBadCases) {
        // Adds the case name to the failure output, which would otherwise show the same source
        // line for whichever case failed.
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files;
        if (c.tmpl)
            files["resources/T.json"] = c.tmpl;
        // Declared before the engine, so it is destroyed after it and the folder stays on disk for
        // as long as the engine exists.
        TempQuest q(c.scene, files);
        // A new engine per case, separate from the fixture's, keeps objects of one case from
        // counting in the object check of the next.
        Engine eng;
        eng.log().setSink(nullptr);
        registerSceneTestTypes(eng.registry());
        SceneManager& sm = SceneManager::install(eng, QuestFolder::open(q.dir));
        try {
            sm.loadSceneNow(0);
            // Reaching this point means the bad content was accepted. ADD_FAILURE records that
            // without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
            continue;
        } catch (const ContentError& e) {
            // Guards the front() call below. Being an ASSERT, it ends the whole test and not just
            // this case.
            ASSERT_FALSE(e.problems().empty());
            const ContentProblem& p = e.problems().front();
            EXPECT_EQ(p.pos.file, c.file) << p.str();
            EXPECT_EQ(p.pos.line, c.line) << p.str();
            EXPECT_EQ(p.pos.column, c.column) << p.str();
            EXPECT_EQ(p.objectPath, c.objectPath) << p.str();
            EXPECT_EQ(p.field, c.field) << p.str();
            EXPECT_NE(p.message.find(c.message), std::string::npos) << p.str();
        }
        EXPECT_EQ(eng.scene().objectCount(), 0u); // nothing half-applied
    }
}

// Problems in the manifest are collected before the throw, so one attempt to open the quest names
// them together. The six come from the empty name, the scene path that leaves the folder, the
// scene file that does not exist, the zero width, the unknown member and the missing id.
TEST_F(SceneContent, BadManifestReportsEveryProblem)
{
    // The quest.json entry replaces the default manifest that TempQuest writes first. In its
    // second line the 0 stands at column 17 and the key "colour" at column 20, which are the two
    // positions expected below.
    TempQuest q("{\"objects\": []}",
                {{"quest.json", "{\"name\": \"\", \"scenes\": [\"../x.json\", \"scenes/Gone.json\"],\n \"screenWidth\": 0, \"colour\": 1}"}});
    try {
        QuestFolder::open(q.dir);
        FAIL() << "opened";
    } catch (const ContentError& e) {
        std::vector<std::string> got;
        for (auto& p : e.problems())
            got.push_back(p.str());
        ASSERT_EQ(got.size(), 6u) << e.what();
        EXPECT_NE(e.what(), std::string());
        // The parts are searched in the combined text, so the order in which the problems are
        // listed does not matter.
        const std::string all = e.what();
        for (const char* part : {"quest.json:1:10: name: expected a non-empty string", "scenes[0]: scene path '../x.json'",
                                 "scenes[1]: scene file 'scenes/Gone.json' not found", "quest.json:2:17: screenWidth",
                                 "quest.json:2:20: unknown quest member 'colour'", "needs \"id\""})
            EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    }
}

// Reads each id twice when it must be refused: once through read, to see the collected problem,
// and once through open, to see the exception.
TEST_F(SceneContent, QuestIdMustBeAPlainNameBecauseItNamesThePreferencesFile)
{
    struct Case
    {
        const char* id; // JSON text
        bool accepted;
    };
    const Case cases[] = {
        {R"("old-town")", true},     {R"("Квест 2")", true},    {R"("v1.2")", true},
        {R"("../escape")", false},   {R"("/tmp/abs")", false},  {R"("a/b")", false},
        {R"("a\\b")", false},        {R"("..")", false},        {R"(".hidden")", false},
        {R"("line\nbreak")", false}, {R"("nul\u0000")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempQuest q("{\"objects\": []}",
                    {{"quest.json",
                      std::string(R"({"name": "T", "scenes": ["scenes/Main.json"], "id": )") + c.id + "}"}});
        std::vector<ContentProblem> problems;
        // Unlike open, read puts what it finds into the vector, so the loop can inspect accepted
        // and refused ids in the same way.
        QuestFolder::read(q.dir, problems);
        if (c.accepted) {
            // The streamed message is evaluated only when the expectation fails, and then the
            // vector has a first element, so front() is never called on an empty one.
            EXPECT_TRUE(problems.empty()) << problems.front().str();
            continue;
        }
        // The rest of the manifest is valid, so exactly one problem shows that the id alone was
        // refused.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].field, "id");
        EXPECT_NE(problems[0].message.find("must be a plain name"), std::string::npos) << problems[0].str();
        EXPECT_THROW(QuestFolder::open(q.dir), ContentError);
    }
}

// The file name wins over the "name" member of a template's root. Step2.json calls its root
// "Bridge" but loads as "Step2"; Step3.json agrees with its file name and must not add a second
// warning.
TEST_F(SceneContent, ATemplateIsNamedAfterItsFileSoThatTheNameItIsSavedUnderLoadsItAgain)
{
    TempQuest q("{\"objects\": []}", {{"resources/Step2.json",
                                       "{\n  \"name\": \"Bridge\",\n  \"children\": [{\"name\": \"Sign\"}]}"},
                                      {"resources/Step3.json", R"({"name": "Step3"})"}});
    // Built directly on the registry and the folder, so no scene manager is installed for this
    // test.
    ResourceStore store(engine.registry(), q.dir, std::make_shared<AssetCache>(q.dir));
    GameObject* root = store.load("Step2");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Step2");
    // The comparison is by pointer: loading under the root's own name has to give back the object
    // already held, not a second copy.
    EXPECT_EQ(store.load(root->name()), root) << "the name a step is saved under must load it";
    EXPECT_TRUE(root->findChild("Sign"));

    // The mismatch is only a warning, yet it is returned in the same list as errors. A caller that
    // wants errors alone has to look at the warning flag.
    const auto problems = checkQuest(q.dir, engine);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].warning);
    EXPECT_EQ(problems[0].str(),
              "resources/Step2.json:2:11: warning: /Step2: name: the template's root is named "
              "'Bridge' but its file is 'Step2.json': it is loaded, shown and saved as 'Step2'");
}

// Covers the scene, templates it uses, templates nothing refers to, a file that does not parse and
// a custom check in a single run. Unlike loading, the check goes on after a bad file.
TEST_F(SceneContent, CheckReportsEveryProblemOfTheQuestAtOnce)
{
    // The indentation inside the raw string counts towards the columns. Twenty spaces put the
    // opening brace at column 21 and the 3 at column 62, so reindenting these lines breaks the
    // expected positions.
    TempQuest q(R"({"objects": [{"name": "A", "components": [
                    {"type": "QuizStep", "fields": {"title": 3, "next": {"template": "Used"}}},
                    {"type": "Ghost"}]}]})",
                {{"resources/Used.json", R"({"components": [{"type": "QuizStep", "fields": {"picture": "none.png"}}]})"},
                 {"resources/Unused.json", R"({"components": [{"type": "QuizStep", "fields": {"next": "Missing"}}]})"},
                 {"resources/Broken.json", "{"}});
    // The wrong title type leaves the title empty, so that one mistake accounts for two of the six
    // problems: the type error at the value, and this check's message at the opening brace of the
    // object. The check therefore has to run even though the scene had errors.
    int id = addQuestCheck([](QuestCheckContext& cx) {
        for (auto& root : cx.scenes.at(0))
            if (auto* s = root->getComponent<QuizStep>(); s && s->title.empty())
                cx.problem(*root, "QuizStep.title", "a step needs a title");
    });
    auto problems = checkQuest(q.dir, engine);
    // The check is registered apart from the engine and the quest, so it is taken out before the
    // example quest is checked further down.
    removeQuestCheck(id);
    std::string all;
    for (auto& p : problems)
        all += p.str() + "\n";
    EXPECT_EQ(problems.size(), 6u) << all;
    for (const char* part : {"scenes/Main.json:2:62: /A: QuizStep.title: expected a string",
                             "scenes/Main.json:3:30: /A: unknown component type 'Ghost'",
                             "resources/Used.json:1:60: /Used: QuizStep.picture: cannot load picture 'none.png'",
                             "resources/Unused.json:1:57: /Unused: QuizStep.next: 'Unused' has no child 'Missing'",
                             "resources/Broken.json:1:2", "scenes/Main.json:1:14: /A: QuizStep.title: a step needs a title"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;

    // Warnings come back in this list too, so an empty result means the example has neither errors
    // nor warnings.
    EXPECT_TRUE(checkQuest(exampleQuest(), engine).empty());
}

TEST_F(SceneContent, SchemaDescribesEveryRegisteredTypeAndTheExample)
{
    const nlohmann::json schema = sceneSchema(engine.registry());
    EXPECT_EQ(schema["$schema"], "https://json-schema.org/draft/2020-12/schema");
    const auto& defs = schema["$defs"];
    for (auto& t : engine.registry().types()) {
        SCOPED_TRACE(t->name);
        // Types of this kind get no definition under the two prefixes built below.
        if (t->kind == TypeKind::Object)
            continue;
        // Records and components have separate prefixes, as in "record.Answer" and
        // "component.Counter".
        const std::string key = (t->kind == TypeKind::Record ? "record." : "component.") + t->name;
        // Has to stop the test: the const operator[] used next requires the key to exist.
        ASSERT_TRUE(defs.contains(key));
        // A record lists its fields directly, while a component nests them under "fields", beside
        // members such as "type".
        const auto& props = t->kind == TypeKind::Record ? defs[key]["properties"] : defs[key]["properties"]["fields"]["properties"];
        // Equal counts together with the name check below mean the schema has no extra fields
        // either.
        EXPECT_EQ(props.size(), t->fields().size());
        for (const FieldDesc* f : t->fields())
            EXPECT_TRUE(props.contains(f->name)) << f->name;
    }
    EXPECT_EQ(defs["record.Answer"]["properties"]["next"]["$ref"], "#/$defs/ObjectRef");
    EXPECT_EQ(defs["component.AllKinds"]["properties"]["fields"]["properties"]["main"]["$ref"], "#/$defs/record.Answer");
    EXPECT_EQ(defs["component.AllKinds"]["properties"]["fields"]["properties"]["mood"]["enum"],
              (nlohmann::json{"Calm", "Angry"}));

    // Every reference inside the schema points at a definition it has.
    std::function<void(const nlohmann::json&)> refs = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.contains("$ref")) {
                // The prefix "#/$defs/" is 8 characters long, so "#/$defs/ObjectRef" leaves
                // "ObjectRef", the key to look up.
                EXPECT_TRUE(defs.contains(j["$ref"].get<std::string>().substr(8))) << j["$ref"];
            }
            for (auto& [k, v] : j.items())
                refs(v);
        } else if (j.is_array()) {
            for (auto& v : j)
                refs(v);
        }
    };
    refs(schema);

    // The example's scene and template use only what the schema allows, structurally.
    std::function<void(const nlohmann::json&)> object = [&](const nlohmann::json& o) {
        for (auto& [k, v] : o.items())
            EXPECT_TRUE(defs["Template"]["properties"].contains(k)) << k;
        for (auto& c : o.value("components", nlohmann::json::array())) {
            const std::string key = "component." + c["type"].get<std::string>();
            // Inside the lambda an ASSERT returns from this call only, so the remaining objects
            // are still visited.
            ASSERT_TRUE(defs.contains(key)) << key;
            for (auto& [k, v] : c.items())
                EXPECT_TRUE(defs[key]["properties"].contains(k)) << k;
            // Kept in a named variable because items() refers to the JSON it is called on, and a
            // temporary would be gone before the loop body ran.
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            for (auto& [k, v] : fields.items())
                EXPECT_TRUE(defs[key]["properties"]["fields"]["properties"].contains(k)) << key << "." << k;
        }
        for (auto& ch : o.value("children", nlohmann::json::array()))
            object(ch);
    };
    auto read = [](const char* rel) { return toNlohmann(parseJsonFile(exampleQuest() / rel)); };
    const auto scene = read("scenes/Main.json");
    for (auto& [k, v] : scene.items())
        EXPECT_TRUE(defs["Scene"]["properties"].contains(k)) << k;
    for (auto& o : scene["objects"])
        object(o);
    // A template file is itself one object, whereas a scene file wraps its objects in a list.
    object(read("resources/Step.json"));
    const auto manifest = read("quest.json");
    for (auto& [k, v] : manifest.items())
        EXPECT_TRUE(defs["Quest"]["properties"].contains(k)) << k;
}

} // namespace
} // namespace zq
