/*
 * Opens a quest folder for play, collects its content problems, and renders the scene schema or
 * the live objects as text. openQuest leaves a SceneManager on the engine and returns a loader
 * that looks it up again later, so that loader must be given the same engine. Checking is a
 * separate path: checkQuestFolder prints what questProblems collects and returns how many of those
 * are errors.
 */
#include "app/QuestLoading.h"

#include "app/PrintableText.h"

#include "app/AuthoringCommands.h"
#include "authoring/QuestBuilder.h"
#include "game/QuestContentCheck.h"
#include "platform/core/ReadableJson.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/services/HttpClient.h"

#include <ostream>

namespace zq::app {

OpenedQuest openQuest(Engine& engine, const std::filesystem::path& questDir)
{
    QuestFolder folder = QuestFolder::open(questDir);
    // A CA file the quest ships for its own site ("caFile", a path inside the quest folder),
    // unless the command line named one.
    const std::string caFile = folder.textSetting("caFile", {});
    // An engine without an HTTP client ignores the setting. A CA file already on the client wins,
    // and the quest's own is then not even looked for.
    if (HttpClient* client = engine.findService<HttpClient>(); client && !caFile.empty() && client->caFile().empty()) {
        if (!QuestFolder::isContentPath(caFile) || !std::filesystem::is_regular_file(questDir / caFile))
            throw ContentError(ContentProblem{SourcePos{(questDir / "quest.json").string()}, "", "settings.caFile",
                                              "'" + caFile + "' is not a file inside the quest folder"});
        client->setCaFile((questDir / caFile).string());
    }
    // The id and screen size are read before the folder is moved into the scene manager, as a
    // moved-from folder need not hold them any more.
    OpenedQuest q;
    q.id = folder.id();
    q.screenWidth = folder.screenWidth();
    q.screenHeight = folder.screenHeight();
    SceneManager::install(engine, std::move(folder));
    q.loadFirstScene = [](Engine& e) { e.service<SceneManager>().loadSceneNow(0); };
    return q;
}

std::vector<ContentProblem> questProblems(Engine& engine, const std::filesystem::path& questDir)
{
    // A quest made from a route: the route's own problems first, and what the check finds in the
    // files made from it shown at the route's lines.
    auto problems = routeProblems(questDir);
    // Kept in its own list until pointAtRoute has run, so that the route problems gathered above
    // do not pass through it.
    auto found = checkQuest(questDir, engine, {&Zandor::checkQuestContent});
    authoring::pointAtRoute(questDir, found);
    problems.insert(problems.end(), found.begin(), found.end());
    std::error_code ec;
    // With the error_code overload a failed lookup counts as no route file instead of throwing.
    // The entry is a warning, so it does not raise the error count.
    if (std::filesystem::is_regular_file(questDir / authoring::kRouteFile, ec) && !authoring::builtFromRoute(questDir))
        problems.push_back(ContentProblem{SourcePos{authoring::kRouteFile, 0, 0}, "", "",
                                          "changed since the quest was last built from it: run zandor build " +
                                              questDir.string(),
                                          true});
    return problems;
}

int checkQuestFolder(Engine& engine, const std::filesystem::path& questDir, std::ostream& out)
{
    const auto problems = questProblems(engine, questDir);
    int errors = 0;
    for (const ContentProblem& p : problems) {
        out << printableLine(p.str()) << "\n";
        errors += p.warning ? 0 : 1;
    }
    // Whatever is not an error is a warning: 3 problems, 1 of them a warning, print as "2 errors,
    // 1 warning".
    const int warnings = static_cast<int>(problems.size()) - errors;
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    if (problems.empty())
        out << questDir.string() << ": no problems\n";
    else
        out << count(errors, "error") << ", " << count(warnings, "warning") << "\n";
    return errors;
}

std::string sceneSchemaText(Registry& registry) { return sceneSchema(registry).dump(2); }

std::string dumpLive(Engine& engine, const GameObject* root)
{
    return readableJson(root ? dumpObject(*root) : dumpScene(engine.scene()));
}

} // namespace zq::app
