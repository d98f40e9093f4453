/*
 * Turns scene and template JSON into object trees in two passes. The first creates objects and
 * components and queues each component's field values; the second, resolveAll, works off the
 * queue, with codecs given this loader so they can resolve references. A reference may load a
 * template in the middle of this, which queues more fields. Problems are collected rather than
 * thrown, and placed by currentFile_, currentObject_ and fieldStack_, which must be kept in step
 * with the work. Building comes before resolveAll, and commit, which hands the staged templates to
 * the store, comes last.
 */
#include "platform/scenefiles/SceneLoader.h"

#include "platform/core/ContentFile.h"
#include "platform/core/NearestName.h"

#include "platform/scene/Registry.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scene/Transform.h"

#include <fstream>
#include <sstream>

namespace zq {

// Sections: reading files; pass 1, objects and components; pass 2, fields; references.

namespace {

std::string joinNames(const std::vector<std::string>& names)
{
    std::string s;
    for (auto& n : names)
        s += (s.empty() ? "" : ", ") + n;
    // Keeps messages readable when there is nothing to list, as in "(children: none)".
    return s.empty() ? "none" : s;
}

std::string childNames(const GameObject& g)
{
    std::vector<std::string> names;
    for (auto& c : g.children())
        names.push_back(c->name());
    return joinNames(names);
}

std::string componentTypes(const Registry& reg, const GameObject& g)
{
    std::vector<std::string> names;
    for (auto& c : g.components()) {
        const TypeDesc* d = reg.typeOf(*c);
        names.push_back(d ? d->name : c->typeName());
    }
    return joinNames(names);
}

// Limited to components so that a spelling hint does not suggest a record type.
std::vector<std::string> componentTypeNames(const Registry& reg)
{
    std::vector<std::string> names;
    for (const auto& t : reg.types())
        if (t->kind == TypeKind::Component)
            names.push_back(t->name);
    return names;
}

} // namespace

SceneLoader::SceneLoader(ResourceStore& store) : store_(store) {}
SceneLoader::~SceneLoader() = default;

Registry& SceneLoader::registry() { return store_.registry(); }
AssetCache* SceneLoader::assets() { return store_.assets(); }

// Problems found by the loader itself pass through here to get their object and field. The parts
// of fieldStack_ are joined without a separator, so a part has to bring its own dot or bracket.
void SceneLoader::problemAt(const SourcePos& pos, const std::string& message)
{
    ContentProblem p;
    p.pos = pos;
    if (p.pos.file.empty() && currentFile_)
        p.pos.file = currentFile_->name;
    p.objectPath = currentObject_;
    for (auto& f : fieldStack_)
        p.field += f;
    p.message = message;
    problems_.push_back(std::move(p));
}

void SceneLoader::problem(const JsonValue& v, const std::string& message) { problemAt(v.pos, message); }

// For positions that are stored: they are read after currentFile_ has moved on, so the file name
// has to be filled in now.
SourcePos SceneLoader::withFile(SourcePos pos, const File& f)
{
    if (pos.file.empty())
        pos.file = f.name;
    return pos;
}

// Names whose file failed to build are also in staged_, with a null root, and are left out.
std::vector<std::string> SceneLoader::stagedTemplates() const
{
    std::vector<std::string> out;
    for (auto& [n, s] : staged_)
        if (s.root)
            out.push_back(n);
    return out;
}

// Moves the built templates to the store without changing their addresses, so references already
// resolved to them stay valid. Failed ones are dropped, and a later loader on this store tries
// their files again.
void SceneLoader::commit()
{
    for (auto& [n, s] : staged_)
        if (s.root)
            store_.adopt(n, std::move(s.root));
    staged_.clear();
}

// --- reading files ---

SceneLoader::File* SceneLoader::readFile(const std::string& relativePath)
{
    // Kept in files_ through a pointer, because queued fields point at the File and into its
    // document, and both must stay in place while more files are read.
    auto f = std::make_unique<File>();
    f->name = relativePath;
    try {
        f->doc = parseJson(readContentText(store_.folder() / relativePath, relativePath), relativePath);
    } catch (const ContentError& e) {
        // A failed read is recorded twice: its problems for the report, its path for callers that
        // need to know which content is absent.
        problems_.insert(problems_.end(), e.problems().begin(), e.problems().end());
        unreadFiles_.push_back(relativePath);
        return nullptr;
    }
    files_.push_back(std::move(f));
    return files_.back().get();
}

void SceneLoader::parseScene(const std::string& relativePath) { sceneFile_ = readFile(relativePath); }

// Runs the whole sequence for a scene, except commit. The roots come back even when there are
// problems, so the caller has to look at those. Fields may point into staged templates, which
// belong to this loader until it commits.
std::vector<std::unique_ptr<GameObject>> SceneLoader::loadScene(const std::string& relativePath)
{
    parseScene(relativePath);
    buildScene();
    resolveAll();
    return takeRoots();
}

// --- pass 1: objects and components ---

void SceneLoader::buildScene()
{
    // The scene was not parsed or did not read; readFile has recorded the reason for the latter.
    if (!sceneFile_)
        return;
    File& f = *sceneFile_;
    currentFile_ = &f;
    currentObject_.clear();
    fieldStack_.clear();
    const JsonValue& doc = f.doc;
    if (!doc.isObject()) {
        problem(doc, std::string("expected a scene object {\"objects\": [...]}, found ") + doc.typeName());
        return;
    }
    for (const auto& m : doc.members())
        if (m.key != "objects" && m.key != "$schema")
            problemAt(m.keyPos, "unknown scene member '" + m.key + "'; expected objects");
    const JsonValue* objects = doc.find("objects");
    if (!objects) {
        problem(doc, "a scene needs \"objects\" (an array of objects)");
        return;
    }
    if (!objects->isArray()) {
        problem(*objects, std::string("expected an array of objects, found ") + objects->typeName());
        return;
    }
    // An item that is not an object is reported and dropped, and the others are still built.
    for (const JsonValue& e : objects->items())
        if (auto g = buildObject(f, e, "", nullptr))
            roots_.push_back(std::move(g));
}

// Looks in the store, then among the templates staged by this loader, and only then reads the
// file. The tree returned is complete in objects and components, but its fields may still be
// waiting in pending_ until resolveAll reaches them.
GameObject* SceneLoader::loadTemplate(std::string_view name, const JsonValue* where)
{
    if (GameObject* g = store_.loaded(name))
        return g;
    // A staged entry without a root has failed before and its problem is recorded. It is not
    // reported again, but brokenReference_ lets fill mark the field that names it as broken.
    if (auto it = staged_.find(name); it != staged_.end()) {
        if (!it->second.root)
            brokenReference_ = true;
        return it->second.root.get();
    }
    auto report = [&](const std::string& message) {
        if (where)
            problem(*where, message);
        else
            problemAt(SourcePos{ResourceStore::relativeFile(name), 0, 0}, message);
    };
    if (!ResourceStore::isValidName(name)) {
        report("template name '" + std::string(name) + "' must be a bare name, without path separators or '..'");
        return nullptr;
    }
    if (!store_.exists(name)) {
        const std::string hint = didYouMean(name, store_.available());
        report("no template '" + std::string(name) + "'" +
               (hint.empty() ? " (expected " + ResourceStore::relativeFile(name) + ")" : hint));
        return nullptr;
    }
    // Recorded before building, so that a template naming itself finds its own entry.
    Staged& s = staged_[std::string(name)];
    // Problems in the template file carry its own position, not the reference's.
    File* outerFile = currentFile_;
    // This can run while a field of another file is being filled. The outer context is set aside
    // and put back, so that later problems of that field are not placed in the template.
    std::string outerObject = currentObject_;
    auto outerFields = std::move(fieldStack_);
    fieldStack_.clear();
    if (File* f = readFile(ResourceStore::relativeFile(name))) {
        f->isTemplate = true;
        currentFile_ = f;
        currentObject_.clear();
        const std::string defaultName(name);
        s.root = buildObject(*f, f->doc, "", &defaultName);
        // Paths written inside the template start from this root. They are resolved in the second
        // pass, after it is set.
        f->root = s.root.get();
    }
    currentFile_ = outerFile;
    currentObject_ = std::move(outerObject);
    fieldStack_ = std::move(outerFields);
    if (!s.root)
        brokenReference_ = true;
    return s.root.get();
}

// Returns null only when the value is not a JSON object. Other mistakes are recorded and the
// object is built anyway, so one run finds as many problems as it can. A defaultName marks the
// root of a template; children and scene roots get null and need a name of their own.
std::unique_ptr<GameObject> SceneLoader::buildObject(File& f, const JsonValue& e, const std::string& parentPath,
                                                     const std::string* defaultName)
{
    currentObject_ = parentPath.empty() ? std::string() : parentPath;
    if (!e.isObject()) {
        problem(e, std::string("expected an object {\"name\", \"components\", \"children\"}, found ") + e.typeName());
        return nullptr;
    }
    const JsonValue* name = e.find("name");
    std::string objName;
    // For example, door.json with a root named "gate" gives an object named "door". It is a
    // warning, so ResourceStore::load, which throws on problems only, still succeeds.
    if (name && name->isString() && !name->asString().empty() && defaultName &&
        *defaultName != name->asString()) {
        // A template is loaded, saved and resumed by its file name: its root takes that name, so
        // that what is saved names it again.
        objName = *defaultName;
        ContentProblem w{name->pos, "/" + objName, "name",
                         "the template's root is named '" + name->asString() + "' but its file is '" +
                             objName + ".json': it is loaded, shown and saved as '" + objName + "'"};
        if (w.pos.file.empty())
            w.pos.file = f.name;
        w.warning = true;
        warnings_.push_back(std::move(w));
    } else if (name && name->isString() && !name->asString().empty())
        objName = name->asString();
    else if (name)
        problem(*name, "expected a non-empty object name");
    else if (defaultName)
        objName = *defaultName;
    else
        problem(e, "an object needs \"name\"");
    if (objName.empty())
        objName = "?";
    // The slash must come from the name member, since a template name with a path separator was
    // refused earlier; name is therefore not null here.
    if (objName.find('/') != std::string::npos)
        problem(*name, "an object name cannot contain '/': paths use it");
    const std::string path = parentPath + "/" + objName;
    currentObject_ = path;

    auto g = std::make_unique<GameObject>(objName);
    // Keyed by address, so a quest check can later place a problem where the object was written.
    objectPos_[g.get()] = e.pos;
    for (const auto& m : e.members()) {
        if (m.key == "name" || m.key == "components" || m.key == "children")
            continue;
        if (m.key == "active") {
            if (m.value.isBool())
                g->setActive(m.value.asBool());
            else
                problem(m.value, std::string("expected true or false, found ") + m.value.typeName());
        } else if (m.key != "$schema" || !defaultName || !parentPath.empty()) {
            // Also reached by "$schema" anywhere but at a template's root, where it is passed
            // over.
            problemAt(m.keyPos, "unknown object member '" + m.key + "'; expected name, active, components, children");
        }
    }
    if (const JsonValue* comps = e.find("components")) {
        if (!comps->isArray()) {
            problem(*comps, std::string("expected an array of components, found ") + comps->typeName());
        } else {
            // Shared by all component entries of this object, so that buildComponent can notice a
            // second transform.
            bool haveTransform = false;
            for (const JsonValue& c : comps->items())
                buildComponent(f, *g, path, c, haveTransform);
        }
    }
    if (const JsonValue* children = e.find("children")) {
        if (!children->isArray()) {
            problem(*children, std::string("expected an array of objects, found ") + children->typeName());
        } else {
            for (const JsonValue& c : children->items())
                if (auto child = buildObject(f, c, path, nullptr))
                    g->adoptChild(std::move(child));
            // The recursion left this at the last child; problems recorded next belong to this
            // object again.
            currentObject_ = path;
        }
    }
    return g;
}

// Attaches one component and queues its fields. A bad type ends in a problem and no component,
// while a malformed "fields" or "enabled" is reported and then ignored, so references to the
// component can still be resolved.
void SceneLoader::buildComponent(File& f, GameObject& g, const std::string& path, const JsonValue& entry,
                                 bool& haveTransform)
{
    currentObject_ = path;
    if (!entry.isObject()) {
        problem(entry, std::string("expected a component {\"type\", \"fields\"}, found ") + entry.typeName());
        return;
    }
    const JsonValue* type = entry.find("type");
    if (!type || !type->isString()) {
        problem(type ? *type : entry, "a component needs \"type\" (a registered component type name)");
        return;
    }
    const TypeDesc* d = registry().find(type->asString());
    if (!d) {
        problem(*type, "unknown component type '" + type->asString() + "'" + didYouMean(type->asString(), componentTypeNames(registry())));
        return;
    }
    if (d->kind != TypeKind::Component) {
        problem(*type, "'" + d->name + "' is not a component type");
        return;
    }
    const JsonValue* fields = entry.find("fields");
    const JsonValue* enabled = entry.find("enabled");
    for (const auto& m : entry.members())
        if (m.key != "type" && m.key != "fields" && m.key != "enabled") {
            // For a value written one level too high: {"type": "T", "speed": 3} gets the hint when
            // T has a field named speed.
            std::string hint = d->field(m.key) ? "; field values go under \"fields\"" : "";
            problemAt(m.keyPos, "unknown component member '" + m.key + "'; expected type, enabled, fields" + hint);
        }
    if (fields && !fields->isObject()) {
        problem(*fields, std::string("expected an object of field values, found ") + fields->typeName());
        fields = nullptr;
    }
    if (enabled && !enabled->isBool()) {
        problem(*enabled, std::string("expected true or false, found ") + enabled->typeName());
        enabled = nullptr;
    }

    Component* c = nullptr;
    // An object already has a transform when it is created. An entry of the plain type therefore
    // sets up the existing one, and a derived type takes its place.
    const TypeDesc* transformDesc = registry().find<Transform>();
    if (transformDesc && d->derivesFrom(*transformDesc)) {
        // Besides reporting the duplicate, this keeps a transform whose fields are already queued
        // from being replaced and destroyed before they are filled.
        if (haveTransform) {
            problem(*type, "an object has one transform; this is a second one (" + d->name + ")");
            return;
        }
        // Set before the creation steps that can fail, so after a failed first transform another
        // entry still counts as the second.
        haveTransform = true;
        if (d == transformDesc) {
            c = &g.transform();
        } else {
            if (!d->createComponent) {
                problem(*type, "component type '" + d->name + "' cannot be created");
                return;
            }
            auto made = d->createComponent();
            // made keeps ownership until the cast has succeeded, so a wrong type is destroyed on
            // return. After that, release hands the same object to a pointer of the type
            // replaceTransform takes.
            auto* t = dynamic_cast<Transform*>(made.get());
            if (!t) {
                problem(*type, "component type '" + d->name + "' is not a transform");
                return;
            }
            made.release();
            c = &g.replaceTransform(std::unique_ptr<Transform>(t));
        }
    } else {
        if (!d->createComponent) {
            problem(*type, "component type '" + d->name + "' cannot be created (it is abstract)");
            return;
        }
        c = &g.attach(d->createComponent());
    }
    if (enabled)
        c->setEnabled(enabled->asBool());
    // The empty field name stands for the component itself, for problems with fields the file
    // leaves out.
    fieldPos_[{c, std::string()}] = withFile(entry.pos, f);
    // Values wait until the objects of the file exist, because a reference may name an object
    // written further down. The entry holds plain pointers, so the object tree and the file must
    // outlive the queue.
    if (fields)
        pending_.push_back(PendingFields{&f, &g, path, c, d, fields});
}

// --- pass 2: fields ---

void SceneLoader::resolveAll()
{
    // Filling may load templates, which add pending fields at the back.
    while (!pending_.empty()) {
        // Copied and removed before filling, since fill can append to the queue. Templates that
        // refer to each other do not loop: loadTemplate stages each name once, so its fields are
        // queued once.
        PendingFields p = pending_.front();
        pending_.pop_front();
        fill(p);
    }
    // Clears the context so that a problem recorded later is not blamed on the last component.
    currentFile_ = nullptr;
    currentObject_.clear();
    fieldStack_.clear();
}

// Loads the values the file gives for one component, in file order; fields it leaves out keep what
// the component was created with. A failed field does not stop the ones after it.
void SceneLoader::fill(const PendingFields& p)
{
    currentFile_ = p.file;
    currentObject_ = p.objectPath;
    fieldStack_.clear();
    void* self = p.type->fromComponent(*p.component);
    for (const auto& m : p.fields->members()) {
        const FieldDesc* fd = p.type->field(m.key);
        if (!fd) {
            problemAt(m.keyPos, "unknown field '" + m.key + "' of " + p.type->name + p.type->unknownFieldHint(m.key));
            continue;
        }
        // Recorded before loading, so that a quest check can point at the value even if loading it
        // fails.
        fieldPos_[{p.component, m.key}] = withFile(m.value.pos, *p.file);
        // The base of the field path in problems, such as "T.speed"; parts pushed during loading
        // are added after it.
        fieldStack_.assign(1, p.type->name + "." + m.key);
        const std::size_t problemsBefore = problems_.size();
        brokenReference_ = false;
        try {
            fd->codec->load(fd->address(self), m.value, *this);
            // Runs once the value is stored, and is skipped when load throws.
            if (fd->written)
                fd->written(self);
        } catch (const ContentError& e) {
            // Recorded anew through problemAt, which adds the current object and field and keeps
            // the position the error came with.
            for (auto& q : e.problems())
                problemAt(q.pos, q.message);
        } catch (const std::exception& e) {
            problem(m.value, std::string("cannot load the value: ") + e.what());
        }
        // The count alone is not enough: naming a template that failed earlier adds no new problem
        // and shows only in brokenReference_.
        if (problems_.size() > problemsBefore || brokenReference_)
            brokenFields_.insert({p.component, m.key});
        fieldStack_.clear();
    }
}

// --- references ---

GameObject* SceneLoader::resolvePath(const JsonValue& where, std::string_view path)
{
    // The file holding the reference decides the rule. In a template, "Child/Leaf" starts from the
    // template's root; in a scene, "/Canvas/Button" starts from the scene's roots. Each form is
    // refused in the other kind of file.
    const bool inTemplate = currentFile_ && currentFile_->isTemplate;
    GameObject* g = nullptr;
    std::string_view rest;
    std::string shownBase;
    if (inTemplate) {
        if (!path.empty() && path.front() == '/') {
            problem(where, "inside a template, paths are relative to its root (\"Child/Leaf\", or \".\" for the root); "
                           "other templates are named with {\"template\": name}");
            return nullptr;
        }
        g = currentFile_->root;
        if (!g)
            return nullptr;
        // Both "." and an empty path leave nothing to walk, so they name the root itself.
        rest = path == "." ? std::string_view{} : path;
        shownBase = g->name();
    } else {
        if (path.empty() || path.front() != '/') {
            problem(where, "expected an absolute object path like \"/Canvas/Button\", found \"" + std::string(path) + "\"");
            return nullptr;
        }
        path.remove_prefix(1);
        // "/Canvas/Button" without its slash gives first "Canvas" and rest "Button". For
        // "/Canvas", slash is npos: first takes the whole text and rest stays empty, which names
        // the root object.
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        // With several roots of the same name, the first in file order is used.
        for (auto& r : roots_)
            if (r->name() == first) {
                g = r.get();
                break;
            }
        if (!g) {
            std::vector<std::string> names;
            for (auto& r : roots_)
                names.push_back(r->name());
            problem(where, "no object '/" + std::string(first) + "' at the scene root (roots: " + joinNames(names) + ")");
            return nullptr;
        }
        rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        shownBase = "/" + g->name();
    }
    // Step by step, so the message can say which name is missing where.
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Doubled and trailing slashes do not matter: "/A//B/" names the same object as "/A/B".
        if (part.empty())
            continue;
        GameObject* next = g->findChild(part);
        if (!next) {
            problem(where, "'" + shownBase + "' has no child '" + std::string(part) + "' (children: " + childNames(*g) + ")");
            return nullptr;
        }
        g = next;
        shownBase += "/" + std::string(part);
    }
    return g;
}

