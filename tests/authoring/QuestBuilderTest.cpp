// Route files and the quest builder: what a route gets wrong is said at its line, with the nearest
// known name; a built quest checks clean, plays, and points the check's findings back at the
// route; a rebuild never loses a hand change; zandor new makes a quest that checks clean and plays.

#include "authoring/QuestBuilder.h"
#include "helpers/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

std::string zandor(const std::string& args)
{
    return std::string("'") + ZQ_ZANDOR_EXE + "' " + args;
}

class QuestBuilder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("zq-route-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // A quest of three steps on two signs of the demo's: question, artefact with a goal, final.
        fs::create_directories(dir / "pictures/signs");
        for (const char* sign : {"sign_01.png", "sign_03.png", "sign_10.png"})
            fs::copy(fs::path(ZQ_SOURCE_DIR) / "demo/pictures/signs" / sign, dir / "pictures/signs" / sign);
        route = json::parse(R"({
  "name": "Проверка",
  "timeLimit": 20,
  "goals": ["Ключ"],
  "intro": [{"text": "Начало"}],
  "closing": [{"text": "Конец"}],
  "steps": [
    {"name": "Q1", "kind": "question", "sign": "pictures/signs/sign_01.png", "question": "Вопрос?",
     "cards": [{"title": "А", "text": "нет"}, {"title": "Б", "text": "да", "right": true}],
     "right": "A1", "wrong": "Q1"},
    {"name": "A1", "kind": "artefact", "sign": "pictures/signs/sign_03.png", "message": "Нашли!",
     "goal": "Ключ", "next": "F"},
    {"name": "F", "kind": "final", "sign": "pictures/signs/sign_10.png", "text": "Всё!"}
  ]
})");
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeRoute(const json& r) const { std::ofstream(dir / "route.json") << r.dump(2) << "\n"; }
    std::string problemsOf(const json& r) const
    {
        writeRoute(r);
        try {
            zq::authoring::buildQuest(dir);
        } catch (const zq::ContentError& e) {
            return e.what();
        }
        return "built";
    }

    fs::path dir;
    json route;
};

TEST_F(QuestBuilder, RouteProblemsAreSaidAtTheirLineWithTheNearestName)
{
    struct Case
    {
        const char* name;
        std::function<void(json&)> change;
        const char* problem;
    };
    // The lines are those of route.dump(2).
    const Case cases[] = {
        {"misspelt step field", [](json& r) { r["steps"][0]["qestion"] = r["steps"][0]["question"]; },
         "route.json:36:7: unknown field 'qestion' of a step (did you mean 'question'?)"},
        {"kind in the wrong case", [](json& r) { r["steps"][1]["kind"] = "Artefact"; },
         "route.json:39:7: kind: unknown kind 'Artefact' (did you mean 'artefact'?)"},
        {"way to a misspelt step", [](json& r) { r["steps"][0]["right"] = "A2"; },
         "route.json:34:7: right: no step named 'A2' (did you mean 'A1'?)"},
        {"misspelt goal", [](json& r) { r["steps"][1]["goal"] = "Клюк"; },
         "route.json:42:7: goal: no goal named 'Клюк' (did you mean 'Ключ'?)"},
        {"missing picture", [](json& r) { r["steps"][2]["sign"] = "pictures/signs/sign_1.png"; },
         "route.json:48:7: sign: no picture 'pictures/signs/sign_1.png' in the quest folder (did you mean "
         "'pictures/signs/sign_01.png'?)"},
        {"two right cards", [](json& r) { r["steps"][0]["cards"][0]["right"] = true; },
         "route.json:23:7: cards: exactly one card must be \"right\": true (found 2)"},
        {"an unknown theme template", [](json& r) { r["intro"][0]["extra"] = "TapToStrat"; },
         "route.json:10:7: extra: the theme has no template 'TapToStrat' (did you mean 'TapToStart'?)"},
        {"no final step", [](json& r) { r["steps"][2]["kind"] = "waypoint"; },
         "route.json:17:3: steps: no step is of kind 'final': the quest would never end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json r = route;
        c.change(r);
        const std::string problems = problemsOf(r);
        // The problem, whole: a hint ends it, without the list of every name after it.
        EXPECT_NE((problems + "\n").find(std::string(c.problem) + "\n"), std::string::npos) << problems;
    }
    EXPECT_EQ(problemsOf(route), "built");
}

TEST_F(QuestBuilder, ABuiltQuestChecksCleanPlaysAndPointsFindingsAtTheRoute)
{
    writeRoute(route);
    zq::authoring::buildQuest(dir);
    const CommandResult clean = runCommand(zandor("check '" + dir.string() + "'"));
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_NE(clean.output.find("no problems"), std::string::npos) << clean.output;

    std::ofstream(dir / "play.zqs") << R"(wait 3 frames
expect scene Quest
wait 1
expect text "/MainCanvas/InfoScreens/panel_Start Quest Screen/Text" "Начало"
click "/MainCanvas/InfoScreens/panel_Start Quest Screen/NextButton"
wait 1.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
show sign_01
wait 4.5
expect text /MainCanvas/StartQuestPanel/Text "Вопрос?"
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
click /MainCanvas/AnswerQuestPanel/Paging/NextButton
click /MainCanvas/AnswerQuestPanel/Paging/NextButton
expect text /sign_01/Q1(Clone)/Answer2/Text "да"
click /MainCanvas/AnswerQuestPanel/Paging/SelectButton
hide sign_01
wait 2.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
show sign_03
click /MainCanvas/ContinueButton
wait 2.5
expect text /MainCanvas/StartQuestPanel/Text "Нашли!"
expect sound "goal_1"
click /MainCanvas/StartQuestPanel/CloseButton
hide sign_03
wait 2.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
show sign_10
wait 1.5
click /MainCanvas/ContinueButton
wait 1
click "/MainCanvas/InfoScreens/panel_End Quest/NextButton"
click /MainCanvas/LastPanel/CloseButton
expect quit
)";
    const CommandResult played =
        runCommand(zandor("run '" + dir.string() + "' --script '" + (dir / "play.zqs").string() + "'"));
    EXPECT_EQ(played.status, 0) << played.output;

    // A step no way reaches is the check's finding in the generated scenes; it is shown at the
    // step's line in the route, with the generated place after it.
    route["steps"][0]["right"] = "F";
    writeRoute(route);
    zq::authoring::buildQuest(dir);
    const CommandResult found = runCommand(zandor("check '" + dir.string() + "'"));
    EXPECT_NE(
        found.output.find(
            "route.json:37:5: warning: /A1: iQuestArtefact: no path from the first step reaches this step"),
        std::string::npos)
        << found.output;
    EXPECT_NE(found.output.find("(made as resources/A1.json:"), std::string::npos) << found.output;

    // Once the file is changed by hand its own lines are the truth: no route line is claimed.
    std::ofstream(dir / "resources/A1.json", std::ios::app) << "\n";
    const CommandResult edited = runCommand(zandor("check '" + dir.string() + "'"));
    EXPECT_NE(edited.output.find("resources/A1.json:4:5: warning: /A1: iQuestArtefact: no path from the first step "
                                 "reaches this step\n"),
              std::string::npos)
        << edited.output;
}

