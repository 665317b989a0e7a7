/*
 * Carries objects and components from creation to destruction. _objects owns every object, while
 * the roots, the child lists and _components hold plain pointers that are unlinked before the
 * target is freed. Start and update steps walk _components by index, and a destroyed component
 * leaves a null in its slot until CompactComponents closes the gaps. Destroy requests wait in
 * queues until ProcessDestroys, whereas Reset and Clear destroy at once.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/ProcessState.h"
#include "platform/engine/RoutineScheduler.h"

namespace Engine {
namespace {

// Objects first: what they do while being destroyed lands in state that is reset after them.
[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Objects, "Engine.Scene", [] { Scene::Active().Clear(); });

}  // namespace

Scene& Scene::Active() {
    static Scene scene;
    return scene;
}

// Ownership is flat: a child is also owned by _objects, and its parent only points to it.
GameObject* Scene::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* raw = object.get();
    _objects.push_back(std::move(object));
    if (parent) {
        raw->_transform._parent = &parent->_transform;
        raw->_transform.Touch();
        parent->_transform._children.push_back(&raw->_transform);
    } else {
        _roots.push_back(raw);
    }
    return raw;
}

// For "Canvas/Home/Play" the root name is "Canvas" and "Home/Play" goes to Transform::Find.
// Without a slash the whole path is the root name. When a matching root lacks the rest of the
// path, the search goes on to the next root of that name.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : _roots) {
        if (root->Name() != rootName || root->_destroying) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) {
            return t->GetGameObject();
        }
    }
    return nullptr;
}

void Scene::RegisterComponent(Component* component) {
    _components.push_back(component);
    if (_batchDepth > 0) {
        _batched.emplace_back(component);
    }
}

void Scene::EndBatch() {
    if (--_batchDepth > 0) {
        return;
    }
    // Moved out first, because enabling a component can run code that opens another batch and adds
    // to _batched during the walk.
    auto batched = std::move(_batched);
    _batched.clear();
    for (auto& ref : batched) {
        if (Component* c = ref.Get()) {
            c->RefreshActiveState();
        }
    }
}

void Scene::MoveToRoots(GameObject* object, int index) {
    // With three roots, index 3 inserts at the end and index 4 or -1 appends, so an index out of
    // range is not an error.
    if (index < 0 || index > static_cast<int>(_roots.size())) {
        _roots.push_back(object);
    } else {
        _roots.insert(_roots.begin() + index, object);
    }
}

void Scene::RemoveFromRoots(GameObject* object) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), object), _roots.end());
}

void Scene::RunStarts() {
    // Components enabled by another's Start start in the same step.
    bool startedAny = true;
    while (startedAny) {
        startedAny = false;
        // The size is read again each time, so components created by a Start are reached in the
        // same pass. The outer loop repeats until a pass starts nothing, which catches earlier
        // entries that became active meanwhile.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i];
            if (c && !c->_started && c->_active && !c->_destroying) {
                // Set before the call, so Start runs once per component and nothing of it is
                // touched afterwards.
                c->_started = true;
                c->Start();
                startedAny = true;
            }
        }
    }
}

void Scene::RunUpdates() {
    // Components created during this step first update next frame, after their Start.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        // A component activated during this step but not yet started is passed over until
        // RunStarts has reached it.
        if (c && c->_started && c->_active && !c->_destroying) {
            c->Update();
        }
    }
}

void Scene::QueueDestroy(GameObject* object) {
    if (!object->_destroying) {
        // Set at request time, so lookups and updates that test the flag skip the object at once
        // and a second request is ignored.
        object->_destroying = true;
        _pendingObjects.emplace_back(object);
    }
}

void Scene::QueueDestroy(Component* component) {
    if (!component->_destroying) {
        _pendingComponents.emplace_back(component);
    }
}

void Scene::ProcessDestroys() {
    // Destroys requested by OnDestroy callbacks are carried out in the same step.
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        // Each queue is moved out before its walk, because OnDestroy may queue more; the outer
        // loop picks those up.
        auto components = std::move(_pendingComponents);
        _pendingComponents.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) {
                DestroyComponentNow(c);
            }
        }
        auto objects = std::move(_pendingObjects);
        _pendingObjects.clear();
        for (auto& ref : objects) {
            if (GameObject* o = ref.Get()) {
                DestroyNow(o);
            }
        }
    }
    CompactComponents();
}

// The order matters: the component is disabled and its routines stopped before OnDestroy, and it
// is unlinked and freed only after its callbacks, which can therefore still reach the owner. A
// component that never awoke gets no OnDestroy.
void Scene::DestroyComponentNow(Component* component) {
    component->_destroying = true;
    component->RefreshActiveState();  // OnDisable when it was active
    RoutineScheduler::Instance().StopAll(component);
    if (component->_awoken) {
        component->OnDestroy();
    }
    GameObject* owner = component->_gameObject;
    auto it = std::find(_components.begin(), _components.end(), component);
    if (it != _components.end()) {
        *it = nullptr;
        _componentsDirty = true;
    }
    auto& list = owner->_components;
    auto owned =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
    if (owned != list.end()) {
        // Held until the end of the block, so the destructor runs when the list no longer contains
        // the component.
        std::unique_ptr<Component> dying = std::move(*owned);
        list.erase(owned);
    }
}

void Scene::DestroyNow(GameObject* object) {
    object->_destroying = true;
    // Children first, so that every component sees its parent still in place.
    while (!object->_transform._children.empty()) {
        // Each call removes the child from this list, which is what ends the loop.
        DestroyNow(object->_transform._children.back()->_gameObject);
    }
    while (!object->_components.empty()) {
        DestroyComponentNow(object->_components.back().get());
    }
    if (Transform* parent = object->_transform._parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->_transform),
                       siblings.end());
    } else {
        RemoveFromRoots(object);
    }
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [&](const auto& p) { return p.get() == object; });
    if (it != _objects.end()) {
        std::unique_ptr<GameObject> dying = std::move(*it);
        _objects.erase(it);
    }
}

void Scene::CompactComponents() {
    if (_componentsDirty) {
        std::erase(_components, nullptr);
        _componentsDirty = false;
    }
}

void Scene::Reset() {
    // Collected first, because DestroyNow edits _roots. Only the root's own survivor flag counts:
    // a survivor's children stay with it, and a child marked as survivor under an ordinary root is
    // destroyed.
    std::vector<GameObject*> doomed;
    for (GameObject* root : _roots) {
        if (!root->_survivor) {
            doomed.push_back(root);
        }
    }
    for (GameObject* root : doomed) {
        DestroyNow(root);
    }
    CompactComponents();
}

void Scene::Clear() {
    // Reading the last root afresh each time also takes in roots that callbacks create while
    // others are being destroyed.
    while (!_roots.empty()) {
        DestroyNow(_roots.back());
    }
    _pendingObjects.clear();
    _pendingComponents.clear();
    CompactComponents();
    RoutineScheduler::Instance().Clear();
}

}  // namespace Engine
