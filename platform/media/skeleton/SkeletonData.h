// A skeleton as authored in content: bones in a tree with their setup pose, slots that hang
// a sprite on a bone (listed in draw order, back to front), and named animations made of
// keyframes on the bones (translation, rotation, scale) and on the slots (colour). One
// record per file: {"type": "Skeleton", "Bones": [...], "Slots": [...], "Animations": [...]}.
// Lengths are in the units of the object that shows it (canvas units on a canvas), angles
// in degrees counter-clockwise.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/media/Sprite.h"
#include "platform/tween/Ease.h"

namespace Engine {

struct BoneData {
    std::string Name;
    // Empty for the root; a parent is always listed before its children.
    std::string Parent;
    Vector2 Position;
    float Rotation = 0.0f;
    Vector2 Scale{1.0f, 1.0f};

    void Fields(FieldVisitor& v) {
        v.Field("Name", Name);
        v.Field("Parent", Parent);
        v.Field("Position", Position);
        v.Field("Rotation", Rotation);
        v.Field("Scale", Scale);
    }
};

// A sprite on a bone, placed by its pivot at `Position` in the bone's space.
struct SlotData {
    std::string Name;
    std::string Bone;
    Engine::Sprite Sprite;
    Vector2 Position;
    float Rotation = 0.0f;
    Vector2 Scale{1.0f, 1.0f};
    Engine::Color Color = Engine::Color::White();

    void Fields(FieldVisitor& v) {
        v.Field("Name", Name);
        v.Field("Bone", Bone);
        v.Field("Sprite", Sprite);
        v.Field("Position", Position);
        v.Field("Rotation", Rotation);
        v.Field("Scale", Scale);
        v.Field("Color", Color);
    }
};

// Keys hold their value at `Time` and ease towards the next key with `Ease`.
struct FloatKey {
    float Time = 0.0f;
    float Value = 0.0f;
    Engine::Ease Ease = Engine::Ease::Linear;

    void Fields(FieldVisitor& v) {
        v.Field("Time", Time);
        v.Field("Value", Value);
        v.Field("Ease", Ease);
    }
};

struct Vector2Key {
    float Time = 0.0f;
    Vector2 Value;
    Engine::Ease Ease = Engine::Ease::Linear;

    void Fields(FieldVisitor& v) {
        v.Field("Time", Time);
        v.Field("Value", Value);
        v.Field("Ease", Ease);
    }
};

struct ColorKey {
    float Time = 0.0f;
    Engine::Color Value = Engine::Color::White();
    Engine::Ease Ease = Engine::Ease::Linear;

    void Fields(FieldVisitor& v) {
        v.Field("Time", Time);
        v.Field("Value", Value);
        v.Field("Ease", Ease);
    }
};

// Translation is added to the setup position, rotation to the setup rotation, and scale
// multiplies the setup scale.
struct BoneTimeline {
    std::string Bone;
    std::vector<Vector2Key> Translate;
    std::vector<FloatKey> Rotate;
    std::vector<Vector2Key> Scale;

    void Fields(FieldVisitor& v) {
        v.Field("Bone", Bone);
        v.Field("Translate", Translate);
        v.Field("Rotate", Rotate);
        v.Field("Scale", Scale);
    }
};

// The slot's colour (alpha included) replaces its setup colour.
struct SlotTimeline {
    std::string Slot;
    std::vector<ColorKey> Color;

    void Fields(FieldVisitor& v) {
        v.Field("Slot", Slot);
        v.Field("Color", Color);
    }
};

struct AnimationData {
    std::string Name;
    float Duration = 0.0f;
    std::vector<BoneTimeline> Bones;
    std::vector<SlotTimeline> Slots;

    void Fields(FieldVisitor& v) {
        v.Field("Name", Name);
        v.Field("Duration", Duration);
        v.Field("Bones", Bones);
        v.Field("Slots", Slots);
    }
};

struct SkeletonData {
    static constexpr const char* RecordType = "Skeleton";

    std::vector<BoneData> Bones;
    std::vector<SlotData> Slots;
    std::vector<AnimationData> Animations;

    // Position in Bones, Slots or Animations by name; -1 when there is none.
    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    const AnimationData* FindAnimation(const std::string& name) const;

    // Whether the parts fit together: unique bone names, parents listed before children and
    // one root, slots on existing bones, timelines on existing bones and slots, keys in time
    // order within each animation's duration. `error` says what is wrong first.
    bool Validate(std::string& error) const;

    void Fields(FieldVisitor& v) {
        v.Field("Bones", Bones);
        v.Field("Slots", Slots);
        v.Field("Animations", Animations);
    }
};

}  // namespace Engine
