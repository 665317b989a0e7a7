// A behaviour attached to a scene object. The engine calls it when it becomes active and
// enabled, once before its first update, once per frame, when it stops being active, and
// when it is destroyed. It can also host routines (coroutines spread over frames).
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class FieldVisitor;

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // The registered type name ("SpriteRenderer"), or "" for an unregistered type.
    const std::string& TypeName() const;

    // Every field that content sets and dumps show, by its code name.
    virtual void Fields(FieldVisitor&) {}

    // Runs the routine until its first wait; it then goes on once per frame after updates.
    // On an inactive object the routine is refused with an error line and an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;

    // Brings OnEnable/OnDisable in line with the enabled flag and the object's activity.
    void RefreshActiveState();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _active = false;        // OnEnable ran without a matching OnDisable
    bool _objectActive = false;  // the object was active in the hierarchy at the last refresh
    bool _started = false;
    bool _destroying = false;
};

}  // namespace Engine
