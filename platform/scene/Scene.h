#pragma once

#include "platform/scene/GameObject.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Engine;

// A loaded scene: the roots of its object tree, plus the engine's per-scene bookkeeping (the scene
// order of update hooks, the components waiting to start, the objects waiting to be destroyed).
class Scene
{
public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    ~Scene();

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // A new empty object at the root (or under parent); its hooks run at once if it is active.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Adds an object tree made elsewhere (loaded or copied) at the root or under parent, then runs
    // awake and onEnable on its active parts.
    GameObject& add(std::unique_ptr<GameObject> obj, GameObject* parent = nullptr);
    // A copy of original (a template or a live object) with its components, references into the
    // copied tree remapped; named original's name + "(Clone)".
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    // As above, placed at a world position and rotation before its hooks run.
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // The first active object of that name in scene order; null if none.
    GameObject* find(std::string_view name) const;
    // An object by absolute path "/A/B/C" (hidden ones included); null if none.
    GameObject* findPath(std::string_view path) const;
    // The single component of class T: the first one on an active object, in scene order.
    template <class T> T* findObjectOfType() const
    {
        for (auto& r : roots_)
            for (T* c : r->getComponentsInChildren<T>(false))
                return c;
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (auto& r : roots_)
            for (T* c : r->getComponentsInChildren<T>(includeInactive))
                out.push_back(c);
        return out;
    }

    // Engine internals.
    void markStructureChanged() { orderDirty_ = true; }
    void queueStart(Component& c);
    void queueDestroy(GameObject& g);
    void queueDestroy(Component& c);
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runDestruction();
    // Destroys every object now, with their hooks (the scene is being replaced or the app quits).
    void teardown();
    // Calls a hook on every live component (focus, pause).
    template <class F> void forEachLive(F&& f);
    size_t objectCount() const;

private:
    friend class GameObject;
    void rebuildOrder();
    // The copy that instantiate adds, not yet in the scene.
    std::unique_ptr<GameObject> copyOf(const GameObject& original);
    void destroyNow(GameObject& g);
    void destroyComponentNow(Component& c);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> order_; // every component in scene order, rebuilt when the tree changes
    bool orderDirty_ = true;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
};

template <class F> void Scene::forEachLive(F&& f)
{
    // Every component, not only those in the update order: focus and pause hooks also reach
    // components that have no frame hook. Taken as refs first, so hooks may change the tree.
    std::vector<Ref<Component>> snapshot;
    auto walk = [&](auto& self, GameObject& g) -> void {
        for (auto& c : g.components())
            snapshot.emplace_back(c.get());
        for (auto& ch : g.children())
            self(self, *ch);
    };
    for (auto& r : roots_)
        walk(walk, *r);
    for (auto& r : snapshot)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            f(*c);
}

template <class T> T* Component::findObjectOfType() const
{
    return scene() ? scene()->findObjectOfType<T>() : nullptr;
}

} // namespace zq
