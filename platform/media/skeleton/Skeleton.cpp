/*
 * Turns authored bone and slot data into a pose. Apply samples an animation's timelines at one
 * time and writes local bone poses and slot colours, and UpdateWorldTransforms then chains each
 * bone's local map onto its parent's. Bones and slot colours share their indices with the data's
 * lists, which is why names are looked up there and the index used here. Whoever changes a local
 * pose must update the world transforms afterwards, as both Apply and SetToSetupPose do.
 */
#include "platform/media/skeleton/Skeleton.h"

#include <cmath>

namespace Engine {

namespace {

// The value of a timeline at `time`: held before the first and after the last key, eased by
// the earlier key in between.
template <typename Key, typename Value, typename Mix>
bool Sample(const std::vector<Key>& keys, float time, Value& out, Mix mix) {
    // False leaves `out` untouched, which lets Apply keep the current pose for a channel without
    // keys.
    if (keys.empty()) {
        return false;
    }
    if (time <= keys.front().Time) {
        out = keys.front().Value;
        return true;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // With keys at 1 and 3, time 1.5 gives t = 0.25 before easing. The comparison is strict,
        // so at an inner key's exact time that key is already the start of the segment.
        if (time < keys[i].Time) {
            const Key& from = keys[i - 1];
            const float span = keys[i].Time - from.Time;
            const float t = span > 0.0f ? (time - from.Time) / span : 1.0f;
            out = mix(from.Value, keys[i].Value, Easing::Evaluate(from.Ease, t));
            return true;
        }
    }
    out = keys.back().Value;
    return true;
}

}  // namespace

Affine2 Affine2::FromPose(Vector2 position, float rotation, Vector2 scale) {
    const float radians = rotation * Mathf::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Scale acts first, then rotation, then translation: with rotation 90 and scale (2, 1), the
    // point (1, 0) lands at (0, 2) plus the position.
    return {c * scale.x, -s * scale.y, s * scale.x, c * scale.y, position.x, position.y};
}

// The product applies `inner` first, so a parent's map stands on the left of its child's.
Affine2 Affine2::operator*(const Affine2& inner) const {
    return {A * inner.A + B * inner.C,     A * inner.B + B * inner.D,
            C * inner.A + D * inner.C,     C * inner.B + D * inner.D,
            A * inner.X + B * inner.Y + X, C * inner.X + D * inner.Y + Y};
}

// Only a pointer to the data is kept: it must outlive the skeleton, and its bone and slot lists
// must not change in size.
Skeleton::Skeleton(const SkeletonData& data) : _data(&data) {
    _bones.resize(data.Bones.size());
    for (size_t i = 0; i < data.Bones.size(); ++i) {
        // The root has an empty parent name, which matches no named bone and so gives -1.
        _bones[i].Parent = data.FindBone(data.Bones[i].Parent);
    }
    _slotColors.resize(data.Slots.size());
    SetToSetupPose();
}

const Skeleton::Bone* Skeleton::FindBone(const std::string& name) const {
    const int index = _data->FindBone(name);
    return index >= 0 ? &_bones[static_cast<size_t>(index)] : nullptr;
}

void Skeleton::SetToSetupPose() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const BoneData& setup = _data->Bones[i];
        _bones[i].Position = setup.Position;
        _bones[i].Rotation = setup.Rotation;
        _bones[i].Scale = setup.Scale;
    }
    for (size_t i = 0; i < _slotColors.size(); ++i) {
        _slotColors[i] = _data->Slots[i].Color;
    }
    UpdateWorldTransforms();
}

void Skeleton::Apply(const AnimationData& animation, float time) {
    time = Mathf::Clamp(time, 0.0f, animation.Duration);
    auto lerp2 = [](Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); };
    for (const BoneTimeline& timeline : animation.Bones) {
        const int index = _data->FindBone(timeline.Bone);
        if (index < 0) {
            continue;
        }
        const BoneData& setup = _data->Bones[static_cast<size_t>(index)];
        Bone& bone = _bones[static_cast<size_t>(index)];
        Vector2 offset;
        if (Sample(timeline.Translate, time, offset, lerp2)) {
            // Keys are offsets from the setup pose, not from the current one, so applying the same
            // time twice gives the same pose and a later animation replaces an earlier one instead
            // of adding to it.
            bone.Position = setup.Position + offset;
        }
        float turn = 0.0f;
        if (Sample(timeline.Rotate, time, turn, Mathf::Lerp)) {
            bone.Rotation = setup.Rotation + turn;
        }
        Vector2 factor;
        if (Sample(timeline.Scale, time, factor, lerp2)) {
            // Scale keys multiply the setup scale: setup 2 with a key of 1.5 gives 3.
            bone.Scale = {setup.Scale.x * factor.x, setup.Scale.y * factor.y};
        }
    }
    for (const SlotTimeline& timeline : animation.Slots) {
        const int index = _data->FindSlot(timeline.Slot);
        if (index < 0) {
            continue;
        }
        // Unlike bone keys, colour keys are absolute and replace the setup colour; without keys
        // the slot keeps its current one.
        Sample(timeline.Color, time, _slotColors[static_cast<size_t>(index)], Color::Lerp);
    }
    UpdateWorldTransforms();
}

void Skeleton::UpdateWorldTransforms() {
    // Parents come before their children, so one pass in order suffices.
    for (Bone& bone : _bones) {
        const Affine2 local = Affine2::FromPose(bone.Position, bone.Rotation, bone.Scale);
        bone.World =
            bone.Parent >= 0 ? _bones[static_cast<size_t>(bone.Parent)].World * local : local;
    }
}

}  // namespace Engine
