/*
 * Declares the whole command line, parses it once and then runs the block of the subcommand that
 * was named. Options are bound to locals of main or straight to fields of the option structs; a
 * block turns what was left out into unset optionals and hands over to the function that does the
 * work. Several commands that describe content build an engine-only Host first, while play, serve
 * and edit fetch their code through zq::module once they are chosen. A command line that does not
 * parse and a std::exception that leaves a command both end in status 2.
 */
#include "app/AuthoringCommands.h"
#include "app/CalibrateCommand.h"
#include "app/ContentCommand.h"
#include "app/EditServer.h"
#include "app/LayoutCheck.h"
#include "app/QuestLoading.h"
#include "app/QuestRunner.h"
#include "app/Reference.h"
#include "app/ScriptCommands.h"
#include "app/SignsCommand.h"
#include "app/UserFolders.h"
#include "app/WebServe.h"
#include "app/WebSite.h"
#include "app/WindowPlay.h"
#include "authoring/Route.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/host/Host.h"
#include "platform/host/Modules.h"
#include "game/GameTypes.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace {

// The engine alone with every type registered, for the commands that only describe content.
std::unique_ptr<zq::Host> describingHost()
{
    zq::HostDef def;
    def.engineOnly = true;
    def.registerTypes = registerGameTypes;
    // def is moved into the Host, so it has to be complete before this line. The caller owns the
    // result and must keep it alive for as long as it uses host->engine().
    return std::make_unique<zq::Host>(std::move(def));
}

} // namespace

