// The active scene: owns every object, keeps components in creation order for the frame's
// start and update steps, finds objects, and carries out deferred destroys.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace Engine {

class Scene {
public:
    static Scene& Active();

    // Root objects in hierarchy order.
    const std::vector<GameObject*>& Roots() const { return _roots; }
    // Object by path of names from a root ("Canvas/Home/Play"), active or not; null if none.
    GameObject* Find(std::string_view path) const;
    // Every component of type T on objects active in the hierarchy (or all), in creation order.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : _components) {
            if (c == nullptr || c->_destroying) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->IsActiveAndEnabled())) {
                out.push_back(t);
            }
        }
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Destroys every object that is not a survivor, at once.
    void Reset();
    // Destroys everything, survivors too (end of a run, tests).
    void Clear();
    size_t ObjectCount() const { return _objects.size(); }

    // Frame steps, called by the frame loop in this order.
    void RunStarts();
    void RunUpdates();
    void ProcessDestroys();

    // While a batch is open, new components are not enabled; closing the outermost batch
    // enables everything created in it, in creation order. Loading uses it so that
    // references are resolved before anyone's OnEnable runs.
    void BeginBatch() { ++_batchDepth; }
    void EndBatch();
    bool InBatch() const { return _batchDepth > 0; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);

    GameObject* Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    void RegisterComponent(Component* component);
    void MoveToRoots(GameObject* object, int index = -1);
    void RemoveFromRoots(GameObject* object);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CompactComponents();

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;  // creation order; null where destroyed
    std::vector<Ref<GameObject>> _pendingObjects;
    std::vector<Ref<Component>> _pendingComponents;
    std::vector<Ref<Component>> _batched;
    int _batchDepth = 0;
    bool _componentsDirty = false;
};

// Opens a scene batch for its lifetime.
class SceneBatch {
public:
    SceneBatch() { Scene::Active().BeginBatch(); }
    ~SceneBatch() { Scene::Active().EndBatch(); }
    SceneBatch(const SceneBatch&) = delete;
    SceneBatch& operator=(const SceneBatch&) = delete;
};

}  // namespace Engine
