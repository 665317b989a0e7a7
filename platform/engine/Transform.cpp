/*
 * Converts between local and world placement by recursing up the parent links, and edits those
 * links. World values are computed on demand rather than stored, so a parent's change shows in its
 * children at once. The parent pointer, the parent's child list and the scene's root list must
 * agree: an object without a parent is kept among the roots. Placement writes go through Assign()
 * or Touch() to keep the change stamps right.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace Engine {
namespace {

// Zero maps to zero, so an axis flattened by zero scale converts back to 0 instead of infinity or
// NaN.
float SafeInverse(float v) {
    return v == 0.0f ? 0.0f : 1.0f / v;
}

}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move. With position x = 10, scale 2 and no rotation, local x = 3
    // gives 16.
    Vector3 inParent = _localPosition + _localRotation * Vector3::Scale(_localScale, local);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the steps in reverse, outermost parent first: 16 - 10 = 6, times 1/2, is 3 again.
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = _localRotation.Inverse() * (inParent - _localPosition);
    return {unrotated.x * SafeInverse(_localScale.x), unrotated.y * SafeInverse(_localScale.y),
            unrotated.z * SafeInverse(_localScale.z)};
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    Assign(_localPosition, _parent ? _parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent * local, so the parent's inverse must be on the left.
    Assign(_localRotation, _parent ? _parent->Rotation().Inverse() * world : world);
}

Vector3 Transform::LossyScale() const {
    return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would make a loop, and the walks up the parents would
    // not end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) {
        return;
    }
    // Read before the links change, as these values depend on the old parent.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();

    Scene& scene = Scene::Active();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        scene.RemoveFromRoots(_gameObject);
    }
    _parent = parent;
    // The new link moves the object in the world even if its local values stay equal, which
    // Assign() would not notice.
    Touch();
    if (_parent) {
        _parent->_children.push_back(this);
    } else {
        scene.MoveToRoots(_gameObject);
    }

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3::One();
        // World scale 2 under a parent of scale 4 becomes local scale 0.5. The direct write
        // bypasses Assign(), hence the Touch() after it.
        _localScale = {scale.x * SafeInverse(parentScale.x), scale.y * SafeInverse(parentScale.y),
                       scale.z * SafeInverse(parentScale.z)};
        Touch();
    }
    _gameObject->RefreshActiveState();
}

int Transform::SiblingIndex() const {
    if (!_parent) {
        const auto& roots = Scene::Active().Roots();
        auto it = std::find(roots.begin(), roots.end(), _gameObject);
        return static_cast<int>(it - roots.begin());
    }
    const auto& siblings = _parent->_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        Scene& scene = Scene::Active();
        scene.RemoveFromRoots(_gameObject);
        scene.MoveToRoots(_gameObject, index);
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// Takes the first child with each name and does not backtrack to a later namesake. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (child->_gameObject->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace Engine
