/*
 * Grows, copies, searches, steps and destroys a tree of objects. New trees, empty or cloned, enter
 * through add, which links them before any hook can run. Starts and destruction are queued as refs
 * and carried out by the run functions, so an entry whose target has died meanwhile reads as null
 * and is passed over. Structural changes only set orderDirty_; the update and late update walks
 * rebuild their flat list from the tree before they begin, never in the middle.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/FieldCodec.h"

#include <unordered_map>

namespace zq {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex)
{
}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent)
{
    return add(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject& Scene::add(std::unique_ptr<GameObject> obj, GameObject* parent)
{
    // Checked before anything is linked, so a throw leaves the scene as it was; the rejected tree
    // is destroyed with obj.
    if (parent && parent->scene_ != this)
        throw std::invalid_argument("the parent " + parent->path() + " is not in this scene");
    GameObject& g = *obj;
    g.parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(obj));
    else
        roots_.push_back(std::move(obj));
    // The tree is linked and knows its scene before updateActive, so hooks woken there can already
    // use both. A root has no parent to inherit from and counts as having an active one.
    g.setScene(this);
    markStructureChanged();
    g.updateActive(parent ? parent->activeInHierarchy_ : true);
    return g;
}

namespace {

// Pairs each copied original with its copy. A pointer that is not in the maps, null included,
// comes back unchanged, so a reference out of the copied tree still names the same outside object.
class CloneMap final : public RemapContext
{
public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    const Registry* reg = nullptr;
    const Registry* registry() const override { return reg; }
    GameObject* map(GameObject* g) const override
    {
        auto it = objects.find(g);
        return it == objects.end() ? g : it->second;
    }
    Component* map(Component* c) const override
    {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// Copies the registered fields one by one, then the enabled flag. References among them still name
// the originals until remapTree runs.
std::unique_ptr<Component> cloneComponent(const Registry& reg, const Component& src)
{
    const TypeDesc* d = reg.typeOf(src);
    if (!d || !d->createComponent)
        throw std::logic_error("cannot copy component class " + demangle(typeid(src).name()) +
                               ": it is not registered");
    auto c = d->createComponent();
    for (const FieldDesc* f : d->fields()) {
        void* from = f->address(d->fromComponent(const_cast<Component&>(src)));
        void* to = f->address(d->fromComponent(*c));
        f->codec->copy(to, from);
    }
    c->setEnabled(src.enabled());
    return c;
}

// Copies depth first and records each pair in map on the way. Component 0 must be the transform. A
// plain one is already there in the new object and only takes the pose; another kind replaces it
// first. Parts awaiting destruction are left out and so get no map entry.
std::unique_ptr<GameObject> cloneTree(const Registry& reg, const GameObject& src, CloneMap& map)
{
    auto g = std::make_unique<GameObject>(src.name());
    map.objects[&src] = g.get();
    g->setActive(src.activeSelf());
    const auto& comps = src.components();
    // The transform first: a derived kind (RectTransform) is copied as such.
    if (typeid(*comps[0]) != typeid(Transform)) {
        auto t = cloneComponent(reg, *comps[0]);
        auto* tt = dynamic_cast<Transform*>(t.get());
        t.release();
        g->replaceTransform(std::unique_ptr<Transform>(tt));
    }
    g->transform().copyPoseFrom(src.transform());
    map.components[comps[0].get()] = &g->transform();
    for (size_t i = 1; i < comps.size(); ++i) {
        if (comps[i]->destroyPending())
            continue;
        Component& c = g->attach(cloneComponent(reg, *comps[i]));
        map.components[comps[i].get()] = &c;
    }
    for (auto& ch : src.children()) {
        if (ch->destroyPending())
            continue;
        auto copy = cloneTree(reg, *ch, map);
        g->adoptChild(std::move(copy));
    }
    return g;
}

// A second pass, because a field may refer to an object that is cloned later: a first child
// pointing at its second sibling finds no entry until the whole tree has been copied.
void remapTree(const Registry& reg, GameObject& g, const CloneMap& map)
{
    for (auto& c : g.components()) {
        const TypeDesc* d = reg.typeOf(*c);
        if (!d)
            continue;
        for (const FieldDesc* f : d->fields())
            f->codec->remap(f->address(d->fromComponent(*c)), map);
    }
    for (auto& ch : g.children())
        remapTree(reg, *ch, map);
}

} // namespace

std::unique_ptr<GameObject> Scene::copyOf(const GameObject& original)
{
    CloneMap map;
    map.reg = &engine_.registry();
    auto copy = cloneTree(engine_.registry(), original, map);
    remapTree(engine_.registry(), *copy, map);
    copy->setName(original.name() + "(Clone)");
    return copy;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent)
{
    return add(copyOf(original), parent);
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent)
{
    auto copy = copyOf(original);
    Transform& t = copy->transform();
    // The pose is set while the copy is still detached, so a world pose must be turned into the
    // parent's space by hand. With an unrotated, unscaled parent at (10,0,0), position (12,0,0)
    // becomes local (2,0,0). Parent rotation times local rotation gives back the requested one.
    if (parent) {
        t.setLocalPosition(parent->transform().inverseTransformPoint(position));
        t.setLocalRotation(parent->transform().rotation().inverse() * rotation);
    } else {
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
    }
    return add(std::move(copy), parent);
}

namespace {
// Tests an object before its children, in depth-first order. An inactive object ends the search of
// its whole branch, since nothing below it can be active in the hierarchy.
GameObject* findActive(GameObject& g, std::string_view name)
{
    if (!g.activeInHierarchy())
        return nullptr;
    if (g.name() == name)
        return &g;
    for (auto& c : g.children())
        if (GameObject* r = findActive(*c, name))
            return r;
    return nullptr;
}
} // namespace

GameObject* Scene::find(std::string_view name) const
{
    for (auto& r : roots_)
        if (GameObject* g = findActive(*r, name))
            return g;
    return nullptr;
}

GameObject* Scene::findPath(std::string_view path) const
{
    if (!path.empty() && path[0] == '/')
        path.remove_prefix(1);
    // "/A/B/C" loses its leading slash, then splits into the root name "A" and the rest "B/C",
    // which the root resolves. Without a slash, npos makes first the whole path and the root
    // itself is the answer. The first root of that name decides the result.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->name() == first)
            return slash == std::string_view::npos ? r.get() : r->findPath(path.substr(slash + 1));
    return nullptr;
}

void Scene::queueStart(Component& c)
{
    // Keeps a component from being queued twice or started again.
    if (c.startQueued_ || c.started_)
        return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void Scene::queueDestroy(GameObject& g)
{
    g.destroyPending_ = true;
    destroyObjects_.emplace_back(&g);
}

void Scene::queueDestroy(Component& c)
{
    c.destroyPending_ = true;
    c.refreshLive();
    destroyComponents_.emplace_back(&c);
}

void Scene::runStarts()
{
    // Components made by a start hook start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        // Taken out as a plain pointer because a start hook may append to the queue and move its
        // storage; the index loop stays valid for the same reason.
        Component* c = startQueue_[i].get();
        if (!c)
            continue;
        // Cleared before the tests below, otherwise queueStart would refuse a component that was
        // inactive now and becomes active later.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled())
            continue; // queued again when it becomes active
        // Set before the hook, so a queueStart for this component from within its own start does
        // nothing.
        c->started_ = true;
        c->refreshLive();
        engine_.dispatch("start", c, [&] { c->start(); });
    }
    startQueue_.clear();
}

void Scene::rebuildOrder()
{
    order_.clear();
    auto walk = [&](auto& self, GameObject& g) -> void {
        // A component stays listed while it wants at least one of the two hooks; each walk then
        // tests its own skip flag.
        for (auto& c : g.components_)
            if (!c->skipUpdate_ || !c->skipLateUpdate_)
                order_.push_back(c.get());
        for (auto& ch : g.children_)
            self(self, *ch);
    };
    for (auto& r : roots_)
        walk(walk, *r);
    orderDirty_ = false;
}

void Scene::runUpdates()
{
    if (orderDirty_)
        rebuildOrder();
    // Changes to the tree during the walk mark the order dirty; it is rebuilt in the next phase.
    // Components made during the walk have not started and are not in this order.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (c->live_ && !c->skipUpdate_) {
            engine_.dispatch("update", c, [c] { c->update(); });
            // The flag can turn on during the call itself. The rebuild then drops the component if
            // it skips late updates too.
            if (c->skipUpdate_)
                orderDirty_ = true;
        }
    }
}

void Scene::runLateUpdates()
{
    if (orderDirty_)
        rebuildOrder();
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (c->live_ && !c->skipLateUpdate_) {
            engine_.dispatch("lateUpdate", c, [c] { c->lateUpdate(); });
            if (c->skipLateUpdate_)
                orderDirty_ = true;
        }
    }
}

void Scene::runDestruction()
{
    // Destroy hooks may destroy more; keep going until nothing is pending.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Moved to a local list since hooks may queue more while it is walked. If a parent and its
        // child are both queued, destroying the parent first makes the child's ref null, so the
        // child is not destroyed twice.
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get())
                destroyNow(*g);
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get())
                destroyComponentNow(*c);
    }
}


void Scene::destroyNow(GameObject& g)
{
    // Children first: disable, then destroy hooks, then the objects go.
    // Index loops throughout: a hook may add components or children to the dying tree (they are
    // still active, so they wake); they go with it, with their own hooks.
    auto disable = [&](Component* cp) {
        if (cp->enableCalled_) {
            // Cleared before the hook, so the repeated disable calls below cannot run onDisable
            // twice.
            cp->enableCalled_ = false;
            engine_.dispatch("onDisable", cp, [&] { cp->onDisable(); });
        }
        cp->stopAllRoutines();
        cp->live_ = false;
    };
    auto hooks = [&](auto& self, GameObject& o) -> void {
        // Shared by both child loops. With two children at first, visited reaches 2; if a hook of
        // this object adds a third, the second loop starts at index 2 and handles just that one.
        size_t visited = 0;
        for (; visited < o.children_.size(); ++visited)
            self(self, *o.children_[visited]);
        for (size_t i = 0; i < o.components_.size(); ++i)
            disable(o.components_[i].get());
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component* cp = o.components_[i].get();
            disable(cp); // added by an onDisable or onDestroy hook of this object
            if (cp->awoken_)
                engine_.dispatch("onDestroy", cp, [&] { cp->onDestroy(); });
            cp->stopAllRoutines(); // a destroy hook may have started one
        }
        for (; visited < o.children_.size(); ++visited)
            self(self, *o.children_[visited]);
        o.activeInHierarchy_ = false;
    };
    hooks(hooks, g);
    // From here every Ref into the tree reads as null.
    auto kill = [&](auto& self, GameObject& o) -> void {
        for (auto& ch : o.children_)
            self(self, *ch);
        for (auto& c : o.components_)
            c->lifeToken()->alive = false;
        o.lifeToken()->alive = false;
    };
    kill(kill, g);
    // Ownership is taken out of the tree first and the memory released last, when refs already
    // read as null and the order is marked for rebuilding.
    auto owned = g.detach();
    markStructureChanged();
    owned.reset();
}

void Scene::destroyComponentNow(Component& c)
{
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        engine_.dispatch("onDisable", &c, [&] { c.onDisable(); });
    }
    c.stopAllRoutines();
    if (c.awoken_)
        engine_.dispatch("onDestroy", &c, [&] { c.onDestroy(); });
    c.stopAllRoutines();
    c.lifeToken()->alive = false;
    // The list owns the component, so the erase ends its life: c must not be used after it, and
    // the loop stops because its iterator is no longer valid.
    auto& list = c.gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            list.erase(it);
            break;
        }
    markStructureChanged();
}

void Scene::teardown()
{
    // Relies on destroyNow removing the root from roots_. Testing for empty each time also catches
    // roots that destroy hooks add. The queues are cleared afterwards, as those hooks may have
    // filled them.
    while (!roots_.empty())
        destroyNow(*roots_.back());
    startQueue_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    order_.clear();
}

// Counts inactive objects and those awaiting destruction as well.
size_t Scene::objectCount() const
{
    size_t n = 0;
    auto walk = [&](auto& self, const GameObject& g) -> void {
        ++n;
        for (auto& ch : g.children())
            self(self, *ch);
    };
    for (auto& r : roots_)
        walk(walk, *r);
    return n;
}

} // namespace zq
