#include "app/QuestLoading.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/scenefiles/SceneManager.h"
#include "game/QuestContentCheck.h"

#include <ostream>

namespace zq::app {

OpenedQuest openQuest(Engine& engine, const std::filesystem::path& questDir)
{
    QuestFolder folder = QuestFolder::open(questDir);
    OpenedQuest q;
    q.id = folder.id();
    q.screenWidth = folder.screenWidth();
    q.screenHeight = folder.screenHeight();
    SceneManager::install(engine, std::move(folder));
    q.loadFirstScene = [](Engine& e) { e.service<SceneManager>().loadSceneNow(0); };
    return q;
}

int checkQuestFolder(Engine& engine, const std::filesystem::path& questDir, std::ostream& out)
{
    auto problems = checkQuest(questDir, engine, {&Zandor::checkQuestContent});
    int errors = 0;
    for (const ContentProblem& p : problems) {
        out << p.str() << "\n";
        errors += p.warning ? 0 : 1;
    }
    const int warnings = static_cast<int>(problems.size()) - errors;
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    if (problems.empty())
        out << questDir.string() << ": no problems\n";
    else
        out << count(errors, "error") << ", " << count(warnings, "warning") << "\n";
    return errors;
}

std::string sceneSchemaText(Registry& registry) { return sceneSchema(registry).dump(2); }

namespace {

// Indented JSON, but with arrays of plain values (vectors, colours) on one line: a dump stays
// short enough to read in a transcript.
void writeJson(const nlohmann::ordered_json& v, int indent, std::string& out)
{
    auto scalarArray = [](const nlohmann::ordered_json& a) {
        for (const auto& e : a)
            if (e.is_structured())
                return false;
        return true;
    };
    const std::string pad(static_cast<size_t>(indent) * 2, ' '), inner(static_cast<size_t>(indent + 1) * 2, ' ');
    if (v.is_object() && !v.empty()) {
        out += "{\n";
        size_t i = 0;
        for (const auto& [key, value] : v.items()) {
            out += inner + nlohmann::ordered_json(key).dump() + ": ";
            writeJson(value, indent + 1, out);
            out += ++i < v.size() ? ",\n" : "\n";
        }
        out += pad + "}";
    } else if (v.is_array() && !v.empty() && !scalarArray(v)) {
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += inner;
            writeJson(v[i], indent + 1, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += pad + "]";
    } else if (v.is_array()) {
        out += "[";
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? ", " : "") + v[i].dump();
        out += "]";
    } else {
        out += v.dump();
    }
}

} // namespace

std::string dumpLive(Engine& engine, const GameObject* root)
{
    std::string out;
    writeJson(root ? dumpObject(*root) : dumpScene(engine.scene()), 0, out);
    return out;
}

} // namespace zq::app
