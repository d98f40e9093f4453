/*
 * Loads a whole quest to collect its problems, builds a JSON Schema from the type registry, and
 * turns live objects back into JSON. checkQuest loads the scenes and then the templates they did
 * not pull in, merges what the loaders recorded, and passes it to the checks through
 * QuestCheckContext. Schema and dump both walk the registry's type and field descriptions, with
 * SchemaWriter and Dumper as the contexts handed to the field codecs. The list of added checks is
 * shared by the whole process and guarded by a mutex.
 */
#include "platform/scenefiles/SceneFiles.h"

#include "platform/assets/AssetCache.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scene/Registry.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneLoader.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace zq {

// --- checks ---

namespace {
// The map is ordered by id, so checks run in the order they were added. Removing one does not free
// its id for reuse.
struct CheckList
{
    std::mutex mutex;
    std::map<int, QuestCheck> checks;
    int next = 1;
};
CheckList& checkList()
{
    // Built on the first call, so a check can be added from a static initializer in another source
    // file, whatever the order of initialization.
    static CheckList l;
    return l;
}
} // namespace

void QuestCheckContext::problem(const GameObject& at, std::string field, std::string message, bool warning)
{
    ContentProblem p;
    // An object without a recorded position is still reported, just with an empty position.
    auto it = positions.find(&at);
    if (it != positions.end())
        p.pos = it->second;
    p.objectPath = at.path();
    p.field = std::move(field);
    p.message = std::move(message);
    p.warning = warning;
    problems.push_back(std::move(p));
}

void QuestCheckContext::problem(const Component& at, std::string field, std::string message, bool warning)
{
    // The maps are keyed by the top-level field: "AnswerList[2].basePref" is looked up as
    // "AnswerList". Without a bracket or dot, find_first_of gives npos and the whole name is kept.
    const std::string name = field.substr(0, field.find_first_of("[."));
    // One bad value inside a list therefore silences check problems for the whole list field.
    if (brokenFields.count({&at, name}))
        return;
    auto it = fieldPositions.find({&at, name});
    // The loader stores the component's own position under the empty field name.
    if (it == fieldPositions.end())
        it = fieldPositions.find({&at, std::string()});
    const TypeDesc* d = engine.registry().typeOf(at);
    std::string shown = d ? d->name : at.typeName();
    if (!field.empty())
        shown += "." + field;
    // The object overload fills in the object's position and appends the problem, so back() below
    // is that same problem and takes the more exact field position.
    problem(at.gameObject(), std::move(shown), std::move(message), warning);
    if (it != fieldPositions.end())
        problems.back().pos = it->second;
}

int addQuestCheck(QuestCheck check)
{
    auto& l = checkList();
    std::lock_guard lock(l.mutex);
    // The id is used and advanced under one lock, so two threads cannot get the same one.
    l.checks[l.next] = std::move(check);
    return l.next++;
}

void removeQuestCheck(int id)
{
    auto& l = checkList();
    std::lock_guard lock(l.mutex);
    // An unknown id is ignored. A checkQuest that has already copied the list still runs the
    // removed check.
    l.checks.erase(id);
}

std::vector<ContentProblem> checkQuest(const std::filesystem::path& questFolder, Engine& engine)
{
    return checkQuest(questFolder, engine, {});
}

