// One posed instance of a skeleton: each bone's current local pose and its place in the
// skeleton's space, each slot's current colour, and a tint over the whole. Animations are
// applied onto the current pose, so a pose holds until something changes it.
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/media/skeleton/SkeletonData.h"

namespace Engine {

// A 2D affine map: x' = A x + B y + X, y' = C x + D y + Y.
struct Affine2 {
    float A = 1.0f;
    float B = 0.0f;
    float C = 0.0f;
    float D = 1.0f;
    float X = 0.0f;
    float Y = 0.0f;

    // Translation, then rotation (degrees), then scale, as a bone's local pose reads.
    static Affine2 FromPose(Vector2 position, float rotation, Vector2 scale);
    Affine2 operator*(const Affine2& inner) const;
    Vector2 Apply(Vector2 p) const { return {A * p.x + B * p.y + X, C * p.x + D * p.y + Y}; }
};

class Skeleton {
public:
    struct Bone {
        Vector2 Position;
        float Rotation = 0.0f;
        Vector2 Scale{1.0f, 1.0f};
        int Parent = -1;
        Affine2 World;  // bone space to skeleton space
    };

    explicit Skeleton(const SkeletonData& data);

    const SkeletonData& Data() const { return *_data; }
    const std::vector<Bone>& Bones() const { return _bones; }
    const Bone* FindBone(const std::string& name) const;
    const std::vector<Color>& SlotColors() const { return _slotColors; }

    // Every bone and slot back to how the skeleton is authored (the tint stays).
    void SetToSetupPose();
    // Poses the skeleton as the animation is at `time` seconds (clamped to its duration).
    void Apply(const AnimationData& animation, float time);
    // Recomputes every bone's place in the skeleton's space from the local poses.
    void UpdateWorldTransforms();

    // Multiplies every slot's colour when drawn.
    Color Tint = Color::White();

private:
    const SkeletonData* _data;
    std::vector<Bone> _bones;
    std::vector<Color> _slotColors;
};

}  // namespace Engine
