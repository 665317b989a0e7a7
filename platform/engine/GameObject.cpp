/*
 * Creates scene objects, climbs their parent chain and pushes activity changes down the hierarchy.
 * Creation and destruction are handed to the active scene, while each object owns its components
 * in a list. Parentage lives in the transform, so path building and the hierarchy check both climb
 * through it. A change of the active flag refreshes the whole subtree, whereas a newly attached
 * component is refreshed alone.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"

namespace Engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // The constructor is private and out of reach for std::make_unique, so the pointer is wrapped
    // by hand.
    return Scene::Active().Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))),
                                 parent);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->Parent()) {
        if (!o->_activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    // Setting the current value again stops here, so the subtree is not walked.
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveState();
}

GameObject* GameObject::Parent() const {
    return _transform.Parent() ? _transform.Parent()->GetGameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (const GameObject* o = Parent(); o; o = o->Parent()) {
        // Names are prepended while climbing: "C", then "B/C", then "A/B/C".
        path = o->_name + "/" + path;
    }
    return path;
}

void GameObject::MarkSurvivor() {
    if (Parent() != nullptr) {
        _transform.SetParent(nullptr, true);
    }
    _survivor = true;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto component = ComponentRegistry::Create(typeName);
    if (!component) {
        return nullptr;
    }
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner link and the list entry come before the refresh, so a callback run by it can
    // already find the component through its object.
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    Scene::Active().RegisterComponent(raw);
    raw->RefreshActiveState();
}

void GameObject::RefreshActiveState() {
    // Snapshot: a callback may add components or children.
    std::vector<Ref<Component>> components;
    for (const auto& c : _components) {
        // Refs read empty once their target dies, so a callback may destroy a component later in
        // the snapshot.
        components.emplace_back(c.get());
    }
    for (auto& c : components) {
        if (Component* live = c.Get()) {
            live->RefreshActiveState();
        }
    }
    // Collected only after this object's own components have run, so children added by their
    // callbacks are visited too.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : _transform.Children()) {
        children.emplace_back(child->GetGameObject());
    }
    for (auto& child : children) {
        if (GameObject* live = child.Get()) {
            live->RefreshActiveState();
        }
    }
}

void Destroy(GameObject* object) {
    if (object != nullptr) {
        Scene::Active().QueueDestroy(object);
    }
}

void Destroy(Component* component) {
    if (component != nullptr) {
        Scene::Active().QueueDestroy(component);
    }
}

void DestroyImmediate(GameObject* object) {
    if (object != nullptr) {
        Scene::Active().DestroyNow(object);
    }
}

}  // namespace Engine
