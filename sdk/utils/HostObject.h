// The SDK's hidden host objects: one component of type T on its own object, hidden from the
// scene and surviving scene changes, created on first use (and again should a teardown have
// destroyed it).
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace corvel::Utils {

template <typename T>
T* HostObject(Engine::Ref<T>& ref, const char* name) {
    if (!ref) {
        Engine::GameObject* host = Engine::GameObject::Create(name);
        host->SetHidden(true);
        host->MarkSurvivor();
        ref = host->AddComponent<T>();
    }
    return ref.Get();
}

}  // namespace corvel::Utils
