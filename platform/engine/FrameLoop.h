// One frame of the game in a fixed order: input, Start of new components, Update in creation
// order, routines, tweens, deferred destroys, draw, end of frame (preference flush). Layers
// above the object model (input backends, tweens, drawing, storage) plug in as stages.
#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

enum class FrameStage { Input, Tweens, Draw, EndOfFrame };

class FrameLoop {
public:
    using StageId = std::uint64_t;

    // Adds a callback to a stage; callbacks of one stage run in the order they were added.
    static StageId AddStage(FrameStage stage, std::function<void()> callback);
    static void RemoveStage(StageId id);

    // Runs one frame that lasts `deltaSeconds`; the fixed clock steps exactly 1/60 s.
    static void RunFrame(double deltaSeconds = 1.0 / 60.0);
    // Runs frames on the fixed clock until game time reaches `seconds`.
    static void RunFor(double seconds);
    // Frames on the fixed clock until `done` is true or `maxFrames` have run; true if done.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000);
};

}  // namespace Engine
