/*
 * Connects a component to its object, scene and engine, and keeps its lifecycle flags. setEnabled
 * pairs onEnable with onDisable through enableCalled_, queues a start that has not happened yet,
 * then refreshes live_. Type lookups go to the engine's registry, routines to its scheduler and
 * destruction to the scene. transform, name and destroy need an attached object, while scene,
 * typeName and describe also work without one.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace zq {

Component::~Component()
{
    // A component can be destroyed when no engine is current, so this asks for one in the form
    // that may return null.
    if (routineCount_ > 0)
        if (Engine* e = Engine::currentOrNull())
            e->routines().stopAll(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }
Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }

Engine& Component::engine() const
{
    if (Scene* s = scene())
        return s->engine();
    return Engine::current();
}

const std::string& Component::name() const { return gameObject_->name(); }

void Component::setEnabled(bool e)
{
    if (e == enabled_)
        return;
    enabled_ = e;
    // A component not yet attached (a template copy being built) has nothing more to do.
    if (!gameObject_)
        return;
    GameObject& g = *gameObject_;
    // On an inactive object or outside a scene only the flag changes, and no hook runs here.
    if (!g.activeInHierarchy_ || !g.scene_)
        return;
    Engine& eng = engine();
    if (e) {
        if (!enableCalled_) {
            // Set before the hook runs, so an onEnable that disables the component again still
            // gets its matching onDisable.
            enableCalled_ = true;
            eng.dispatch("onEnable", this, [&] { onEnable(); });
        }
        if (!started_)
            g.scene_->queueStart(*this);
    } else if (enableCalled_) {
        enableCalled_ = false;
        eng.dispatch("onDisable", this, [&] { onDisable(); });
    }
    refreshLive();
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy_ && !destroyPending_;
}

void Component::refreshLive()
{
    // A stored answer that goes stale when one of these inputs changes, until this runs again.
    // Unlike isActiveAndEnabled it also needs started_ and a scene, and it does not look at
    // destroyPending_.
    live_ = enabled_ && started_ && gameObject_ && gameObject_->activeInHierarchy_ && gameObject_->scene_;
}

const TypeDesc& Component::typeDesc() const
{
    const TypeDesc* d = engine().registry().typeOf(*this);
    if (!d)
        throw std::logic_error("component class " + demangle(typeid(*this).name()) + " is not registered");
    return *d;
}

std::string Component::typeName() const
{
    // Falls back to the C++ class name where typeDesc would throw, so messages can name an
    // unregistered or detached component.
    Engine* e = Engine::currentOrNull();
    if (Scene* s = scene())
        e = &s->engine();
    if (e)
        if (const TypeDesc* d = e->registry().typeOf(*this))
            return d->name;
    return demangle(typeid(*this).name());
}

std::string Component::describe() const
{
    return (gameObject_ ? gameObject_->path() : std::string("<detached>")) + " (" + typeName() + ")";
}

RoutineHandle Component::startRoutine(Routine r, std::string name)
{
    return engine().routines().start(*this, std::move(r), std::move(name));
}

RoutineHandle Component::startRoutine(std::string_view registeredName)
{
    const RoutineDesc* rd = typeDesc().routine(registeredName);
    if (!rd)
        throw std::invalid_argument("no routine named '" + std::string(registeredName) + "' on " + typeName());
    return startRoutine(rd->make(*this), std::string(registeredName));
}

void Component::stopRoutine(std::string_view name) { engine().routines().stopNamed(*this, name); }

void Component::stopRoutine(const RoutineHandle& h)
{
    // An empty handle, or one for another component's routine, is ignored.
    if (h.task() && h.task()->owner == this)
        engine().routines().stop(*h.task());
}

void Component::stopAllRoutines()
{
    if (routineCount_ > 0)
        engine().routines().stopAll(*this);
}

void Component::destroy()
{
    if (destroyPending_)
        return;
    if (this == gameObject_->transform_)
        throw std::logic_error("a Transform cannot be destroyed on its own; destroy its object");
    // The scene takes the component into its destroy queue; without a scene it is only marked.
    if (Scene* s = scene())
        s->queueDestroy(*this);
    else
        destroyPending_ = true;
}

GameObject* Component::find(std::string_view objectName) const
{
    return scene() ? scene()->find(objectName) : nullptr;
}

} // namespace zq