// Finds the object a reference names. A "type" member is only handed back through componentType
// for the caller to judge; with a null componentType it counts as an unknown member. A string
// reference leaves the caller's pointer as it was.
GameObject* SceneLoader::resolve(const JsonValue& v, const JsonValue** componentType)
{
    if (v.isString())
        return resolvePath(v, v.asString());
    if (!v.isObject()) {
        problem(v, std::string("expected a reference: null, an object path, {\"path\": ...} or {\"template\": name}, found ") +
                       v.typeName());
        return nullptr;
    }
    const JsonValue* tmpl = v.find("template");
    const JsonValue* path = v.find("path");
    const JsonValue* type = v.find("type");
    for (const auto& m : v.members())
        if (m.key != "template" && m.key != "path" && (m.key != "type" || !componentType))
            problemAt(m.keyPos, "unknown reference member '" + m.key + "'; expected " +
                                    (componentType ? "template, path, type" : "template, path"));
    if (componentType)
        *componentType = type;
    if (path && !path->isString()) {
        problem(*path, std::string("expected an object path, found ") + path->typeName());
        return nullptr;
    }
    if (!tmpl) {
        if (!path) {
            problem(v, "a reference needs \"path\" or \"template\"");
            return nullptr;
        }
        // Without "template", the object form follows the same path rules as a plain string.
        return resolvePath(*path, path->asString());
    }
    if (!tmpl->isString()) {
        problem(*tmpl, std::string("expected a template name, found ") + tmpl->typeName());
        return nullptr;
    }
    // May read the template's file now. Its objects exist on return, which is enough to walk a
    // path, though its fields may not be filled yet.
    GameObject* root = loadTemplate(tmpl->asString(), tmpl);
    if (!root || !path)
        return root;
    std::string_view rel = path->asString();
    if (!rel.empty() && rel.front() == '/') {
        problem(*path, "a path inside a template is relative to its root, without a leading '/'");
        return nullptr;
    }
    GameObject* g = root;
    std::string shown = tmpl->asString();
    while (!rel.empty()) {
        size_t slash = rel.find('/');
        std::string_view part = rel.substr(0, slash);
        rel = slash == std::string_view::npos ? std::string_view{} : rel.substr(slash + 1);
        // Steps of "." are skipped, so {"template": "door", "path": "."} names the template's
        // root.
        if (part.empty() || part == ".")
            continue;
        GameObject* next = g->findChild(part);
        if (!next) {
            problem(*path, "template '" + shown + "' has no child '" + std::string(part) + "' (children: " +
                               childNames(*g) + ")");
            return nullptr;
        }
        g = next;
        shown += "/" + std::string(part);
    }
    return g;
}

