// The zandor executable end to end: exit statuses, the printed lines, and repeatable transcripts.

#include "helpers/RunCommand.h"
#include "platform/services/PreferencesStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Starts the built executable through the shell with its run, check, content and play commands and
// compares exit status and printed text. The fixture gives each test its own folder, and its
// zandor helper turns a script text into a file there before starting the program. The statuses
// form a contract that calling scripts can build on: 0 when everything holds, 1 for an unmet
// expectation or problems found, 2 for a script, command line or quest that cannot be used, and 3
// when no window can be opened.
struct Result
{
    int status;
    std::string output; // stdout and stderr together
};

class ZandorExe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests apart that run at the same time in
        // separate processes.
        dir_ = std::filesystem::temp_directory_path() /
               ("zq-exe-" + std::to_string(getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids come round again, so a folder left by an interrupted earlier run may bear
        // this name; its files must not leak into the test.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs `zandor ARGS` on the hello sample with the script text given, if any.
    Result zandor(const std::string& args, const std::string& script = "")
    {
        // args goes to the shell as it stands. Callers therefore quote their paths themselves and
        // can add a redirection, as the standard input test does.
        std::string cmd = std::string("'") + ZQ_ZANDOR_EXE + "' " + args;
        // An empty text adds no --script option at all, and the executable then takes its commands
        // from standard input.
        if (!script.empty()) {
            std::ofstream(dir_ / "s.zqs") << script;
            cmd += " --script '" + (dir_ / "s.zqs").string() + "'";
        }
        const CommandResult c = runCommand(cmd);
        return {c.status, c.output};
    }
    // Gives just the start of a command line, so that tests can append options such as --seed or
    // --data-dir.
    std::string hello() const { return std::string("run '") + ZQ_SOURCE_DIR + "/samples/hello'"; }

    std::filesystem::path dir_;
};

TEST_F(ZandorExe, ScriptThatHoldsExitsZero)
{
    Result r = zandor(hello(), "expect hidden /Canvas/Door\nclick /Canvas/OpenButton\nexpect active /Canvas/Door\n");
    EXPECT_EQ(r.status, 0) << r.output;
    // The stamp is script time, not clock time, which is why it can be matched literally. A change
    // in how long a click takes in that time would alter it.
    EXPECT_NE(r.output.find("[    0.067] msg   The door swings open.\n"), std::string::npos) << r.output;
}

TEST_F(ZandorExe, FailedExpectationExitsOneAndNamesTheLine)
{
    Result r = zandor(hello(), "# checks\nwait 1\nexpect active /Canvas/Door\nwait 1\n");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("s.zqs:3: /Canvas/Door is hidden, expected active\n"), std::string::npos) << r.output;
}