// Returns 0 on success, 1 when check, signs or content found problems, 2 for a bad command line or
// an exception, and 3 when play cannot get its window module. The run, play, check --screens,
// serve, calibrate, build, edit and new commands pass on the status of the function they call.
int main(int argc, char** argv)
{
    CLI::App cli{"Zandor Quest: plays, checks and describes quests"};
    // Exactly one subcommand must be given; none at all is a parse error. The blocks after the
    // parse rely on this and simply test one command after the other.
    cli.require_subcommand(1);

    // CLI11 keeps references to the variables given to add_option and writes to them during
    // cli.parse, so they are declared at the level of main and must stay in scope until then.
    zq::app::RunOptions run;
    std::string script, dataDir;
    auto* runCmd = cli.add_subcommand("run", "play a quest headless, printing what the player sees");
    runCmd->add_option("QUEST_DIR", run.questDir, "the quest folder")->required();
    runCmd->add_option("--script", script, "a play script: what the player does and what must follow");
    // capture_default_str copies the field's present value into the help text, so a default has to
    // be set before the option is declared. The range keeps a frame rate of 0 from getting
    // through.
    runCmd->add_option("--fps", run.fps, "frames per second of the fixed-step clock")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000));
    runCmd->add_option("--seed", run.seed, "seed of the random source")->capture_default_str();
    runCmd->add_option("--data-dir", dataDir,
                       "folder of the preferences file (default: a temporary one, removed afterwards)");
    // The option object is kept as well as the value, because 0 is an allowed number of seconds
    // and cannot stand for "not given"; its count() tells the two apart.
    double seconds = 0;
    auto* secondsOpt =
        runCmd
            ->add_option("--seconds", seconds,
                         "without a script: play this many game seconds instead of reading commands")
            ->check(CLI::Range(0.0, zq::app::kMaxWaitSeconds));
    runCmd->add_flag("--verbose", run.verbose, "also print each script line as it runs");
    std::string location;
    runCmd->add_option("--location", location, "LAT,LON: the phone has this GPS fix from the start");
    runCmd->add_flag("--online", run.online, "send web requests to the network (default: a scripted one without)");
    std::string caFile;
    runCmd->add_option("--ca-file", caFile, "verify web servers against this CA file (PEM) instead of the system's")
        ->check(CLI::ExistingFile);
    std::string camera;
    auto* cameraOpt = runCmd->add_option(
        "--camera", camera,
        "what the camera sees: a folder of pictures (one a frame), a video file or /dev/videoN");
    std::string lensFile;
    auto* lensOpt = runCmd->add_option("--lens", lensFile, "a lens file for that camera (zandor calibrate)");
    // A lens without a camera is refused while parsing, so run.lens is never set without
    // run.camera.
    lensOpt->needs(cameraOpt);
    std::string shotsDir;
    runCmd->add_option("--shots", shotsDir, "write a PNG of the screen into this folder at every look");

    zq::app::PlayOptions play;
    std::string playDataDir, windowSize;
    double playSeconds = 0;
    auto* playCmd = cli.add_subcommand("play", "play a quest in a desktop window");
    playCmd->add_option("QUEST_DIR", play.questDir, "the quest folder")->required();
    playCmd->add_option("--data-dir", playDataDir,
                        "folder of the preferences file (default: the user's data folder, so progress is kept)");
    playCmd->add_option("--seed", play.seed, "seed of the random source")->capture_default_str();
    // The field already starts as true, so the flag changes nothing by itself. It lets the default
    // be named on the command line, and gives --camera something to exclude.
    playCmd->add_flag("--simulated-camera", play.simulatedCamera,
                      "the camera sees a simulated street; hold the quest's signs up from the tray (the default)");
    playCmd->add_option("--window-size", windowSize, "the window's size, WIDTHxHEIGHT (default: fit the display)")
        ->check([](const std::string& v) {
            // A CLI11 check returns an empty string to accept and the error message to refuse. For
            // 540x1100 sscanf converts three items, w = 540, x = 'x' and h = 1100; 540*1100 also
            // converts three but fails on the separator, and 0x1100 fails on the width. Each side
            // may be 1 to 16384.
            int w = 0, h = 0;
            char x = 0;
            return std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w > 0 && h > 0 &&
                           w <= 16384 && h <= 16384
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, such as 540x1100");
        });
    std::string playCamera;
    auto* playCameraOpt = playCmd->add_option(
        "--camera", playCamera,
        "what the camera sees instead of the simulated street: a folder of pictures, a video file or /dev/videoN");
    // The other option is looked up by name at once, so --simulated-camera must have been added to
    // playCmd before this line.
    playCameraOpt->excludes("--simulated-camera");
    std::string playLens;
    playCmd->add_option("--lens", playLens, "a lens file for that camera (zandor calibrate)")->needs(playCameraOpt);
    std::string playCaFile;
    playCmd->add_option("--ca-file", playCaFile, "verify web servers against this CA file (PEM) instead of the system's")
        ->check(CLI::ExistingFile);
    auto* playSecondsOpt =
        playCmd->add_option("--seconds", playSeconds, "close the window after this many seconds of real time")
            ->check(CLI::NonNegativeNumber);

    // There are two forms of check, chosen by --screens. Both use checkDir; checkScript,
    // checkPictures and checkData are read by the --screens form.
    std::string checkDir, checkScript, checkPictures, checkData;
    bool checkScreensFlag = false;
    auto* checkCmd = cli.add_subcommand("check", "report every problem of a quest folder");
    checkCmd->add_option("QUEST_DIR", checkDir, "the quest folder")->required();
    checkCmd->add_flag("--screens", checkScreensFlag,
                       "draw every screen a play script reaches (at each look and before each touch) and report what a player could "
                       "not read or press: text out of its rectangle, cut off or one word a line, text under "
                       "28 px and touch targets under 120 x 120 px on 1080 x 1920, contrast under 4.5:1, "
                       "overlapping controls, see-through panels over text");
    checkCmd->add_option("--script", checkScript, "with --screens: the play script (default: the first screen)");
    checkCmd->add_option("--pictures", checkPictures,
                         "with --screens: where the cropped pictures of the problems go (default: layout-check)");
    checkCmd->add_option("--data-dir", checkData, "with --screens: the preferences folder of the run");
    std::string checkPositions;
    checkCmd->add_option("--positions", checkPositions,
                         "with --screens: write where every control was drawn (SCREEN PATH X Y W H) to this file");
    std::string checkScreensDir;
    checkCmd->add_option("--screens-to", checkScreensDir,
                         "with --screens: write a picture of every screen checked to this folder (screen-NNNN.png, "
                         "NNNN the SCREEN of --positions)");
    bool checkSigns = false;
    checkCmd->add_flag("--signs", checkSigns,
                       "also rate the signs as zandor signs does, listing the doubtful ones as warnings");

    auto* schemaCmd = cli.add_subcommand("schema", "print the JSON Schema of scene files");
    auto* referenceCmd = cli.add_subcommand(
        "reference", "print the reference of every scene type: fields, defaults, meanings (Markdown)");
    // Turns the schema command from scene files to route files; the block below tests it before it
    // builds an engine.
    bool routeSchema = false;
    schemaCmd->add_flag("--route", routeSchema, "print the JSON Schema of route files instead");

    std::string buildDir;
    bool force = false;
    auto* buildCmd = cli.add_subcommand("build", "make a quest's scenes and templates from its route.json");
    buildCmd->add_option("QUEST_DIR", buildDir, "the quest folder, holding route.json")->required();
    buildCmd->add_flag("--force", force, "overwrite generated files even when they were changed by hand");

    zq::app::EditOptions edit;
    std::string editDir;
    auto* editCmd = cli.add_subcommand("edit", "edit a quest's route in the browser, on a page served on 127.0.0.1");
    editCmd->add_option("QUEST_DIR", editDir, "the quest folder (made when missing)")->required();
    editCmd->add_option("--port", edit.port, "the port to listen on (default: any free one)")->check(CLI::Range(0, 65535));

    std::string newDir;
    auto* newCmd = cli.add_subcommand("new", "make a new quest of two steps, ready to play, from a route file");
    newCmd->add_option("DIR", newDir, "the new quest's folder (new or empty)")->required();

    std::string signsDir;
    auto* signsCmd = cli.add_subcommand(
        "signs", "rate every step's recognition picture and find signs that could be confused");
    signsCmd->add_option("QUEST_DIR", signsDir, "the quest folder")->required();
    // The defaults stand in the initialisers, because capture_default_str below reads them for the
    // help text and because these values are used as they are when the options are left out.
    std::string calibrateDir, calibrateBoard = "9x6", calibrateOut = "lens.json";
    auto* calibrateCmd =
        cli.add_subcommand("calibrate", "measure a camera's lens from pictures of a printed chessboard");
    calibrateCmd->add_option("FOLDER", calibrateDir, "a folder of pictures of the chessboard, from several angles")
        ->required();
    calibrateCmd->add_option("--board", calibrateBoard, "inner corners of the board, COLSxROWS")->capture_default_str();
    calibrateCmd->add_option("--out", calibrateOut, "the lens file to write")->capture_default_str();
    std::vector<std::string> contentFiles;
    auto* contentCmd =
        cli.add_subcommand("content", "read and check augmentation and quest content descriptions");
    // An option bound to a vector takes several values, so one call can check many files;
    // required() asks for at least one.
    contentCmd->add_option("FILE", contentFiles, "a content description (JSON)")->required();

    // webSite is bound to --site of both web and serve. They can share it because one run has one
    // subcommand.
    std::string webQuest, webOut, webSite;
    auto* webCmd = cli.add_subcommand("web", "write a static site that plays the quest in a phone's browser");
    webCmd->add_option("QUEST_DIR", webQuest, "the quest folder")->required();
    webCmd->add_option("OUT_DIR", webOut, "the folder to write the site to")->required();
    webCmd->add_option("--site", webSite, "the browser build's files (default: build/web/web/site)");

    std::string serveQuest;
    zq::app::ServeOptions serve;
    double serveSeconds = 0;
    auto* serveCmd = cli.add_subcommand("serve", "serve the quest's site: on this machine, or to a phone on the network");
    serveCmd->add_option("QUEST_DIR", serveQuest, "the quest folder")->required();
    serveCmd->add_flag("--lan", serve.lan,
                       "listen on the local network over https with a self-signed certificate (for a phone)");
    serveCmd->add_option("--port", serve.port, "the port (default: a free one)")->check(CLI::Range(0, 65535));
    serveCmd->add_option("--site", webSite, "the browser build's files (default: build/web/web/site)");
    auto* serveSecondsOpt = serveCmd->add_option("--seconds", serveSeconds, "stop after this many seconds")
                                ->check(CLI::NonNegativeNumber);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError. cli.exit prints the help or the error
        // and gives the matching code: 0 for help stays 0, and CLI11's various error codes all
        // become 2.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    try {
        if (*runCmd) {
            // For the text options an empty string means that the option was left out, and the
            // optional stays unset.
            if (!script.empty())
                run.script = script;
            if (!dataDir.empty())
                run.dataDir = dataDir;
            if (!shotsDir.empty())
                run.shotsDir = shotsDir;
            if (!caFile.empty())
                run.caFile = caFile;
            if (secondsOpt->count() > 0)
                run.seconds = seconds;
            if (!location.empty()) {
                // The format is checked here and not by the parser, so the block reports the error
                // itself, with the same status 2 as a parse error.
                run.location = zq::app::parseLocation(location);
                if (!run.location) {
                    std::cerr << "--location: '" << location << "' is not LAT,LON in degrees\n";
                    return 2;
                }
            }
            if (cameraOpt->count() > 0)
                run.camera = camera;
            if (lensOpt->count() > 0)
                run.lens = lensFile;
            // Without a script the commands come from standard input: typed at a prompt when it
            // is a terminal, else read to the end as a script.
            run.interactive = isatty(STDIN_FILENO) != 0;
            // The runner reads commands from the first stream and is given the other two for
            // output and errors. All fields of run are filled in before this line.
            zq::app::QuestRunner runner(run, std::cin, std::cout, std::cerr);
            return runner.run();
        }
        if (*playCmd) {
            if (!playDataDir.empty())
                play.dataDir = playDataDir;
            if (!playCaFile.empty())
                play.caFile = playCaFile;
            // The parser's check has accepted this text already, so the result of sscanf needs no
            // second test: 540x1100 gives the pair 540, 1100. If that check is loosened, this must
            // change with it, or w and h could stay 0.
            if (!windowSize.empty()) {
                int w = 0, h = 0;
                char x = 0;
                std::sscanf(windowSize.c_str(), "%d%c%d", &w, &x, &h);
                play.windowSize = std::pair{w, h};
            }
            if (playSecondsOpt->count() > 0)
                play.seconds = playSeconds;
            // Naming a source switches the simulated street off, so the two fields never ask for
            // both. The lens is copied inside this block because it belongs to the camera.
            if (playCameraOpt->count() > 0) {
                play.camera = playCamera;
                play.simulatedCamera = false;
                if (!playLens.empty())
                    play.lens = playLens;
            }
            // A pointer, because it has to be assigned inside the try and used after it. It is not
            // null at the call below, since the handler returns.
            const zq::app::WindowModule* window = nullptr;
            try {
                window = &zq::module<zq::app::WindowModule>("zandor play");
            } catch (const zq::ModuleMissing& e) {
                // As when no window can be opened: the play command goes on in the terminal.
                std::cerr << e.what() << "\n";
                return 3;
            }
            // Called outside the inner try, so an exception thrown while playing goes to the
            // handler at the end of main and gives 2, not the 3 of a missing module.
            return window->play(play, std::cout, std::cerr);
        }
        // Has to come before the plain check block: that one tests the same subcommand without the
        // flag and would take this case too.
        if (*checkCmd && checkScreensFlag) {
            return zq::app::checkScreens(checkDir,
                                         checkScript.empty() ? std::nullopt
                                                             : std::optional<std::filesystem::path>(checkScript),
                                         checkData.empty() ? std::nullopt
                                                           : std::optional<std::filesystem::path>(checkData),
                                         checkPictures.empty() ? "layout-check" : checkPictures, std::cout,
                                         std::cerr,
                                         checkPositions.empty() ? std::nullopt
                                                                : std::optional<std::filesystem::path>(checkPositions),
                                         checkScreensDir.empty() ? std::nullopt
                                                                 : std::optional<std::filesystem::path>(checkScreensDir));
        }
        if (*checkCmd) {
            auto host = describingHost();
            // The number of problems decides the status. The sign warnings are printed after it
            // and leave the status alone, so a folder with doubtful signs and no problems still
            // gives 0.
            int problems = zq::app::checkQuestFolder(host->engine(), checkDir, std::cout);
            if (checkSigns)
                zq::app::warnAboutSigns(host->engine(), checkDir, std::cout);
            return problems == 0 ? 0 : 1;
        }
        if (*signsCmd) {
            auto host = describingHost();
            return zq::app::rateQuestSigns(host->engine(), signsDir, std::cout) == 0 ? 0 : 1;
        }
        if (*webCmd) {
            // Nothing is returned to test here; the status is 0 unless an exception leaves the
            // call.
            zq::app::writeWebSite(webQuest, webOut, webSite.empty() ? zq::app::defaultWebSiteDir() : std::filesystem::path(webSite),
                                  std::cout);
            return 0;
        }
        if (*serveCmd) {
            serve.siteDir = webSite.empty() ? zq::app::defaultWebSiteDir() : std::filesystem::path(webSite);
            // One folder for all quests, as the path does not depend on serveQuest. With
            // XDG_DATA_HOME unset and HOME set it is $HOME/.local/share/zandor/serve.
            serve.certDir = zq::app::defaultDataDir() / "serve";
            if (serveSecondsOpt->count() > 0)
                serve.seconds = serveSeconds;
            // The module is asked for here and not at the start of main, so the other commands do
            // not depend on it.
            return zq::module<zq::app::ServeModule>("zandor serve").serve(serveQuest, serve, std::cout, std::cerr);
        }
        if (*calibrateCmd)
            return zq::app::calibrateCamera(calibrateDir, calibrateBoard, calibrateOut, std::cout, std::cerr);
        if (*contentCmd)
            return zq::app::checkContentFiles(contentFiles, std::cout) == 0 ? 0 : 1;
        if (*referenceCmd) {
            auto host = describingHost();
            std::cout << zq::app::referenceMarkdown(host->engine().registry());
            return 0;
        }
        if (*buildCmd)
            return zq::app::buildFromRoute(buildDir, force, std::cout, std::cerr);
        if (*editCmd) {
            edit.questDir = editDir;
            return zq::module<zq::app::EditModule>("zandor edit").edit(edit, std::cout, std::cerr);
        }
        if (*newCmd)
            return zq::app::newQuest(newDir, std::cout, std::cerr);
        if (*schemaCmd) {
            // The route schema needs no registered types, so it is printed before a Host is built.
            // dump(2) indents by two spaces.
            if (routeSchema) {
                std::cout << zq::authoring::routeSchema().dump(2) << "\n";
                return 0;
            }
            auto host = describingHost();
            std::cout << zq::app::sceneSchemaText(host->engine().registry()) << "\n";
            return 0;
        }
    } catch (const std::exception& e) {
        // Last stop for the commands' exceptions, such as a file that cannot be read: one line on
        // standard error and the status of a bad command line.
        std::cerr << "error: " << e.what() << "\n";
        return 2;
    }
    // Each subcommand above has a block that returns, so this line only satisfies the end of the
    // function. A new subcommand without a block would end here and report success.
    return 0;
}