std::vector<ContentProblem> checkQuest(const std::filesystem::path& questFolder, Engine& engine,
                                       const std::vector<QuestCheck>& moreChecks)
{
    std::vector<ContentProblem> problems;
    QuestFolder quest = QuestFolder::read(questFolder, problems);
    std::error_code ec;
    // Without a folder there is nothing more to load, so what reading the manifest found is the
    // whole result. An error while asking counts as no folder.
    if (!std::filesystem::is_directory(questFolder, ec))
        return problems;
    // Pictures are otherwise decoded on first read, which would hide damaged data until the game
    // shows it.
    auto assets = std::make_shared<AssetCache>(questFolder, AssetCache::Pictures::Verified);
    // A store separate from the engine's, so what is loaded here ends with this call. It is
    // declared before scenes and thus destroyed after them, since fields of scene objects can
    // point at its templates.
    ResourceStore store(engine.registry(), questFolder, assets);
    std::vector<std::vector<std::unique_ptr<GameObject>>> scenes;
    std::unordered_map<const GameObject*, SourcePos> positions;
    SceneLoader::FieldPositions fieldPositions;
    SceneLoader::FieldSet brokenFields;
    bool anyUnread = false;
    // A template that does not read is tried again by every load that names it: its problem is
    // reported once.
    std::set<std::string> reported;
    // Problems count as the same when str() gives the same text. Those from the manifest are
    // already in the list and do not pass through here.
    auto add = [&](const std::vector<ContentProblem>& ps) {
        for (const ContentProblem& p : ps)
            if (reported.insert(p.str()).second)
                problems.push_back(p);
    };
    // Merges one loader's results before it goes away. The position maps are keyed by object
    // address, which stays valid because ownership moves without moving the objects: scene roots
    // go to scenes, templates to the store.
    auto take = [&](SceneLoader& loader) {
        add(loader.problems());
        add(loader.warnings());
        brokenFields.insert(loader.brokenFields().begin(), loader.brokenFields().end());
        anyUnread = anyUnread || !loader.unreadFiles().empty();
        positions.insert(loader.objectPositions().begin(), loader.objectPositions().end());
        fieldPositions.insert(loader.fieldPositions().begin(), loader.fieldPositions().end());
        // Kept even when they have problems, so each template is reported once.
        loader.commit();
    };
    std::vector<std::string> unreadScenes;
    for (const std::string& file : quest.scenes()) {
        // Each scene gets a new loader but the same store, so a template committed by one scene is
        // found loaded by the next.
        SceneLoader loader(store);
        loader.parseScene(file);
        if (!loader.sceneParsed())
            unreadScenes.push_back(file);
        // Does nothing for an unread file, yet an entry is still added to scenes below, which
        // keeps its indexes in step with the quest's scene list.
        loader.buildScene();
        loader.resolveAll();
        scenes.push_back(loader.takeRoots());
        take(loader);
    }
    for (const std::string& name : store.available()) {
        // Loaded by a scene, or by an earlier template in this loop that refers to it.
        if (store.loaded(name))
            continue;
        SceneLoader loader(store);
        // With no referring value given, a problem with the name or file is placed at the template
        // file itself.
        loader.loadTemplate(name);
        loader.resolveAll();
        take(loader);
    }
    std::map<int, QuestCheck> checks;
    {
        auto& l = checkList();
        std::lock_guard lock(l.mutex);
        // The checks run from a copy, without the lock, so a check may add or remove checks
        // without deadlocking on the mutex. Such a change counts from the next call.
        checks = l.checks;
    }
    // The quest-wide checks reason over every scene: with one unread, what they would find
    // missing is mostly what that file holds.
    if (!unreadScenes.empty()) {
        // One warning for each unread scene, then a return: neither the added checks nor the
        // caller's run.
        for (const std::string& file : unreadScenes)
            problems.push_back(ContentProblem{SourcePos{file, 0, 0}, "", "",
                                              "the quest's route and panels are checked once this scene reads",
                                              true});
        return problems;
    }
    QuestCheckContext cx{quest, engine, store, scenes, problems, positions, fieldPositions, brokenFields};
    std::vector<QuestCheck> all;
    for (auto& [id, check] : checks)
        all.push_back(check);
    all.insert(all.end(), moreChecks.begin(), moreChecks.end());
    // Marks where the checks' problems begin, so the erase below spares the loaders' warnings.
    // With 3 entries from loading and an error and a warning from the checks, 4 remain when a file
    // was unread.
    const std::size_t loadProblems = problems.size();
    for (auto& check : all) {
        // A check that throws becomes a problem of its own: what it reported before stays, and the
        // checks after it still run.
        try {
            check(cx);
        } catch (const std::exception& e) {
            problems.push_back(ContentProblem{{}, "", "", std::string("a quest check failed: ") + e.what()});
        }
    }
    // The checks' warnings weigh what the whole route reaches; with a file of it unread they
    // would only repeat that it is missing.
    if (anyUnread)
        problems.erase(std::remove_if(problems.begin() + static_cast<std::ptrdiff_t>(loadProblems), problems.end(),
                                      [](const ContentProblem& p) { return p.warning; }),
                       problems.end());
    return problems;
}

// --- schema ---

