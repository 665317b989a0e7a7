// Shows a skeleton on its canvas and plays its named animations on tracks (applied in track
// order, so a later track overrides what it keys): once, or looping. When a track's
// animation reaches its end, OnComplete is raised with the track and the animation's name
// (on every pass when looping); a track played once then holds its last pose until it is
// cleared or replaced. Clearing tracks leaves the pose as it is; SetToSetupPose resets it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Event.h"
#include "platform/media/skeleton/Skeleton.h"
#include "platform/media/skeleton/SkeletonData.h"
#include "platform/render/Graphic.h"

namespace Engine {

class SkeletonAnimation : public Graphic {
public:
    SkeletonAnimation();

    RecordRef<SkeletonData> SkeletonFile;
    // Played on track 0 each time the component is enabled, when set.
    std::string StartingAnimation;
    bool StartingLoop = false;
    float TimeScale = 1.0f;

    Event<int, const std::string&> OnComplete;

    // The posed skeleton; null when the file is missing or does not fit together.
    Engine::Skeleton* GetSkeleton();
    // Starts the named animation on a track from its beginning; false (with an error logged)
    // when the skeleton has no such animation or the track is negative.
    bool SetAnimation(int track, const std::string& name, bool loop);
    // The animation playing on a track, or null.
    const AnimationData* Current(int track) const;
    // Seconds into the track's animation (0 without one).
    float TrackTime(int track) const;
    void ClearTracks();
    void SetToSetupPose();
    // The whole skeleton's tint (alpha included).
    void SetTint(Engine::Color tint);
    Engine::Color Tint() const;

    // Advances every track by `seconds` (times TimeScale), poses the skeleton and raises the
    // completions that fell within the step.
    void Advance(float seconds);

    void OnEnable() override;
    void Update() override;
    void Draw(DrawList& list, const ClipRect& clip) override;
    void Fields(FieldVisitor& v) override;

private:
    struct Track {
        const AnimationData* Animation = nullptr;
        float Time = 0.0f;
        bool Loop = false;
        bool Completed = false;
    };
    // Builds the posed skeleton from the file on first use.
    bool EnsureSkeleton();

    std::unique_ptr<Engine::Skeleton> _skeleton;
    const SkeletonData* _builtFrom = nullptr;
    bool _invalidLogged = false;
    std::vector<Track> _tracks;
};

}  // namespace Engine
