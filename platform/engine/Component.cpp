#include "platform/engine/Component.h"

#include <typeinfo>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    RefreshActiveState();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroying && _gameObject && _gameObject->ActiveInHierarchy();
}

const std::string& Component::TypeName() const {
    return ComponentRegistry::NameOf(typeid(*this));
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // An inactive object runs no routines, and nothing would stop this one when the object
    // is activated and deactivated again: refuse it, as deactivating stops the running ones.
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) {
        Log::Error("Routine not started: " +
                   (_gameObject ? _gameObject->Path() : std::string("a detached component")) +
                   " is inactive");
        return {};
    }
    return RoutineScheduler::Instance().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Instance().Stop(handle);
}

void Component::StopAllRoutines() {
    RoutineScheduler::Instance().StopAll(this);
}

void Component::RefreshActiveState() {
    if (Scene::Active().InBatch() && !_awoken) {
        return;  // enabled when the batch that created it closes
    }
    bool objectActive = _gameObject->ActiveInHierarchy() && !_destroying;
    if (objectActive && !_awoken) {
        _awoken = true;
        Awake();
    }
    bool shouldBeActive = objectActive && _enabled;
    if (shouldBeActive && !_active) {
        _active = true;
        OnEnable();
    } else if (!shouldBeActive && _active) {
        _active = false;
        OnDisable();
    }
    if (_objectActive && !objectActive) {
        StopAllRoutines();  // an object that goes inactive runs no more routines
    }
    _objectActive = objectActive;
}

}  // namespace Engine
