/*
 * Plays animations on a skeleton built on demand from a data record and draws its slots as
 * sprites. SetAnimation fills a track, Update passes frame time to Advance, and Advance applies
 * the tracks in index order to one shared pose before raising completions. Draw reads that pose
 * and multiplies the component's colour, the tint and each slot's colour. Most entry points go
 * through EnsureSkeleton first, so they work before the component has been enabled and do little
 * or nothing when there is no usable skeleton.
 */
#include "platform/media/skeleton/SkeletonAnimation.h"

#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(SkeletonAnimation);

namespace {

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() {
    // A flying picture never catches the pointer.
    RaycastTarget = false;
}

bool SkeletonAnimation::EnsureSkeleton() {
    // The record's address tells whether the skeleton still belongs to the current file; a
    // different record leads to a rebuild, which starts from the setup pose with a white tint.
    if (_skeleton && _builtFrom == SkeletonFile.Record) {
        return true;
    }
    _skeleton.reset();
    _builtFrom = nullptr;
    if (!SkeletonFile) {
        return false;
    }
    std::string error;
    if (!SkeletonFile->Validate(error)) {
        // Update and Draw can come here every frame, so the flag limits the log to one message per
        // component.
        if (!_invalidLogged) {
            _invalidLogged = true;
            Log::Error("Skeleton " + SkeletonFile.Path + ": " + error);
        }
        return false;
    }
    _skeleton = std::make_unique<Engine::Skeleton>(*SkeletonFile.Record);
    // Set only after a successful build, so a failed one is tried again on the next call.
    _builtFrom = SkeletonFile.Record;
    return true;
}

Skeleton* SkeletonAnimation::GetSkeleton() {
    return EnsureSkeleton() ? _skeleton.get() : nullptr;
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (!EnsureSkeleton()) {
        Log::Error("Cannot play \"" + name + "\": the skeleton is missing");
        return false;
    }
    const AnimationData* animation = _skeleton->Data().FindAnimation(name);
    // Both failures return before _tracks is touched, so whatever was playing goes on.
    if (animation == nullptr || track < 0) {
        Log::Error("Cannot play \"" + name + "\" on track " + std::to_string(track) + " of " +
                   SkeletonFile.Path);
        return false;
    }
    if (static_cast<size_t>(track) >= _tracks.size()) {
        // Lower tracks not yet used are created empty: starting track 2 first also makes 0 and 1,
        // which Advance skips because their animation is null.
        _tracks.resize(static_cast<size_t>(track) + 1);
    }
    _tracks[static_cast<size_t>(track)] = {animation, 0.0f, loop, false};
    // Posed at once, so a Draw before the next Advance already shows the first frame. Bones the
    // animation has no keys for keep their present pose.
    _skeleton->Apply(*animation, 0.0f);
    return true;
}

const AnimationData* SkeletonAnimation::Current(int track) const {
    // A track played once to its end still reports its animation, since it goes on holding the
    // last pose.
    return track >= 0 && static_cast<size_t>(track) < _tracks.size()
               ? _tracks[static_cast<size_t>(track)].Animation
               : nullptr;
}

float SkeletonAnimation::TrackTime(int track) const {
    return Current(track) ? _tracks[static_cast<size_t>(track)].Time : 0.0f;
}

void SkeletonAnimation::ClearTracks() {
    _tracks.clear();
}

void SkeletonAnimation::SetToSetupPose() {
    if (EnsureSkeleton()) {
        _skeleton->SetToSetupPose();
    }
}

void SkeletonAnimation::SetTint(Engine::Color tint) {
    // The tint lives in the skeleton, so without one the call has no effect.
    if (EnsureSkeleton()) {
        _skeleton->Tint = tint;
    }
}

Engine::Color SkeletonAnimation::Tint() const {
    return _skeleton ? _skeleton->Tint : Engine::Color::White();
}

void SkeletonAnimation::Advance(float seconds) {
    if (_tracks.empty() || !EnsureSkeleton()) {
        return;
    }
    // Names are copied rather than pointed to, and handlers run after the loop, so a handler that
    // clears or resizes _tracks does not disturb the iteration.
    std::vector<std::pair<int, std::string>> completed;
    const float step = seconds * TimeScale;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        Track& track = _tracks[i];
        if (track.Animation == nullptr) {
            continue;
        }
        const float duration = track.Animation->Duration;
        track.Time += step;
        if (track.Loop) {
            // One completion per pass: with duration 1, time 0.9 and a step of 2.3, the time
            // reaches 3.2, three completions are noted and 0.2 remains. The loop ends only because
            // Validate demands a duration above zero.
            while (track.Time >= duration) {
                track.Time -= duration;
                completed.emplace_back(static_cast<int>(i), track.Animation->Name);
            }
        } else if (track.Time >= duration) {
            track.Time = duration;
            // The time stays at the duration and meets this condition again on every later step;
            // the flag keeps the completion to one.
            if (!track.Completed) {
                track.Completed = true;
                completed.emplace_back(static_cast<int>(i), track.Animation->Name);
            }
        }
        // Finished tracks are applied too, so they keep overriding what lower tracks key.
        _skeleton->Apply(*track.Animation, track.Time);
    }
    // Raised once the pose is in place: a handler may clear, reset or start a new animation.
    for (const auto& [track, name] : completed) {
        OnComplete.Invoke(track, name);
    }
}

