#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Engine;
class GameObject;
class Scene;
class Transform;
struct TypeDesc;

// Base of every component. Hooks are virtual with empty defaults; the engine calls them, each
// through the failure dispatcher, at these moments:
//
//   awake()               once, when the object is first active in the scene (at creation, or at its
//                         first activation); also for a disabled component
//   onEnable()            when the component becomes enabled on an active object (after awake)
//   onDisable()           when it stops being so: disabled, object hidden, or before destruction
//   start()               once, in the start phase of the first frame in which it is enabled and
//                         active, before its first update; components made during a frame start in
//                         the next frame's start phase (or the same one, if made by a start hook)
//   update()              once a frame, in scene order, while enabled and active
//   lateUpdate()          once a frame after routines and tweens, in scene order
//   onDestroy()           when the object or the component is really destroyed at the end of the frame
//                         (only if awake ran); children before their parent
//   onApplicationFocus()  when the app gains (true) or loses (false) focus; enabled and active only
//   onApplicationPause()  when the app is paused (true) or resumed (false); enabled and active only
//   onPointerDown/Up/Click, onTouchDown   from the input layer, for UI objects and collider objects
class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene* scene() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    // The registered description of this component's class (throws when the class is unregistered).
    const TypeDesc& typeDesc() const;
    std::string typeName() const;
    // "/Root/Child (Type)", for log lines.
    std::string describe() const;

    // Routines: run at once up to their first wait; end when the object is hidden or destroyed
    // (at the end of the frame, so they still resume in that frame's routine phase). Disabling the
    // component leaves them running. A routine that hides its own object runs on to its next wait
    // and ends there.
    RoutineHandle startRoutine(Routine r, std::string name = {});
    // Starts a routine registered for this class under that name.
    RoutineHandle startRoutine(std::string_view registeredName);
    // The same for a scene event: every component has it as its method "StartCoroutine" (the
    // routine's name as the event's argument).
    void startRoutineNamed(std::string registeredName) { startRoutine(registeredName); }
    void stopRoutine(std::string_view name);
    void stopRoutine(const RoutineHandle& h);
    void stopAllRoutines();
    int runningRoutines() const { return routineCount_; }

    // Destroys this component at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

    // Lookup helpers (see GameObject for the rules).
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInParent() const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The single active T in the scene, or null.
    template <class T> T* findObjectOfType() const;
    // An active scene object by name, or null.
    GameObject* find(std::string_view objectName) const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() { skipUpdate_ = true; }
    virtual void lateUpdate() { skipLateUpdate_ = true; }
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool) {}
    virtual void onApplicationPause(bool) {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onPointerClick() {}
    virtual void onTouchDown() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class Scene;

    void refreshLive();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false; // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool live_ = false; // enabled, active in the scene, started: gets frame hooks
    bool skipUpdate_ = false;
    bool skipLateUpdate_ = false;
    int routineCount_ = 0;
};

} // namespace zq
