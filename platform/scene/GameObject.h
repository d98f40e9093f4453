#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Scene;
class Transform;

// A node of the scene tree. It owns its components (the first is always its Transform, or a
// RectTransform for UI objects) and its children. Game code holds Ref<GameObject>, never owns.
class GameObject : public Object
{
public:
    // Objects are made by Scene::createObject, by instantiation, or free-standing for templates.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    void setName(std::string n) override;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool a);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& child(int i) const;
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }

    // Moves this object under another (null: to the scene root). With worldPositionStays the world
    // pose is kept and the local one recomputed; otherwise the local pose is kept.
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    // Adds an object made elsewhere (a template copy) as the last child; hooks run if it is active.
    GameObject& adoptChild(std::unique_ptr<GameObject> child);

    Transform& transform() const { return *transform_; }
    // Swaps the plain Transform for a derived kind (RectTransform for UI objects), keeping the pose.
    Transform& replaceTransform(std::unique_ptr<Transform> t);

    template <class T, class... A> T& addComponent(A&&... args)
    {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& r = *c;
        attach(std::move(c));
        return r;
    }
    Component& attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first component of class T (derived classes included) on this object, or null.
    template <class T> T* getComponent() const
    {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_)
                return t;
        return nullptr;
    }
    // On this object or its nearest parent that has one; only objects active in the scene count,
    // as for any runtime lookup, unless includeInactive.
    template <class T> T* getComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* g = this; g; g = g->parent_)
            if (includeInactive || g->activeInHierarchy_ || g->scene_ == nullptr)
                if (auto* t = g->getComponent<T>())
                    return t;
        return nullptr;
    }
    // All components of class T on this object and its descendants, depth first; hidden objects
    // only with includeInactive.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }

    // A direct child by name, hidden ones included; null if none.
    GameObject* findChild(std::string_view childName) const;
    // A descendant by a relative path "A/B/C" through children (hidden included); null if none.
    GameObject* findPath(std::string_view relPath) const;
    // "/Root/Child/Leaf". Template objects start with their template's root name.
    std::string path() const;

    // Destroys this object with its children at the end of the frame; until then it reads as alive.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

    Scene* scene() const { return scene_; }
    GameObject& root();

    // Engine operations that scene events may bind to.
    void show() { setActive(true); }
    void hide() { setActive(false); }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class Transform;

    template <class T> void collect(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy_ && scene_)
            return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_)
                out.push_back(t);
        for (auto& ch : children_)
            ch->collect(out, includeInactive);
    }
    void setScene(Scene* s);
    void updateActive(bool parentActive);
    std::unique_ptr<GameObject> detach();

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // only objects in a scene are ever active
    bool destroyPending_ = false;
};

template <class T> T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T> T* Component::getComponentInParent() const
{
    return gameObject_->getComponentInParent<T>();
}
template <class T> std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const
{
    return gameObject_->getComponentsInChildren<T>(includeInactive);
}

} // namespace zq
