// The game's content check: the demo quest is clean, and each kind of content that would stall or
// end the quest at run time, made by one change to a copy of the demo, is reported with its file,
// line, object path and field, as an error or a warning.

#include "game/QuestContentCheck.h"

#include "platform/host/PlatformTypes.h"
#include "platform/scene/Engine.h"
#include "platform/core/List.h"
#include "platform/scene/Registry.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/scene/TemplateRef.h"
#include "game/GameTypes.h"
#include "quest/iQuest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// A step kind that the check knows nothing of: it leads on through a list of template references.
class ForkStep : public Zandor::iQuest
{
public:
    // Entries may be null; the fork test below has one ahead of its real exit.
    zq::List<zq::TemplateRef<Zandor::iQuest>> exits;
    // Registers the list under the name that the JSON uses, which is how a file's "exits" reaches
    // the member.
    static void describe(zq::TypeInfo<ForkStep>& t) { t.field("exits", &ForkStep::exits); }
};

// Each test works on its own copy of the demo in the temporary directory. The helpers change the
// files there, and check() then reads them from disk, so a test can edit and check several times
// over.
class QuestContentCheck : public ::testing::Test
{
public:
    QuestContentCheck()
    {
        engine.log().setSink(nullptr);
        zq::registerPlatformTypes(engine.registry());
        registerGameTypes(engine.registry());
        // Registered with iQuest as its base, so that a reference to a step accepts a template
        // carrying a ForkStep.
        engine.registry().component<ForkStep, Zandor::iQuest>("ForkStep");
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's files.
        dir = fs::temp_directory_path() / ("zq-check-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run that ended early would otherwise mix its files into
        // the fresh copy.
        fs::remove_all(dir);
        fs::copy(fs::path(ZQ_SOURCE_DIR) / "demo", dir, fs::copy_options::recursive);
    }
    ~QuestContentCheck() override { fs::remove_all(dir); }

    // Runs the general check with the game's own rules added to it. The result holds errors and
    // warnings in one list, told apart by ContentProblem::warning.
    std::vector<zq::ContentProblem> check()
    {
        return zq::checkQuest(dir, engine, {&Zandor::checkQuestContent});
    }

    // The ordered JSON type keeps members in the order of the file. With a sorted type, writing a
    // document back would move members and so change the lines that problems are reported at.
    json read(const std::string& file) const
    {
        std::ifstream in(dir / file);
        return json::parse(in);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a following check() opens the file.
    void write(const std::string& file, const json& doc) const { std::ofstream(dir / file) << doc.dump(2); }
    // Reads the whole file, lets the change work on the document and writes it all back, so the
    // layout becomes that of write() even for a change to a single field.
    void edit(const std::string& file, const std::function<void(json&)>& change) const
    {
        json doc = read(file);
        change(doc);
        write(file, doc);
    }
    // The fields of the component of that type on an object (a template's root when path is empty).
    static json& fields(json& doc, const std::string& type, const std::string& object = "")
    {
        // Starts at the document itself, which is the root object in a template file. A scene has
        // no root object, so for a scene the path must name one from its "objects".
        json* o = &doc;
        if (!object.empty()) {
            std::stringstream parts(object);
            std::string part;
            json* list = &doc["objects"];
            // Goes down one name at a time: "MainCanvas/GoalsStrip" looks for MainCanvas among the
            // scene's objects, then for GoalsStrip among the children of MainCanvas.
            while (std::getline(parts, part, '/')) {
                json* found = nullptr;
                for (json& x : *list)
                    if (x["name"] == part)
                        found = &x;
                EXPECT_TRUE(found) << part;
                o = found;
                list = &(*o)["children"];
            }
        }
        // The first component of the type is taken. The result is a reference into doc, so an
        // assignment through it changes the document that edit() then writes.
        for (json& c : (*o)["components"])
            if (c["type"] == type)
                return c["fields"];
        // The test is marked as failed here; returning the document gives the caller a valid
        // reference to go on with.
        ADD_FAILURE() << "no " << type;
        return doc;
    }

    zq::Engine engine;
    fs::path dir;
};

// One problem to a line, for the failure messages; the fork test also searches this text.
std::string all(const std::vector<zq::ContentProblem>& ps)
{
    std::string s;
    for (const auto& p : ps)
        s += p.str() + "\n";
    return s;
}

TEST_F(QuestContentCheck, TheDemoIsClean)
{
    // The list must be empty, so a mere warning about the demo fails this test too. The tests
    // below rely on it: what they find comes from their own change.
    const auto problems = check();
    EXPECT_TRUE(problems.empty()) << all(problems);
}

struct Case
{
    const char* name;
    // Gets the fixture, so that a case can edit several files or write new ones.
    std::function<void(QuestContentCheck&)> change;
    // The one problem expected (or the first of several): where and what, and its kind.
    const char* where; // "file:line: /Path: Type.field" (line as the demo's files are written back)
    // Looked for as a part of the problem's message, so a case may give just the beginning or the
    // telling words.
    const char* message;
    // True for a warning, false for an error; the kind must match as well as the text.
    bool warning;
};

const char* scene = "scenes/Quest.json";

// Takes the Button off the typed-answer step's send button (Q4_Bell: Answer/SendButton).
void dropSendButton(json& bell)
{
    // The button is reached by position, the third child of the first child. The check of its name
    // makes a reordered demo fail here and not with a puzzling report later.
    json& button = bell["children"][0]["children"][2];
    EXPECT_EQ(button["name"], "SendButton");
    // The components are collected into a new array, since erasing from the old one would upset
    // the loop that walks it.
    json kept = json::array();
    for (json& c : button["components"])
        if (c["type"] != "Button")
            kept.push_back(c);
    button["components"] = kept;
}

// Each row makes one change and names the problem it must cause. Further problems that follow from
// the same change are allowed; the exact list is the matter of the test at the end of the file.
TEST_F(QuestContentCheck, ContentThatWouldStallTheQuestIsReported)
{
    // The edited files are written back two spaces to a level, one member a line: the lines
    // below count in that layout.
    const Case cases[] = {
        {"right answer outside the cards",
         [](QuestContentCheck& t) {
             // The step has five cards, so the valid indices are 0 to 4 and 7 is an error.
             t.edit("resources/Q1_Fountain.json",
                    [](json& d) { fields(d, "iQuestTask")["rightAnswerIndex"] = 7; });
         },
         "/Q1_Fountain: iQuestTask.rightAnswerIndex",
         "7 is outside the card list (0 to 4): making the cards fails", false},
        {"right answer on the lead card",
         [](QuestContentCheck& t) {
             // Index 0 is inside the list, so the cards can be made; the answer just cannot be
             // chosen, hence a warning and not an error.
             t.edit("resources/Q1_Fountain.json",
                    [](json& d) { fields(d, "iQuestTask")["rightAnswerIndex"] = 0; });
         },
         "/Q1_Fountain: iQuestTask.rightAnswerIndex", "0 is the lead card, which can never be chosen", true},
        {"no cards",
         [](QuestContentCheck& t) {
             t.edit("resources/Q2_Tram.json",
                    [](json& d) { fields(d, "iQuestTask")["AnswerList"] = json::array(); });
         },
         "/Q2_Tram: iQuestTask.AnswerList", "no answer cards", false},
        {"a single card",
         [](QuestContentCheck& t) {
             t.edit("resources/Q2_Tram.json", [](json& d) {
                 json& list = fields(d, "iQuestTask")["AnswerList"];
                 // The index is set to 0 as well, so that it stays inside the shortened list and
                 // the card count is the fault to be found.
                 list = json::array({list[0]});
                 fields(d, "iQuestTask")["rightAnswerIndex"] = 0;
             });
         },
         "/Q2_Tram: iQuestTask.AnswerList", "a single card, the lead card", false},
        {"a card without template",
         [](QuestContentCheck& t) {
             // The index of the card changed here comes back in the reported path, as
             // AnswerList[2].
             t.edit("resources/Q3_Clock.json",
                    [](json& d) { fields(d, "iQuestTask")["AnswerList"][2]["basePref"] = nullptr; });
         },
         "/Q3_Clock: iQuestTask.AnswerList[2].basePref", "none set, but the card is made from it", false},
        {"a card template that is no card",
         [](QuestContentCheck& t) {
             t.edit("resources/Q3_Clock.json", [](json& d) {
                 // ReadyBadge is a template that exists, so the reference itself resolves; what
                 // must be noticed is the missing component on it.
                 fields(d, "iQuestTask")["AnswerList"][1]["basePref"] = {{"template", "ReadyBadge"}};
             });
         },
         "/Q3_Clock: iQuestTask.AnswerList[1].basePref", "'ReadyBadge' carries no AnswerItem", false},
        {"no recognition picture",
         [](QuestContentCheck& t) {
             t.edit("resources/A1_Tower.json",
                    [](json& d) { fields(d, "iQuestArtefact")["recognitionImage"] = nullptr; });
         },
         "/A1_Tower: iQuestArtefact.recognitionImage", "none set, but the step's sign is made from it",
         false},
        {"no select button",
         [](QuestContentCheck& t) {
             t.edit(scene,
                    [](json& d) { fields(d, "AnswerController", "GameFlow")["SelectButton"] = nullptr; });
         },
         "/GameFlow: AnswerController.SelectButton", "none set", false},
        {"no answer panel",
         [](QuestContentCheck& t) {
             t.edit(scene, [](json& d) {
                 fields(d, "GameflowController", "GameFlow")["answerQuestPanel"] = nullptr;
             });
         },
         "/GameFlow: GameflowController.answerQuestPanel",
         "none set, but question steps show the answer panel", false},
        {"no first step",
         [](QuestContentCheck& t) {
             t.edit(scene,
                    [](json& d) { fields(d, "ImageTargetManager", "GameFlow")["startTarget"] = nullptr; });
         },
         "/GameFlow: ImageTargetManager.startTarget", "none set: the introduction's end has no first step",
         false},
        {"a next screen that names none",
         [](QuestContentCheck& t) {
             t.edit(scene, [](json& d) {
                 // The second screen is changed, so the problem must carry index 1 of the list.
                 fields(d, "InfoPanelsController", "GameFlow")["introScreens"][1]["nextScreenName"] =
                     "Time and goals";
             });
         },
         "/GameFlow: InfoPanelsController.introScreens[1].nextScreenName",
         "\"Time and goals\" names no screen of this list", false},
        {"no closing screens",
         [](QuestContentCheck& t) {
             t.edit(scene, [](json& d) {
                 fields(d, "InfoPanelsController", "GameFlow")["outroScreens"] = json::array();
             });
         },
         "/GameFlow: InfoPanelsController.outroScreens", "an empty list", false},
        {"an info panel without its background image",
         [](QuestContentCheck& t) {
             t.edit(scene, [](json& d) {
                 // The result is not used: the call fails the test if the panel has no Image to
                 // begin with, in which case the removal below would change nothing.
                 fields(d, "Image", "MainCanvas/InfoScreens/StartPanel"); // it is there to take away
                 for (json& o : d["objects"])
                     if (o["name"] == "MainCanvas")
                         for (json& c : o["children"])
                             if (c["name"] == "InfoScreens")
                                 for (json& p : c["children"])
                                     if (p["name"] == "StartPanel") {
                                         // The panel loses its Image but stays in the scene, so
                                         // the reference to it remains set. The problem is
                                         // therefore expected at the field that names the panel.
                                         json kept = json::array();
                                         for (json& comp : p["components"])
                                             if (comp["type"] != "Image")
                                                 kept.push_back(comp);
                                         p["components"] = kept;
                                     }
             });
         },
         "/GameFlow: InfoPanelsController.startPanel", "needs an image of its own", false},
        {"no introduction screens",
         [](QuestContentCheck& t) {
             t.edit(scene, [](json& d) {
                 fields(d, "InfoPanelsController", "GameFlow")["introScreens"] = json::array();
             });
         },
         "/GameFlow: InfoPanelsController.introScreens", "an empty list", false},
        {"a goal outside the strip",
         [](QuestContentCheck& t) {
             // The strip has three goals, 0 to 2, so 3 is the first index past its end.
             t.edit("resources/A2_Bridge.json", [](json& d) { fields(d, "GoalsActor")["goalIndex"] = 3; });
         },
         "/A2_Bridge: GoalsActor.goalIndex", "3 is outside the goals strip (3 goals)", false},
        {"a goal no artefact marks",
         [](QuestContentCheck& t) {
             // The bridge moves from goal 1 to goal 0. Its index is valid, but goal 1 now has no
             // artefact, so the warning belongs to the strip's entry and not to the bridge.
             t.edit("resources/A2_Bridge.json", [](json& d) { fields(d, "GoalsActor")["goalIndex"] = 0; });
         },
         "/MainCanvas/GoalsStrip: GoalsController.goalsUIs[1]",
         "no artefact on the quest's route marks goal 1", true},
        {"a negative total time",
         [](QuestContentCheck& t) {
             // An error, unlike the negative limit of a single step further down, which just means
             // no limit and gives a warning.
             t.edit(scene,
                    [](json& d) { fields(d, "GameflowController", "GameFlow")["TotalQuestTime"] = -5; });
         },
         "/GameFlow: GameflowController.TotalQuestTime", "a negative total time ends the quest", false},
        {"a total time past the seconds' range",
         [](QuestContentCheck& t) {
             t.edit(scene, [](json& d) {
                 // The limit is that of a signed 32-bit count of seconds: 35791394 minutes are
                 // 2147483640 seconds, just under 2147483647, while 40000000 minutes would be
                 // 2400000000.
                 fields(d, "GameflowController", "GameFlow")["TotalQuestTime"] = 40000000;
             });
         },
         "/GameFlow: GameflowController.TotalQuestTime",
         "40000000 minutes is more than the countdown can count in seconds (at most 35791394)", true},
        {"a negative step limit",
         [](QuestContentCheck& t) {
             t.edit("resources/Q2_Tram.json", [](json& d) { fields(d, "iQuestTask")["timer"] = -2; });
         },
         "/Q2_Tram: iQuestTask.timer", "a negative time limit means no limit", true},
        {"a step that no path reaches",
         [](QuestContentCheck& t) {
             t.edit("resources/Q1_Fountain.json", [](json& d) {
                 fields(d, "iQuestTask")["wrongWayQuest"] = {{"template", "Q1_Fountain"}};
             });
         },
         "resources/W1_Embankment.json:4:5: warning: /W1_Embankment: iQuestArtefact",
         "no path from the first step reaches this step", true},
        {"a waypoint without way",
         [](QuestContentCheck& t) {
             t.edit("resources/W2_Courtyard.json",
                    [](json& d) { fields(d, "iQuestArtefact")["WayQuest"] = nullptr; });
         },
         "/W2_Courtyard: iQuestArtefact.WayQuest", "none set, but a waypoint (noArtefact) must lead on",
         false},
        {"a loop that never reaches the final artefact",
         [](QuestContentCheck& t) {
             // The step leads to itself: it can be reached and has a way onward, yet the quest
             // could never end from there.
             t.edit("resources/W1_Embankment.json", [](json& d) {
                 fields(d, "iQuestArtefact")["WayQuest"] = {{"template", "W1_Embankment"}};
             });
         },
         "/W1_Embankment: iQuestArtefact", "no route from this step reaches the final artefact", false},
        {"no final artefact on the route",
         [](QuestContentCheck& t) {
             // The last stretch is turned back to Q3_Clock, so the final artefact is cut off from
             // the whole route. The error is therefore expected at the first step, not at the one
             // edited.
             t.edit("resources/A3_Museum.json", [](json& d) {
                 fields(d, "iQuestArtefact")["WayQuest"] = {{"template", "Q3_Clock"}};
             });
         },
         "/Q1_Fountain: iQuestTask", "no route from the first step reaches a final artefact", false},
        {"a step without a way onward",
         [](QuestContentCheck& t) {
             // A bare step with nothing but its picture, so that the missing way is what is wrong
             // with it. W3_Park is then pointed at it to put it on the route.
             t.write("resources/Dead.json", json::parse(R"({"name": "Dead", "components": [{"type": "iQuest",
                 "fields": {"recognitionImage": "pictures/signs/sign_08.png"}}]})"));
             t.edit("resources/W3_Park.json", [](json& d) {
                 fields(d, "iQuestArtefact")["WayQuest"] = {{"template", "Dead"}};
             });
         },
         "/Dead: iQuest", "no way onward (no template reference to a step) and not the final artefact",
         false},
        {"a puzzle board without its tile",
         [](QuestContentCheck& t) {
             t.edit("resources/PuzzleBoard.json", [](json& d) { fields(d, "ST_PuzzleDisplay")["Tile"] = nullptr; });
         },
         "/PuzzleBoard: ST_PuzzleDisplay.Tile", "none set, but every tile of the board is made from it", false},
        {"a puzzle tile that is no tile",
         [](QuestContentCheck& t) {
             // The reference is set and resolves, unlike in the row before; the fault is that the
             // template carries no tile component.
             t.edit("resources/PuzzleBoard.json",
                    [](json& d) { fields(d, "ST_PuzzleDisplay")["Tile"] = {{"template", "ReadyBadge"}}; });
         },
         "/PuzzleBoard: ST_PuzzleDisplay.Tile", "'ReadyBadge' carries no ST_PuzzleTile", false},
        {"a send button without its button",
         [](QuestContentCheck& t) { t.edit("resources/Q4_Bell.json", [](json& d) { dropSendButton(d); }); },
         "/Q4_Bell/Answer/SendButton", "\"SendButton\" has no Button: it shows, but nothing can press it", false},
        {"a typed answer that nothing sends",
         [](QuestContentCheck& t) {
             // The answer can be sent by the button or by the input field's onSubmit, so both must
             // go before this error is due. Taking the button alone is the row above.
             t.edit("resources/Q4_Bell.json", [](json& d) {
                 dropSendButton(d);
                 for (json& c : d["children"][0]["children"][1]["components"])
                     if (c["type"] == "InputField")
                         c["fields"].erase("onSubmit");
             });
         },
         "/Q4_Bell/Answer: InputDataQuest", "the typed answer can never be sent", false},
        {"a quest manager with no steps",
         [](QuestContentCheck& t) {
             t.edit(scene, [](json& d) {
                 // The component is added to GameFlow for this row, with a list that is present
                 // but empty.
                 for (json& o : d["objects"])
                     if (o["name"] == "GameFlow")
                         o["components"].push_back({{"type", "QuestManager"}, {"fields", {{"questsPrefs", json::array()}}}});
             });
         },
         "/GameFlow: QuestManager.questsPrefs", "an empty list: the quest starts from its first entry", false},
        {"goals reached written in the scene",
         [](QuestContentCheck& t) {
             // A warning, since the quest still runs: what is written here is lost when the list
             // is emptied at the start.
             t.edit(scene, [](json& d) {
                 fields(d, "GoalsController", "MainCanvas/GoalsStrip")["completeGoals"] = json::array({0, 2});
             });
         },
         "/MainCanvas/GoalsStrip: GoalsController.completeGoals", "the list starts empty at every start", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory is made anew for every row, so the edits of one never reach the next.
        fs::remove_all(dir);
        fs::copy(fs::path(ZQ_SOURCE_DIR) / "demo", dir, fs::copy_options::recursive);
        c.change(*this);
        const auto problems = check();
        // Points into problems, which lives to the end of this turn of the loop.
        const zq::ContentProblem* hit = nullptr;
        // Place and message must both fit the same problem; a match of each in two different
        // problems does not count.
        for (const auto& p : problems)
            if (p.str().find(c.where) != std::string::npos && p.message.find(c.message) != std::string::npos)
                hit = &p;
        // A missing problem ends the test at this row and prints what was found instead, while the
        // checks after it let the remaining rows run.
        ASSERT_TRUE(hit) << "expected " << c.where << ": " << c.message << "\nfound:\n" << all(problems);
        EXPECT_EQ(hit->warning, c.warning) << hit->str();
        // Every expected problem must also say where it is, with a line counted from 1 and a file,
        // even in rows whose text leaves these out.
        EXPECT_GT(hit->pos.line, 0) << hit->str();
        EXPECT_FALSE(hit->pos.file.empty()) << hit->str();
    }
}

TEST_F(QuestContentCheck, AnyTemplateReferenceToAStepIsAWayOnwardWhateverItsKind)
{
    // The fork leads on through a list field the check has no rule for, to the final artefact.
    write("resources/Fork.json", json::parse(R"({"name": "Fork", "components": [{"type": "ForkStep",
        "fields": {"recognitionImage": "pictures/signs/sign_08.png",
                   "exits": [null, {"template": "F_TownHall"}]}}]})"));
    // The route now runs from W3_Park to Fork and on to F_TownHall.
    edit("resources/W3_Park.json", [](json& d) {
        fields(d, "iQuestArtefact")["WayQuest"] = {{"template", "Fork"}};
    });
    auto problems = check();
    // No problem at all may come: the null exit is passed over, and the second entry counts as the
    // way onward.
    EXPECT_TRUE(problems.empty()) << all(problems);

    // With no exit it is a dead end, and the step before it can no longer finish the quest.
    edit("resources/Fork.json", [](json& d) { fields(d, "ForkStep")["exits"] = json::array(); });
    // The same directory is checked again, with W3_Park still leading to the fork.
    problems = check();
    EXPECT_NE(all(problems).find("/Fork: ForkStep: no way onward"), std::string::npos) << all(problems);
    // The dead end shows at the step before it too, because its one way now goes there.
    EXPECT_NE(
        all(problems).find("/W3_Park: iQuestArtefact: no route from this step reaches the final artefact"),
        std::string::npos)
        << all(problems);
}

} // namespace