void SkeletonAnimation::OnEnable() {
    if (!StartingAnimation.empty()) {
        SetAnimation(0, StartingAnimation, StartingLoop);
    }
}

void SkeletonAnimation::Update() {
    Advance(Time::DeltaTime());
}

void SkeletonAnimation::Draw(DrawList& list, const ClipRect& clip) {
    if (!EnsureSkeleton()) {
        return;
    }
    const Engine::Color base = Multiply(DrawColor(), _skeleton->Tint);
    // Zero alpha here would make every slot invisible, so the whole loop is skipped.
    if (base.a <= 0.0f) {
        return;
    }
    const SkeletonData& data = _skeleton->Data();
    const Transform& t = GetTransform();
    for (size_t i = 0; i < data.Slots.size(); ++i) {
        const SlotData& slot = data.Slots[i];
        const Engine::Color color = Multiply(base, _skeleton->SlotColors()[i]);
        if (!slot.Sprite || color.a <= 0.0f) {
            continue;
        }
        // The sprite at its native size in local units, placed by its pivot.
        const Vector2 size =
            slot.Sprite.NativeSize() * (Sprite::DefaultPixelsPerUnit / slot.Sprite.PixelsPerUnit());
        const Vector2 pivot = slot.Sprite.Pivot();
        // The pivot is a fraction of the size: a 100 by 40 sprite with pivot (0.5, 0.5) runs from
        // (-50, -20) to (50, 20), putting its pivot at the slot's origin.
        const float x0 = -pivot.x * size.x;
        const float y0 = -pivot.y * size.y;
        const Vector2 local[4] = {
            {x0, y0}, {x0 + size.x, y0}, {x0 + size.x, y0 + size.y}, {x0, y0 + size.y}};
        // The index is not checked because EnsureSkeleton accepts only data that passed Validate,
        // which requires every slot's bone to exist.
        const Skeleton::Bone& bone =
            _skeleton->Bones()[static_cast<size_t>(data.FindBone(slot.Bone))];
        // A corner passes through the slot's pose, then the bone's place in the skeleton, and last
        // the object's own transform.
        const Affine2 place =
            bone.World * Affine2::FromPose(slot.Position, slot.Rotation, slot.Scale);
        Vector2 screen[4];
        for (int c = 0; c < 4; ++c) {
            screen[c] = t.TransformPoint(Vector3(place.Apply(local[c]))).XY();
        }
        list.AddSprite(this, static_cast<int>(i) + 1, slot.Sprite, screen, {0.0f, 0.0f, 1.0f, 1.0f},
                       color, clip);
    }
}

void SkeletonAnimation::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("Skeleton", SkeletonFile);
    v.Field("StartingAnimation", StartingAnimation);
    v.Field("StartingLoop", StartingLoop);
    v.Field("TimeScale", TimeScale);
}

}  // namespace Engine