TEST_F(ZandorExe, ScriptAndContentErrorsExitTwo)
{
    // A step that cannot be carried out counts as a script error with status 2, unlike an
    // expectation that is carried out and not met, which gives 1.
    Result bad = zandor(hello(), "wait 1\nclick /Canvas/Door\n");
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("s.zqs:2: "), std::string::npos) << bad.output;

    std::filesystem::create_directories(dir_ / "q");
    std::ofstream(dir_ / "q/quest.json") << "{\"name\": \"Q\", \"id\": \"q\", \"scenes\": [\"Main.json\"]}";
    // The JSON itself is well formed and only the component type is unknown. The file is a single
    // line, hence the position Main.json:1 expected below.
    std::ofstream(dir_ / "q/Main.json") << "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}";
    Result content = zandor("run '" + (dir_ / "q").string() + "'");
    EXPECT_EQ(content.status, 2) << content.output;
    EXPECT_NE(content.output.find("Main.json:1:"), std::string::npos) << content.output;

    // Leaving out the quest folder is a command line error and shares status 2 with the content
    // errors.
    EXPECT_EQ(zandor("run").status, 2);

    // A scene loaded later (the loading screen hands over to it) that cannot be loaded ends the
    // run there with the content status, whatever the script still had to do.
    std::ofstream(dir_ / "q/quest.json") << "{\"name\": \"Q\", \"id\": \"q\", \"scenes\": [\"First.json\", \"Main.json\"]}";
    // The panel, bar and text named by the LoadManager all exist here, so this first scene loads
    // without complaint and the fault stays in Main.json, still the file with the unknown type
    // from above.
    std::ofstream(dir_ / "q/First.json") << R"({"objects": [
        {"name": "L", "components": [{"type": "LoadManager", "fields":
            {"loadingPanel": "/C/P", "loadingBar": "/C/P/B", "loadingText": "/C/P/T"}}]},
        {"name": "C", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "P", "components": [{"type": "RectTransform"}], "children": [
                {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
                {"name": "T", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})";
    Result later = zandor("run '" + (dir_ / "q").string() + "'", "wait 2\nwait 2\n");
    EXPECT_EQ(later.status, 2) << later.output;
    EXPECT_NE(later.output.find("Main.json:1:"), std::string::npos) << later.output;
}

TEST_F(ZandorExe, WithoutAScriptCommandsComeFromStandardInput)
{
    // Standard input here is a file, not a terminal: it is played as a script.
    std::ofstream(dir_ / "in.zqs") << "look\nclick /Canvas/OpenButton\nexpect active /Canvas/OpenButton\n";
    // The shell handles the redirection inside args, and no script text is passed, so standard
    // input is the sole source of commands. Errors then carry the name stdin in place of a file
    // name.
    Result r = zandor(hello() + " < '" + (dir_ / "in.zqs").string() + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("Button \"Open the door\": click /Canvas/OpenButton\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("stdin:3: /Canvas/OpenButton is hidden, expected active\n"), std::string::npos)
        << r.output;
}

TEST_F(ZandorExe, SameSeedSameTranscript)
{
    const std::string script = "wait 1\nclick /Canvas/OpenButton\nwait 0.5\ndump /Canvas\n";
    Result a = zandor(hello() + " --seed 3", script);
    // The second run adds --fps 30, so equal transcripts show that this option, too, has no
    // influence on what is printed or on its time stamps.
    Result b = zandor(hello() + " --seed 3 --fps 30", script);
    EXPECT_EQ(a.status, 0) << a.output;
    // Without this check, two transcripts that both lacked the dump would still count as equal.
    EXPECT_NE(a.output.find("dump  /Canvas"), std::string::npos);
    EXPECT_EQ(a.output, b.output);
}

TEST_F(ZandorExe, ContentFilesThatAreNotRegularFilesAreErrorsNotHangs)
{
    // A FIFO with no writer blocks whoever opens it for reading; the commands must refuse it.
    struct Case
    {
        const char* fifo; // the content file made a FIFO
        const char* command;
    };
    // Nothing in the scene uses Step.json, so it is paired only with check, which reads the
    // resources folder as well.
    const Case cases[] = {
        {"quest.json", "check"},          {"quest.json", "run"}, {"Main.json", "check"}, {"Main.json", "run"},
        {"resources/Step.json", "check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " with " + c.fifo + " a FIFO");
        const auto q = dir_ / "q";
        // The previous round left a FIFO in this folder. Opening it for writing would block the
        // test itself, as no reader is there, so the folder is built anew each time.
        std::filesystem::remove_all(q);
        std::filesystem::create_directories(q / "resources");
        std::ofstream(q / "quest.json") << R"({"name": "Q", "id": "q", "scenes": ["Main.json"]})";
        std::ofstream(q / "Main.json") << R"({"objects": [{"name": "A"}]})";
        std::ofstream(q / "resources/Step.json") << R"({"name": "Step"})";
        // mkfifo fails when the path already exists, so the regular file has to go first.
        std::filesystem::remove(q / c.fifo);
        ASSERT_EQ(::mkfifo((q / c.fifo).c_str(), 0600), 0);
        // The time limit only keeps a failure from hanging the suite.
        const CommandResult r = runCommand("timeout 20 '" + std::string(ZQ_ZANDOR_EXE) + "' " + c.command +
                                           " '" + q.string() + "' < /dev/null");
        // 124 is the status that timeout returns when it had to stop the command, which tells a
        // hang apart from the refusal that is wanted.
        EXPECT_NE(r.status, 124) << "timed out: " << r.output;
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.fifo), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << r.output;
    }
}

TEST_F(ZandorExe, ASecondCopyOnTheSameDataFolderSaysTheQuestIsOpenAndLosesNothing)
{
    // The store opened below uses hello.prefs in this folder. It has to be the same file the
    // executable opens for the hello quest, or the two would never meet on one lock.
    const auto data = dir_ / "data";
    {
        // Another copy of the game, playing on this data folder.
        zq::PreferencesStore open(data / "hello.prefs", {}, zq::PreferencesStore::Lock::Exclusive);
        // Saved before the other copy starts, so the value is on disk for the last run. The store
        // lives until the end of this block, and the last run needs it gone.
        open.setString("kept", "yes");
        open.save();
        Result r = zandor(hello() + " --data-dir '" + data.string() + "'", "wait 1\n");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("the quest is already open in another copy of the game"), std::string::npos)
            << r.output;
        EXPECT_EQ(open.getString("kept"), "yes");
    }
    // Once that copy has ended (the OS drops its lock), the quest opens with what it saved.
    Result r = zandor(hello() + " --data-dir '" + data.string() + "'", "expect pref kept \"yes\"\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

} // namespace

TEST_F(ZandorExe, PlayWithoutADisplayExitsThreeAndABadQuestTwo)
{
    // No display to open a window on: status 3, which play.sh takes as "play in the terminal".
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=/nonexistent ";
    // Besides the two display variables, the runtime folder is pointed at a path that does not
    // exist, because a Wayland client without WAYLAND_DISPLAY would still try a default socket
    // there.
    CommandResult none = runCommand(env + "'" + ZQ_ZANDOR_EXE + "' play '" + ZQ_SOURCE_DIR +
                                    "/samples/hello' --data-dir '" + dir_.string() + "'");
    EXPECT_EQ(none.status, 3) << none.output;
    EXPECT_NE(none.output.find("cannot open a window: no display"), std::string::npos) << none.output;

    // There is no display here either, yet status 2 is expected: a quest that cannot be loaded is
    // reported ahead of the missing display.
    CommandResult bad = runCommand(env + "'" + ZQ_ZANDOR_EXE + "' play '" + (dir_ / "nothing").string() + "'");
    EXPECT_EQ(bad.status, 2) << bad.output;
}

TEST_F(ZandorExe, TheLayoutCheckFindsWhatAPlayerCouldNotReadOrPress)
{
    // One screen with a fault of each kind; a clean one beside it passes.
    std::filesystem::create_directories(dir_ / "q");
    std::ofstream(dir_ / "q/quest.json")
        << R"({"name": "Q", "id": "q", "scenes": ["Main.json"], "screenWidth": 1080, "screenHeight": 1920})";
    // Both arguments are pasted in as JSON arrays, position first and size second. The anchors are
    // left at their defaults except for the label, which writes its own transform to fill its
    // button.
    auto rt = [](const char* pos, const char* size) {
        return std::string(R"({"type": "RectTransform", "fields": {"anchoredPosition": )") + pos +
               R"(, "sizeDelta": )" + size + "}}";
    };
    // The text goes into the JSON without escaping, so it must hold no quotes or backslashes.
    auto text = [](const char* t, int size, const char* color) {
        return std::string(R"({"type": "Text", "fields": {"text": ")") + t + R"(", "fontSize": )" +
               std::to_string(size) + R"(, "alignment": "MiddleCenter", "color": )" + color + "}}";
    };
    const std::string white = "[1, 1, 1, 1]", grey = "[0.5, 0.5, 0.5, 1]";
    // Small spans x from -340 to -260 and Other from -300 to -100, so they overlap by 40 pixels.
    // Veil covers y from 400 to 600 and comes last among the children, so it is drawn over Tiny,
    // which spans 450 to 550. Moving or resizing one of these objects changes the set of faults
    // expected below.
    std::ofstream(dir_ / "q/Main.json")
        << R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Back", "components": [)" + rt("[0, 0]", "[1080, 1920]") + R"(, {"type": "Image", "fields": {"color": [0.45, 0.45, 0.45, 1]}}]},
            {"name": "Long", "components": [)" + rt("[0, 700]", "[300, 60]") + ", " + text("A sentence far too long for its box", 40, white.c_str()) + R"(]},
            {"name": "Tiny", "components": [)" + rt("[0, 500]", "[800, 100]") + ", " + text("Small", 20, white.c_str()) + R"(]},
            {"name": "Grey", "components": [)" + rt("[0, 300]", "[800, 100]") + ", " + text("Grey on grey", 40, grey.c_str()) + R"(]},
            {"name": "Small", "components": [)" + rt("[-300, -300]", "[80, 80]") + R"(, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Other", "components": [)" + rt("[-200, -300]", "[200, 200]") + R"(, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Fine", "components": [)" + rt("[300, -600]", "[400, 160]") + R"(, {"type": "Image", "fields": {"color": [0, 0, 0, 1]}}, {"type": "Button"}], "children": [
                {"name": "Label", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, )" + text("Go", 40, white.c_str()) + R"(]}]},
            {"name": "Veil", "components": [)" + rt("[0, 500]", "[900, 200]") + R"(, {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]}
        ]}]})";
    Result r = zandor("check --screens '" + (dir_ / "q").string() + "' --pictures '" + (dir_ / "pics").string() + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    // Six findings from five objects: Small is listed twice, once for its size and once for the
    // overlap. The count is used again further down.
    for (const char* found : {"/Canvas/Long: text \"A sentence far too long for its box\" runs out of its rectangle",
                              "/Canvas/Tiny: text \"Small\" is 20 pixels, smaller than 28",
                              "/Canvas/Grey: text \"Grey on grey\" has a contrast of",
                              "/Canvas/Small: touch target of 80 x 80 pixels, smaller than 120 x 120",
                              "/Canvas/Small: overlaps the interactive /Canvas/Other",
                              "/Canvas/Veil: see-through panel (opacity 0.5) drawn over the text \"Small\""})
        EXPECT_NE(r.output.find(found), std::string::npos) << found << "\n" << r.output;
    // Fine is 400 by 160 pixels with a white label of size 40 on black, so it keeps to every limit
    // tested here and must not be named at all.
    EXPECT_EQ(r.output.find("/Canvas/Fine"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "pics/screen01-01.png"));

    // A script that never looks: the screen is checked before the finger acts on it, and once only
    // while it stays the same picture.
    std::ofstream(dir_ / "taps.zqs") << "wait 1\nclick /Canvas/Fine\nwait 1\nclick /Canvas/Fine\n";
    r = zandor("check --screens '" + (dir_ / "q").string() + "' --script '" + (dir_ / "taps.zqs").string() +
               "' --pictures '" + (dir_ / "pics2").string() + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("taps.zqs:2 (before click): 6 problems"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 screens checked, 6 problems"), std::string::npos) << r.output;
}

TEST_F(ZandorExe, ContentCommandChecksEachDescription)
{
    // Kept as a text prefix with its final slash, because the output repeats each path exactly as
    // it was given.
    const std::string samples = std::string(ZQ_SOURCE_DIR) + "/samples/content/";
    Result ok = zandor("content '" + samples + "tower.json' '" + samples + "mural.json' '" + samples +
                       "old-town-quest.json'");
    EXPECT_EQ(ok.status, 0) << ok.output;
    // The whole output is compared, so the order of the arguments and the absence of further lines
    // are part of the check.
    EXPECT_EQ(ok.output, samples + "tower.json: ok\n" + samples + "mural.json: ok\n" + samples +
                             "old-town-quest.json: ok\n");

    // a3d and txrvideo exclude each other, and their mere presence is enough for the conflict,
    // even with empty objects.
    std::ofstream(dir_ / "conflict.json") << R"({"arobj": {"cid": "", "tid": "", "arurl": "", "thumburl": ""},
        "a3d": {}, "anim": {}, "txrvideo": {}})";
    std::ofstream(dir_ / "wrong.json") << R"({"arobj": {"cid": "c", "tid": ["t"]}})";
    const std::string d = dir_.string() + "/";
    // The good description stands between faulty ones to show that a failure does not stop the
    // rest. A missing file counts as one more problem with status 1, not as a command line error
    // with 2.
    Result bad = zandor("content '" + d + "conflict.json' '" + samples + "tower.json' '" + d +
                        "wrong.json' '" + d + "missing.json'");
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_EQ(
        bad.output,
        d + "conflict.json: JSON error: Texture video and 3D augmentation are present simultaneously.\n" +
            samples + "tower.json: ok\n" + d + "wrong.json: at arobj.tid: expected a text, found an array\n" +
            d + "missing.json: file not found\n");
}

TEST_F(ZandorExe, CheckReportsADamagedSignAndAValueWithALineBreakAsContentProblems)
{
    // The test overwrites a picture and a scene, so it works on a copy and leaves the demo of the
    // source tree alone.
    const auto quest = dir_ / "demo";
    std::filesystem::copy(std::string(ZQ_SOURCE_DIR) + "/demo", quest, std::filesystem::copy_options::recursive);
    // A sign whose header reads and whose rows do not: filter type 7 does not exist.
    {
        const int side = 16;
        std::string raw;
        // Each PNG row starts with its filter byte, followed by three bytes per pixel: 1 + 48 = 49
        // bytes a row and 784 for the 16 rows.
        for (int y = 0; y < side; ++y)
            raw += '\x07' + std::string(side * 3, '\x80');
        // compressBound gives the largest size compress may need. packedSize goes in as the
        // capacity and comes back as the real length, to which the string is then cut.
        std::string packed(compressBound(raw.size()), '\0');
        uLongf packedSize = packed.size();
        ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                           reinterpret_cast<const Bytef*>(raw.data()), raw.size()),
                  Z_OK);
        packed.resize(packedSize);
        // PNG stores its numbers with the highest byte first, so 16 becomes the bytes 0, 0, 0, 16.
        auto be32 = [](uint32_t v) {
            return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        };
        // The length covers the data alone, while the checksum covers type and data. Both have to
        // be right here, or the reader would stop at the chunk and never reach the bad filter.
        auto chunk = [&](const std::string& type, const std::string& data) {
            const std::string body = type + data;
            return be32(data.size()) + body +
                   be32(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
        };
        // Width and height, then 8 bits per sample and colour type 2, which is RGB and matches the
        // three bytes per pixel above. The zeros select the standard compression and filter
        // methods and no interlacing.
        const std::string header = be32(side) + be32(side) + std::string{8, 2, 0, 0, 0};
        std::ofstream(quest / "pictures/signs/sign_03.png", std::ios::binary)
            << "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
    }
    // A screen name with a line break in it.
    {
        std::ifstream in(quest / "scenes/Quest.json");
        auto scene = nlohmann::ordered_json::parse(in);
        // Opening the same path for writing further down truncates it, so reading has to be
        // finished first.
        in.close();
        // The panel list is found by object name and component type, not by position, so
        // reordering the scene does not disturb the test.
        for (auto& o : scene["objects"])
            if (o["name"] == "GameFlow")
                for (auto& c : o["components"])
                    if (c["type"] == "InfoPanelsController")
                        c["fields"]["introScreens"][1]["nextScreenName"] = "Time\nand goals";
        // dump writes the line break as an escape, so the file remains valid JSON and the fault
        // lies in the value alone.
        std::ofstream(quest / "scenes/Quest.json") << scene.dump(2);
    }
    // With the signs rated too: the damaged one is check's problem, not a failure of the rating.
    Result r = zandor("check '" + quest.string() + "' --signs");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.output.find("error:"), std::string::npos) << r.output;
    // The demo is made from its route: a problem in a template as built is shown at the route's
    // line that made it, the template's place after it.
    EXPECT_NE(r.output.find(": /A1_Tower: iQuestArtefact.recognitionImage: cannot load "
                            "picture 'pictures/signs/sign_03.png': PNG: bad adaptive filter value (made as "
                            "resources/A1_Tower.json:"),
              std::string::npos)
        << r.output;
    // The report must show the break as a backslash and an n, two visible characters.
    EXPECT_NE(r.output.find("InfoPanelsController.introScreens[1].nextScreenName: \"Time\\nand goals\" names no "
                            "screen of this list"),
              std::string::npos)
        << r.output;
    // Every line is a problem, a warning or the count: none is split.
    std::istringstream lines(r.output);
    // A raw line break in a message would leave a rest such as "and goals" on a line of its own,
    // which matches none of these beginnings.
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.starts_with("resources/") || line.starts_with("scenes/") || line.starts_with("route.json:") ||
                    line.starts_with("warning:") || line.find(" error") != std::string::npos)
            << line;
}

