/*
 * Looks up bones, slots and animations by name and checks that a skeleton record fits together
 * before it is used. Skeleton and SkeletonAnimation turn names into indices through these
 * searches, and some of their code leaves out checks because Validate has passed: a slot's bone
 * exists, durations are above zero and keys are in order. Loosening a rule here therefore means
 * looking at the code that relies on it.
 */
#include "platform/media/skeleton/SkeletonData.h"

#include <set>

namespace Engine {

namespace {

// Times may be equal, which lets a timeline jump at one moment, and may lie at 0 or at the
// duration itself. A channel without keys passes. Sampling searches forward for the first later
// key, so unsorted keys would pick wrong segments.
template <typename Key>
bool KeysInOrder(const std::vector<Key>& keys, float duration) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].Time < 0.0f || keys[i].Time > duration ||
            (i > 0 && keys[i].Time < keys[i - 1].Time)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns the first match in list order, or -1; that position is also the index of the bone in a
// Skeleton built from this data.
int SkeletonData::FindBone(const std::string& name) const {
    for (size_t i = 0; i < Bones.size(); ++i) {
        if (Bones[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::FindSlot(const std::string& name) const {
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (Slots[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into Animations, so it holds only as long as that list is not changed.
const AnimationData* SkeletonData::FindAnimation(const std::string& name) const {
    for (const AnimationData& animation : Animations) {
        if (animation.Name == name) {
            return &animation;
        }
    }
    return nullptr;
}

// Stops at the first problem and describes it in `error`, which is left as it was on success.
bool SkeletonData::Validate(std::string& error) const {
    if (Bones.empty()) {
        error = "a skeleton needs a bone";
        return false;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < Bones.size(); ++i) {
        const BoneData& bone = Bones[i];
        // insert reports false in `second` when the name is already there, so one call both
        // records the name and finds duplicates. Empty names are refused because an empty parent
        // marks the root.
        if (bone.Name.empty() || !seen.insert(bone.Name).second) {
            error = "bone " + std::to_string(i) + " has no name or the name of another";
            return false;
        }
        // Fails both ways: a first bone with a parent, or a later bone without one.
        if ((i == 0) != bone.Parent.empty()) {
            error = "bone \"" + bone.Name + "\": only the first bone is the root";
            return false;
        }
        if (i > 0 && seen.count(bone.Parent) == 0) {
            error = "bone \"" + bone.Name + "\": parent \"" + bone.Parent +
                    "\" is not listed before it";
            return false;
        }
    }
    // Slots and animations have sets of their own, so a slot may share its name with a bone.
    std::set<std::string> slots;
    for (const SlotData& slot : Slots) {
        if (slot.Name.empty() || !slots.insert(slot.Name).second) {
            error = "slot \"" + slot.Name + "\" has no name or the name of another";
            return false;
        }
        // The sprite is not checked here: a slot without one is valid, and drawing passes over it.
        if (FindBone(slot.Bone) < 0) {
            error = "slot \"" + slot.Name + "\": no bone \"" + slot.Bone + "\"";
            return false;
        }
    }
    std::set<std::string> animations;
    for (const AnimationData& animation : Animations) {
        const std::string where = "animation \"" + animation.Name + "\"";
        if (animation.Name.empty() || !animations.insert(animation.Name).second) {
            error = where + " has no name or the name of another";
            return false;
        }
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused as well.
        if (!(animation.Duration > 0.0f)) {
            error = where + ": the duration must be above zero";
            return false;
        }
        for (const BoneTimeline& timeline : animation.Bones) {
            // Skeleton::Apply passes over unknown names silently, so this is where a misspelt one
            // gets reported.
            if (FindBone(timeline.Bone) < 0) {
                error = where + ": no bone \"" + timeline.Bone + "\"";
                return false;
            }
            // The three channels are checked separately, as each has its own keys and they need
            // not line up.
            if (!KeysInOrder(timeline.Translate, animation.Duration) ||
                !KeysInOrder(timeline.Rotate, animation.Duration) ||
                !KeysInOrder(timeline.Scale, animation.Duration)) {
                error = where + ", bone \"" + timeline.Bone +
                        "\": keys must be in time order within the duration";
                return false;
            }
        }
        for (const SlotTimeline& timeline : animation.Slots) {
            if (FindSlot(timeline.Slot) < 0) {
                error = where + ": no slot \"" + timeline.Slot + "\"";
                return false;
            }
            // Colour keys follow the same rule as bone keys, since both are sampled by the same
            // search.
            if (!KeysInOrder(timeline.Color, animation.Duration)) {
                error = where + ", slot \"" + timeline.Slot +
                        "\": keys must be in time order within the duration";
                return false;
            }
        }
    }
    return true;
}

}  // namespace Engine