// A fault is reported once, where it is, and what only follows from it is left out: a file that
// does not read is not reported again by each load that names it, and the references into it do
// not come back as unset ways; misspelt names get the nearest known one.
TEST_F(QuestContentCheck, AFaultIsReportedOnceWithoutItsKnockOns)
{
    struct Fault
    {
        const char* name;
        const char* file;
        // The first place in the file that holds this text is replaced by the next member.
        const char* from;
        const char* to;
        // Compared whole, in order and wording, so one report too many fails as surely as one too
        // few.
        std::vector<std::string> expected; // every problem, as printed
    };
    const Fault faults[] = {
        {"a missing comma in a step",
         "resources/Q1_Fountain.json",
         "\"name\": \"Q1_Fountain\",",
         "\"name\": \"Q1_Fountain\"",
         {"resources/Q1_Fountain.json:3:3: expected ',' or '}' after object member, found '\"'"}},
        {"a missing comma in the quest scene",
         "scenes/Quest.json",
         "\"name\": \"GameFlow\",",
         "\"name\": \"GameFlow\"",
         {"scenes/Quest.json:5:7: expected ',' or '}' after object member, found '\"'",
          "scenes/Quest.json: warning: the quest's route and panels are checked once this scene reads"}},
        {"a misspelt template",
         "resources/Q3_Clock.json",
         "\"template\": \"CardMagnifier\"",
         "\"template\": \"CardMagnifer\"",
         {"resources/Q3_Clock.json:35:27: /Q3_Clock: iQuestTask.AnswerList[2].additionalPref: no template "
          "'CardMagnifer' (did you mean 'CardMagnifier'?)"}},
        {"a misspelt component type",
         "resources/A1_Tower.json",
         "\"type\": \"GoalsActor\"",
         "\"type\": \"GoalActor\"",
         {"resources/A1_Tower.json:16:15: /A1_Tower: unknown component type 'GoalActor' (did you mean 'GoalsActor'?)",
          "scenes/Quest.json:130:29: warning: /MainCanvas/GoalsStrip: GoalsController.goalsUIs[0]: no artefact on "
          "the quest's route marks goal 0"}},
    };
    // An untouched copy beside the working directory, from which each fault starts afresh.
    const fs::path pristine = dir.string() + "-pristine";
    fs::remove_all(pristine);
    fs::copy(dir, pristine, fs::copy_options::recursive);
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        fs::remove_all(dir);
        fs::copy(pristine, dir, fs::copy_options::recursive);
        // Read as plain text: a JSON document could not be written back with a comma missing, and
        // its layout would move the expected lines.
        std::ifstream in(dir / f.file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find(f.from);
        // If the demo's wording changes, the test stops here and does not go on to check a file
        // without its fault.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(f.from).size(), f.to);
        std::ofstream(dir / f.file, std::ios::trunc) << text;
        std::vector<std::string> printed;
        for (const auto& p : check())
            printed.push_back(p.str());
        // The whole list is compared, which is what shows that no knock-on problem has been added.
        EXPECT_EQ(printed, f.expected);
    }
    // The fixture's destructor removes its own directory alone, so this copy has to be removed
    // here.
    fs::remove_all(pristine);
}