GameObject* SceneLoader::resolveObject(const JsonValue& v)
{
    // Null is a valid way to say there is no target, so it gives no problem.
    if (v.isNull())
        return nullptr;
    return resolve(v, nullptr);
}

// Finds the object first, then the one component on it that fits the field. The type written in
// the reference narrows the search; otherwise the field's own type is used.
Component* SceneLoader::resolveComponent(const JsonValue& v, const TypeDesc& want)
{
    if (v.isNull())
        return nullptr;
    const JsonValue* typeName = nullptr;
    GameObject* g = resolve(v, &typeName);
    const TypeDesc* named = &want;
    // Checked before looking at g, so a wrong path and a wrong type in the same reference are both
    // reported.
    if (typeName) {
        const TypeDesc* d = typeName->isString() ? registry().find(typeName->asString()) : nullptr;
        if (!d || d->kind != TypeKind::Component) {
            problem(*typeName, typeName->isString() ? "unknown component type '" + typeName->asString() + "'" +
                                                         didYouMean(typeName->asString(), componentTypeNames(registry()))
                                                     : std::string("expected a component type name"));
            return nullptr;
        }
        // The named type must be the wanted one or derive from it, as the result is stored in a
        // field of the wanted type.
        if (!d->derivesFrom(want)) {
            problem(*typeName, "the field needs a " + want.name + "; " + d->name + " is not one");
            return nullptr;
        }
        named = d;
    }
    // resolve has already reported why, or the template was reported when it first failed.
    if (!g)
        return nullptr;
    std::vector<Component*> found;
    for (auto& c : g->components())
        if (named->isInstance(*c))
            found.push_back(c.get());
    if (found.empty()) {
        problem(v, "no " + named->name + " on " + g->path() + " (components: " + componentTypes(registry(), *g) + ")");
        return nullptr;
    }
    // Two components that fit only the field's general type are ambiguous, and guessing would hide
    // a mistake. Once the reference names a type, the first match in component order is taken,
    // even if there are more.
    if (found.size() > 1 && !typeName) {
        problem(v, g->path() + " has " + std::to_string(found.size()) + " components that are a " + want.name + " (" +
                       componentTypes(registry(), *g) + "); name one with {\"path\": ..., \"type\": ...}");
        return nullptr;
    }
    return found.front();
}

} // namespace zq