TEST_F(QuestBuilder, ARebuildKeepsHandChangesOrSaysItWillNot)
{
    writeRoute(route);
    zq::authoring::buildQuest(dir);
    // Without changes the rebuild writes nothing.
    auto again = zq::authoring::buildQuest(dir);
    EXPECT_TRUE(again.written.empty());

    // A hand change to a generated file is refused by name, and nothing is written.
    std::ofstream(dir / "resources/A1.json", std::ios::app) << " ";
    route["steps"][1]["message"] = "Новое";
    writeRoute(route);
    try {
        zq::authoring::buildQuest(dir);
        ADD_FAILURE() << "built over a hand change";
    } catch (const zq::authoring::HandChanged& e) {
        EXPECT_EQ(e.files(), std::vector<std::string>{"resources/A1.json"});
        EXPECT_NE(std::string(e.what()).find("--force"), std::string::npos);
    }
    // Forced, it is overwritten.
    auto forced = zq::authoring::buildQuest(dir, true);
    EXPECT_NE(std::find(forced.written.begin(), forced.written.end(), "resources/A1.json"),
              forced.written.end());

    // A step taken out of the route takes its template with it, unless changed by hand.
    route["steps"][0]["right"] = "F";
    route["steps"].erase(1);
    route["goals"] = json::array();
    writeRoute(route);
    auto removed = zq::authoring::buildQuest(dir);
    EXPECT_EQ(removed.removed, std::vector<std::string>{"resources/A1.json"});
    EXPECT_FALSE(fs::exists(dir / "resources/A1.json"));

    // The theme's own files are the organiser's to replace: copied once, never overwritten.
    std::ofstream(dir / "pictures/title.png", std::ios::trunc) << "mine";
    zq::authoring::buildQuest(dir);
    std::ifstream title(dir / "pictures/title.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(title), {}), "mine");
}

TEST_F(QuestBuilder, ANewQuestChecksCleanAndPlaysToTheEnd)
{
    const fs::path q = dir / "mine";
    const CommandResult made = runCommand(zandor("new '" + q.string() + "'"));
    ASSERT_EQ(made.status, 0) << made.output;
    const CommandResult checked = runCommand(zandor("check '" + q.string() + "'"));
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("no problems"), std::string::npos) << checked.output;
    EXPECT_EQ(checked.output.find("warning"), std::string::npos) << checked.output;
    const CommandResult played =
        runCommand(zandor("run '" + q.string() + "' --script '" + (q / "play.zqs").string() + "'"));
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("app: quit"), std::string::npos);
    // Its signs are its own, not the demo's.
    EXPECT_TRUE(fs::exists(q / "pictures/signs/sign_1.png"));
    EXPECT_FALSE(fs::exists(q / "pictures/signs/sign_01.png"));
    // Not over a quest that is there.
    EXPECT_EQ(runCommand(zandor("new '" + q.string() + "'")).status, 2);
}

} // namespace

namespace {

// The bundled demo is made from its route file: building it again changes nothing, so its scenes
// and templates are what demo/route.json says and no hand change sits in them.
TEST(DemoRoute, TheDemoIsWhatItsRouteBuilds)
{
    const fs::path copy = fs::temp_directory_path() / ("zq-demo-route-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::copy(fs::path(ZQ_SOURCE_DIR) / "demo", copy, fs::copy_options::recursive);
    const zq::authoring::BuildReport r = zq::authoring::buildQuest(copy);
    EXPECT_TRUE(r.written.empty()) << r.written.front();
    EXPECT_TRUE(r.removed.empty());
    EXPECT_TRUE(r.copied.empty());
    EXPECT_TRUE(zq::authoring::builtFromRoute(copy));
    fs::remove_all(copy);
}

} // namespace
