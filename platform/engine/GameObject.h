// A scene object: name, tag, active flag, a transform in the hierarchy, and components.
// The active scene owns every object; others hold `Ref<GameObject>`.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Engine {

class GameObject : public Object {
public:
    // A new active object at the origin of its parent (or a new root) in the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    GameObject* Parent() const;
    // "Root/Child/Grandchild".
    std::string Path() const;

    // Survives scene resets (kept as a root object).
    void MarkSurvivor();
    bool IsSurvivor() const { return _survivor; }
    // Left out of scene dumps (the SDK's host objects).
    void SetHidden(bool hidden) { _hidden = hidden; }
    bool IsHidden() const { return _hidden; }
    // Destroy() was called; the object goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Adds a component of a registered type by name; null when the name is unknown.
    Component* AddComponent(const std::string& typeName);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object first, then its descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : _transform.Children()) {
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent()) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void DestroyImmediate(GameObject*);

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Calls OnEnable/OnDisable on this subtree's components after an activity change.
    void RefreshActiveState();

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (Transform* child : _transform.Children()) {
            child->GetGameObject()->CollectInChildren<T>(out, includeInactive);
        }
    }

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _survivor = false;
    bool _hidden = false;
    bool _destroying = false;
    Transform _transform{this};
    std::vector<std::unique_ptr<Component>> _components;
};

// Removes the object (with its children) or the component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Removes it now; for scene resets and tools, never from inside its own callbacks.
void DestroyImmediate(GameObject* object);

}  // namespace Engine
