// Placement of a scene object: local position, rotation and scale relative to its parent,
// world conversions, and the parent/child links of the hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _gameObject(owner) { Touch(); }
    ~Transform() {
        if (_lastTouched == this) {
            _lastTouched = nullptr;
            _runStart = _epoch + 1;
        }
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return _gameObject; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { Assign(_localPosition, p); }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) { Assign(_localRotation, q); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { Assign(_localScale, s); }
    // Rotation about z in degrees, in [0, 360).
    float LocalEulerZ() const { return _localRotation.EulerZ(); }
    void SetLocalEulerZ(float degrees) { SetLocalRotation(Quaternion::EulerZ(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    float EulerZ() const { return Rotation().EulerZ(); }
    void SetEulerZ(float degrees) { SetRotation(Quaternion::EulerZ(degrees)); }
    // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const { return _parent; }
    // Re-parents; with `worldPositionStays` the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Descendant by a path of names ("Panel/Title"), or null.
    Transform* Find(std::string_view path) const;
    // Whether this transform is `ancestor` or lies below it (inline: the placement re-test asks
    // it of every item).
    bool IsChildOf(const Transform* ancestor) const {
        for (const Transform* node = this; node; node = node->_parent) {
            if (node == ancestor) {
                return true;
            }
        }
        return false;
    }

    // Change stamps, so that whoever keeps something derived from a placement (a world
    // outline, say) can tell in a few compares that it still holds. Every change of a local
    // placement or of a parent link, on any transform, advances Epoch(); the transform changed
    // takes the new value as its Stamp(). A transform created later has a later stamp too.
    static uint64_t Epoch() { return _epoch; }
    uint64_t Stamp() const { return _stamp; }
    // Whether neither this transform nor any of its parents changed after `epoch` (a value of
    // Epoch() taken earlier): the world placement is then the one of that moment.
    bool UnchangedSince(uint64_t epoch) const {
        for (const Transform* node = this; node; node = node->_parent) {
            if (node->_stamp > epoch) {
                return false;
            }
        }
        return true;
    }
    // The one transform that every change after `epoch` (a value of Epoch() taken earlier,
    // and since passed) was made to, or null when more than one changed or it is gone. While
    // one object is dragged, this tells that nothing else moved.
    static const Transform* OnlyChangedSince(uint64_t epoch) {
        return _runStart <= epoch + 1 ? _lastTouched : nullptr;
    }

private:
    friend class GameObject;
    friend class Scene;

    // Writing the value a placement already has is no change: components that re-apply a
    // placement every frame (a backdrop kept on the camera, say) then leave the stamps alone,
    // so a dragged item stays the only transform changed.
    template <typename T>
    void Assign(T& field, T value) {
        if (field != value) {
            field = value;
            Touch();
        }
    }

    void Touch() {
        if (_lastTouched != this) {
            _lastTouched = this;
            _runStart = _epoch + 1;
        }
        _stamp = ++_epoch;
    }

    inline static uint64_t _epoch = 0;
    // The transform changed last, and the stamp of the first of the changes made to it since
    // another one changed.
    inline static const Transform* _lastTouched = nullptr;
    inline static uint64_t _runStart = 0;
    uint64_t _stamp = 0;

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
};

}  // namespace Engine
