/*
 * Keeps a scene tree consistent while nodes are moved, switched on or off, given components and
 * destroyed. A node is owned by its parent's children_ or, at the top level of a scene, by the
 * scene's roots_; setParent() and destroy() take that ownership through detach(). updateActive()
 * combines activeSelf_ with the parent's state into activeInHierarchy_ and runs component hooks
 * when the result changes, so setActive() and setParent() call it after altering either input. On
 * an object without a scene, setActive() and attach() just record the change and run no hooks.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Engine.h"
#include "platform/core/List.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace zq {

GameObject::GameObject(std::string name) : Object(std::move(name))
{
    // The Transform goes in first, at index 0, which replaceTransform() relies on. It is linked by
    // hand because there is no scene yet and so no hook to run.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->skipUpdate_ = t->skipLateUpdate_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject()
{
    // Children go first, then the components, each clearing its life token.
    children_.clear();
    // Popping from the back destroys the Transform last, after the components added later.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::setName(std::string n) { name_ = std::move(n); }

GameObject& GameObject::child(int i) const
{
    if (i < 0 || i >= childCount())
        throw IndexOutOfRange("child index " + std::to_string(i) + " is out of range for " + path() + " with " +
                              std::to_string(childCount()) + " children");
    return *children_[static_cast<size_t>(i)];
}

void GameObject::setActive(bool a)
{
    if (activeSelf_ == a)
        return;
    activeSelf_ = a;
    // Without a scene just the flag is stored. A root has no parent to hide it, so its parent
    // state counts as true.
    if (scene_)
        updateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the combined state is unchanged: a child with activeSelf_ false stays inactive when
// its parent is shown, and its subtree is not visited. Going active, this object's components run
// their hooks before the children are reached.
void GameObject::updateActive(bool parentActive)
{
    bool now = parentActive && activeSelf_ && scene_ != nullptr;
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    // With no scene the new state must be inactive, so the current engine serves just the
    // switch-off hooks.
    Engine& eng = scene_ ? scene_->engine() : Engine::current();
    if (now) {
        // Hooks may attach components or hide this object again, so the loop uses an index, which
        // survives vector growth, and rechecks activeInHierarchy_ on each pass.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (c->destroyPending_)
                continue;
            if (!c->awoken_) {
                // Set before the call, so that a hook which hides and shows the object again does
                // not run awake twice.
                c->awoken_ = true;
                eng.dispatch("awake", c, [&] { c->awake(); });
            }
            if (!activeInHierarchy_)
                break;
            if (c->enabled_ && !c->enableCalled_) {
                c->enableCalled_ = true;
                eng.dispatch("onEnable", c, [&] { c->onEnable(); });
            }
            if (c->enabled_ && !c->started_)
                scene_->queueStart(*c);
            c->refreshLive();
        }
        for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i)
            children_[i]->updateActive(true);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // enableCalled_ pairs the hooks: onDisable runs just for components whose onEnable was
            // called.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                eng.dispatch("onDisable", c, [&] { c->onDisable(); });
            }
            c->stopAllRoutines();
            c->refreshLive();
        }
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->updateActive(false);
    }
}

// Changes the scene pointer through the whole subtree; active states and hooks are left alone.
void GameObject::setScene(Scene* s)
{
    scene_ = s;
    for (auto& ch : children_)
        ch->setScene(s);
}

int GameObject::siblingIndex() const
{
    // A free-standing root has no sibling list, so the search falls back to its own children,
    // finds no match and gives 0.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int i)
{
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list)
        return;
    int from = siblingIndex();
    // Out-of-range positions are clamped, which is how setAsLastSibling() can pass a huge index.
    // The target is the final index after removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    int to = std::clamp(i, 0, static_cast<int>(list->size()) - 1);
    if (from == to)
        return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(self));
    if (scene_)
        scene_->markStructureChanged();
}

// Unlinks the object and hands its ownership to the caller; dropping the result destroys the
// object. Null means no list owned it. scene_ is left set, so the caller can still tell where it
// belonged.
std::unique_ptr<GameObject> GameObject::detach()
{
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    std::unique_ptr<GameObject> self;
    if (list) {
        // From the back: a scene is torn down last root first, which keeps that linear.
        auto rit = std::find_if(list->rbegin(), list->rend(), [&](auto& p) { return p.get() == this; });
        if (rit != list->rend()) {
            // A reverse iterator's base() lies one element past the one it refers to, so it is
            // advanced once first to make erase hit the found entry.
            auto it = std::next(rit).base();
            self = std::move(*it);
            list->erase(it);
        }
    }
    if (scene_)
        scene_->markStructureChanged();
    parent_ = nullptr;
    return self;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays)
{
    if (newParent == parent_)
        return;
    // Walks up from the new parent; meeting this object there would close a loop and cut the
    // subtree off from the scene.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this)
            throw std::invalid_argument("cannot make " + path() + " a child of its own descendant");
    if (newParent && newParent->scene_ != scene_)
        throw std::invalid_argument("cannot move " + path() + " into another scene's tree");
    // The world pose must be read before detach() clears parent_, since it depends on the old
    // ancestors.
    Vec3 wp = transform_->position();
    Quat wr = transform_->rotation();
    Vec3 ws = transform_->lossyScale();
    Scene* s = scene_;
    auto self = detach();
    if (!self)
        return; // a free-standing object has no owner to move it from
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else if (s)
        s->roots_.push_back(std::move(self));
    if (worldPositionStays) {
        transform_->setPosition(wp);
        transform_->setRotation(wr);
        // The local scale is the old world scale divided by the parent's, per axis: world 2 under
        // a parent of 4 gives 0.5. Where the parent's scale is 0, the world value is used
        // undivided.
        Vec3 ps = newParent ? newParent->transform_->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_->setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    if (s) {
        s->markStructureChanged();
        updateActive(newParent ? newParent->activeInHierarchy_ : true);
    }
}

GameObject& GameObject::adoptChild(std::unique_ptr<GameObject> c)
{
    if (scene_)
        return scene_->add(std::move(c), this);
    GameObject& r = *c;
    c->parent_ = this;
    children_.push_back(std::move(c));
    return r;
}

Component& GameObject::attach(std::unique_ptr<Component> c)
{
    c->gameObject_ = this;
    Component& r = *c;
    components_.push_back(std::move(c));
    if (scene_) {
        scene_->markStructureChanged();
        // On an inactive object the hooks wait until updateActive() switches it on.
        if (activeInHierarchy_) {
            Engine& eng = scene_->engine();
            r.awoken_ = true;
            eng.dispatch("awake", &r, [&] { r.awake(); });
            // Checked again because awake may have disabled the component, hidden the object or
            // already led to onEnable.
            if (r.enabled_ && activeInHierarchy_ && !r.enableCalled_) {
                r.enableCalled_ = true;
                eng.dispatch("onEnable", &r, [&] { r.onEnable(); });
            }
            if (r.enabled_)
                scene_->queueStart(r);
        }
    }
    return r;
}

Transform& GameObject::replaceTransform(std::unique_ptr<Transform> t)
{
    // The pose and flags are copied first, because storing into components_[0] destroys the old
    // Transform. Carrying over awoken_ keeps awake from running a second time.
    t->copyPoseFrom(*transform_);
    t->gameObject_ = this;
    t->skipUpdate_ = t->skipLateUpdate_ = true;
    t->awoken_ = transform_->awoken_;
    t->started_ = transform_->started_;
    transform_ = t.get();
    components_[0] = std::move(t);
    if (scene_)
        scene_->markStructureChanged();
    return *transform_;
}

// Among children of the same name, the first in sibling order wins.
GameObject* GameObject::findChild(std::string_view childName) const
{
    for (auto& c : children_)
        if (c->name() == childName)
            return c.get();
    return nullptr;
}

GameObject* GameObject::findPath(std::string_view rel) const
{
    const GameObject* g = this;
    while (!rel.empty() && g) {
        size_t slash = rel.find('/');
        std::string_view part = rel.substr(0, slash);
        // Empty parts are skipped, so "/A//B/" finds the same object as "A/B", and an empty path
        // gives this object itself.
        if (!part.empty())
            g = g->findChild(part);
        rel = slash == std::string_view::npos ? std::string_view{} : rel.substr(slash + 1);
    }
    return const_cast<GameObject*>(g);
}

std::string GameObject::path() const
{
    std::string p = "/" + name_;
    for (const GameObject* g = parent_; g; g = g->parent_)
        p = "/" + g->name_ + p;
    return p;
}

GameObject& GameObject::root()
{
    GameObject* g = this;
    while (g->parent_)
        g = g->parent_;
    return *g;
}

void GameObject::destroy()
{
    if (destroyPending_)
        return;
    if (scene_) {
        scene_->queueDestroy(*this);
        return;
    }
    // A free-standing object (a template made in code) has no frame to wait for.
    destroyPending_ = true;
    if (parent_) {
        // The returned owner dies at the end of this block and deletes this object with it, so no
        // member may be touched afterwards. A free-standing root is just marked and stays with its
        // holder.
        auto self = detach();
    }
}

} // namespace zq