namespace {

using json = nlohmann::json;

// Collects shared definitions while walking the types. fieldsSchema asks each field's codec for
// its schema, and the codec can call back into recordRef, which defines a record under $defs and
// returns a reference to it.
class SchemaWriter final : public SchemaContext
{
public:
    explicit SchemaWriter(Registry& r) : reg_(r) {}
    Registry& registry() override { return reg_; }
    json recordRef(const TypeDesc& t) override
    {
        const std::string key = "record." + t.name;
        // A record is described once, however many fields use it; later calls only return the
        // reference.
        if (!defs_.contains(key)) {
            defs_[key] = json::object(); // first, so a record that holds itself ends
            defs_[key] = fieldsSchema(t, t.name + " (record)");
        }
        return {{"$ref", "#/$defs/" + key}};
    }
    json fieldsSchema(const TypeDesc& t, const std::string& title)
    {
        json props = json::object();
        for (const FieldDesc* f : t.fields()) {
            json s = f->codec->schema(*this);
            if (!f->doc.empty())
                s["description"] = s.contains("description")
                                       ? f->doc + " (" + s["description"].get<std::string>() + ")"
                                       : f->doc + " (" + f->codec->typeName() + ")";
            else if (!s.contains("description"))
                s["description"] = f->codec->typeName();
            if (f->state)
                s["readOnly"] = true; // run-time state: content does not set it
            props[f->name] = std::move(s);
        }
        // Closing the object to other members matches the loader, which reports unknown fields as
        // problems.
        json out = {{"type", "object"}, {"title", title}, {"properties", props}, {"additionalProperties", false}};
        if (!t.doc.empty())
            out["description"] = t.doc;
        return out;
    }
    json& defs() { return defs_; }

private:
    Registry& reg_;
    json defs_ = json::object();
};

json objectSchema(bool nameRequired)
{
    json props = {{"name", {{"type", "string"}, {"minLength", 1}}},
                  {"active", {{"type", "boolean"}}},
                  {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/Component"}}}}},
                  {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/Object"}}}}}};
    json out = {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
    // Nested objects must be named. A template's root may go without, since the loader then takes
    // the file's name, and as the top of a file it may carry $schema.
    if (nameRequired)
        out["required"] = {"name"};
    else
        out["properties"]["$schema"] = {{"type", "string"}};
    return out;
}

// Describes the forms SceneLoader::resolve accepts: null for no reference, a bare string as path,
// or an object. minProperties refuses an empty object.
json refSchema(bool withType)
{
    json obj = {{"type", "object"},
                {"properties", {{"path", {{"type", "string"}}}, {"template", {{"type", "string"}}}}},
                {"minProperties", 1},
                {"additionalProperties", false}};
    if (withType)
        obj["properties"]["type"] = {{"type", "string"}, {"description", "the component's registered type"}};
    return {{"anyOf", {{{"type", "null"}}, {{"type", "string"}, {"description", "an object path"}}, obj}}};
}

json questSchema()
{
    // Shared by width and height; both bounds are inclusive. The settings member below is left
    // open to any content.
    json side = {{"type", "integer"}, {"minimum", 1}, {"maximum", 100000}};
    return {{"type", "object"},
            {"properties",
             {{"$schema", {{"type", "string"}}},
              {"name", {{"type", "string"}, {"minLength", 1}}},
              {"id", {{"type", "string"}, {"minLength", 1}}},
              {"scenes", {{"type", "array"}, {"items", {{"type", "string"}}}, {"minItems", 1}}},
              {"screenWidth", side},
              {"screenHeight", side},
              {"settings", {{"type", "object"}}}}},
            {"required", {"name", "id", "scenes"}},
            {"additionalProperties", false}};
}

} // namespace

json sceneSchema(const Registry& constRegistry)
{
    Registry& registry = const_cast<Registry&>(constRegistry); // the contexts take it non-const; nothing changes
    SchemaWriter w(registry);
    // Sorted by name so the output does not depend on registration order.
    std::vector<const TypeDesc*> types;
    for (auto& t : registry.types())
        types.push_back(t.get());
    std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
    json oneOf = json::array();
    for (const TypeDesc* t : types) {
        // Defines records even when no creatable component has a field of that type.
        if (t->kind == TypeKind::Record)
            w.recordRef(*t);
        // Types without a factory are left out because the loader cannot create them either.
        if (t->kind != TypeKind::Component || !t->createComponent)
            continue;
        const std::string key = "component." + t->name;
        // The const on "type" keeps the oneOf branches apart: an entry can match only the branch
        // of the type it names.
        json entry = {{"type", "object"},
                      {"title", t->name},
                      {"properties",
                       {{"type", {{"const", t->name}}},
                        {"enabled", {{"type", "boolean"}}},
                        {"fields", w.fieldsSchema(*t, t->name + " fields")}}},
                      {"required", {"type"}},
                      {"additionalProperties", false}};
        w.defs()[key] = std::move(entry);
        oneOf.push_back({{"$ref", "#/$defs/" + key}});
    }
    // The generated keys start with "component." or "record.", so a registered type called Object
    // cannot overwrite the fixed names below.
    json& defs = w.defs();
    defs["Component"] = {{"oneOf", oneOf}};
    defs["Object"] = objectSchema(true);
    defs["Template"] = objectSchema(false);
    defs["Scene"] = {{"type", "object"},
                     {"properties",
                      {{"$schema", {{"type", "string"}}},
                       {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/Object"}}}}}}},
                     {"required", {"objects"}},
                     {"additionalProperties", false}};
    defs["ObjectRef"] = refSchema(false);
    defs["ComponentRef"] = refSchema(true);
    defs["Quest"] = questSchema();
    // A scene must have "objects" and a template may not, so a file cannot match both forms.
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Zandor Quest scene or template file"},
            {"anyOf", {{{"$ref", "#/$defs/Scene"}}, {{"$ref", "#/$defs/Template"}}}},
            {"$defs", defs}};
}

// --- dump ---

namespace {

using ojson = nlohmann::ordered_json;

// Writes objects recursively and passes itself to the field codecs, which turn pointers into
// references through objectRef and componentRef.
class Dumper final : public DumpContext
{
public:
    Dumper(Registry& r, ResourceStore* store) : reg_(r), store_(store) {}
    Registry& registry() override { return reg_; }

    json objectRef(const GameObject* g) override
    {
        if (!g)
            return nullptr;
        // Live objects are named by their absolute path. The rest handles objects outside a scene,
        // which are templates of the store or stand alone.
        if (g->scene())
            return g->path();
        const GameObject* root = g;
        std::string rel;
        // The path grows from its end while climbing: leaf C under B under root A gives "/C", then
        // "/B/C". The root's own name is left out, and the leading slash is dropped later, as
        // paths inside a template are relative.
        while (root->parent()) {
            rel = "/" + root->name() + rel;
            root = root->parent();
        }
        std::string name = store_ ? store_->nameOf(root) : std::string();
        // The root is not a known template, or there is no store. The loader does not accept this
        // form back.
        if (name.empty())
            return {{"detached", g->path()}};
        json out = {{"template", name}};
        if (!rel.empty())
            out["path"] = rel.substr(1);
        return out;
    }
    json componentRef(const Component* c) override
    {
        if (!c)
            return nullptr;
        json obj = objectRef(&c->gameObject());
        const TypeDesc* d = reg_.typeOf(*c);
        std::string type = d ? d->name : c->typeName();
        // A plain path has no room for the type, so it is wrapped in an object; template and
        // detached references are objects already and just gain a member.
        if (obj.is_string())
            return {{"path", obj}, {"type", type}};
        obj["type"] = type;
        return obj;
    }

    ojson object(const GameObject& g)
    {
        ojson out;
        out["name"] = g.name();
        out["active"] = g.activeSelf();
        ojson comps = ojson::array();
        for (auto& c : g.components()) {
            if (c->destroyPending())
                continue;
            ojson e;
            // An unregistered component is still listed under its own type name, but with empty
            // fields, as there is no description to read them by.
            const TypeDesc* d = reg_.typeOf(*c);
            e["type"] = d ? d->name : c->typeName();
            e["enabled"] = c->enabled();
            ojson fields = ojson::object();
            if (d) {
                void* self = d->fromComponent(const_cast<Component&>(*c));
                // The codec's json passes through redactedIfSecret before it reaches the output.
                // Going through text converts it to ordered_json; keys inside a value come out
                // sorted, because plain json keeps them so.
                for (const FieldDesc* f : d->fields())
                    fields[f->name] = ojson::parse(redactedIfSecret(*f, f->codec->dump(f->address(self), *this)).dump());
            }
            e["fields"] = std::move(fields);
            comps.push_back(std::move(e));
        }
        out["components"] = std::move(comps);
        ojson children = ojson::array();
        for (auto& ch : g.children())
            if (!ch->destroyPending())
                children.push_back(object(*ch));
        out["children"] = std::move(children);
        return out;
    }

private:
    Registry& reg_;
    ResourceStore* store_;
};

// An object outside a scene has no engine of its own, so the current one supplies the registry and
// the store.
Engine& engineOf(const GameObject& g) { return g.scene() ? g.scene()->engine() : Engine::current(); }

} // namespace

ojson dumpScene(const Scene& scene)
{
    Engine& e = scene.engine();
    // The dump also works without an open quest folder: the store may be null, and template
    // objects then show as detached.
    Dumper d(e.registry(), e.findService<ResourceStore>());
    ojson out;
    out["scene"] = scene.name();
    out["buildIndex"] = scene.buildIndex();
    ojson objects = ojson::array();
    for (auto& r : scene.roots())
        if (!r->destroyPending())
            objects.push_back(d.object(*r));
    out["objects"] = std::move(objects);
    return out;
}

ojson dumpObject(const GameObject& object)
{
    Engine& e = engineOf(object);
    Dumper d(e.registry(), e.findService<ResourceStore>());
    return d.object(object);
}

} // namespace zq
