#include "app/QuestLoading.h"

#include "platform/engine/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"

#include <ostream>
#include <sstream>

namespace zq::app {

namespace {

ContentError notYet(const std::filesystem::path& dir)
{
    ContentProblem p;
    p.pos.file = dir.string();
    p.message = "this build cannot read scene files yet";
    return ContentError(p);
}

void dumpObject(Engine& engine, const GameObject& g, int depth, std::ostringstream& out)
{
    out << std::string(depth * 2, ' ') << g.name() << (g.activeSelf() ? "" : " (hidden)");
    for (const auto& c : g.components()) {
        const TypeDesc* t = engine.registry().typeOf(*c);
        out << " [" << (t ? t->name : c->typeName()) << "]";
    }
    out << "\n";
    for (const auto& ch : g.children())
        dumpObject(engine, *ch, depth + 1, out);
}

} // namespace

OpenedQuest openQuest(Engine&, const std::filesystem::path& questDir) { throw notYet(questDir); }

int checkQuestFolder(Registry&, const std::filesystem::path& questDir, std::ostream& out)
{
    out << notYet(questDir).what() << "\n";
    return 1;
}

std::string sceneSchemaText(Registry&) { return "{}"; }

std::string dumpLive(Engine& engine, const GameObject* root)
{
    std::ostringstream out;
    if (root)
        dumpObject(engine, *root, 0, out);
    else
        for (const auto& r : engine.scene().roots())
            dumpObject(engine, *r, 0, out);
    return out.str();
}

} // namespace zq::app