TEST_F(ZandorExe, ContentCommandGivesTheParsersWholeReasonInPrintableText)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* said;
    };
    // Columns count from 1 and point at the first character that does not fit: in the first case
    // the N of NaN is the seventh. The last case has valid JSON but an array at the top, and its
    // file name contains a line break.
    const Case cases[] = {
        {"nan.json", "{\"a\": NaN}",
         "not valid JSON at line 1, column 7: syntax error while parsing value - invalid literal; last read: '\"a\": N'"},
        {"comment.json", "{\"a\": 1 // note\n}",
         "not valid JSON at line 1, column 9: syntax error while parsing object - invalid literal; last read: '1 /'; "
         "expected '}'"},
        {"byte.json", "{\"a\": \"\xff\"}",
         "not valid JSON at line 1, column 8: syntax error while parsing value - invalid string: ill-formed UTF-8 "
         "byte; last read: '\"\\xff'"},
        {"line\nbreak.json", "[]", "a description is a JSON object, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name goes into the shell command with its line break; the single quotes around it
        // keep the break part of the argument.
        const auto file = dir_ / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        Result r = zandor("content '" + file.string() + "'");
        EXPECT_EQ(r.status, 1);
        std::string shownName = file.string();
        // Replaces just the first line break, which is enough for the one name in the table that
        // has one.
        if (const auto at = shownName.find('\n'); at != std::string::npos)
            shownName.replace(at, 1, "\\n");
        // The exact comparison means that a raw line break from the name or the invalid byte from
        // the content would fail the test if it reached the output.
        EXPECT_EQ(r.output, shownName + ": " + c.said + "\n");
    }
}
