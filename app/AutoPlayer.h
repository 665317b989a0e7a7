// A player bot (`--autoplay N`) that plays the way a person does, through the pointer: it taps
// the controls that stand in its way (consent, help popup, play, continue) and drags every
// loose item to its place, queuing the same raw pointer events as the mouse or an input script.
// It prints one line per finished level and ends the run once N levels are finished, or when
// play stops moving on.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Engine {
class GameObject;
}
namespace Gameplay {
class WorldItem;
}

namespace Main {

class AutoPlayer {
public:
    // Game seconds that one level may take, from its start (or from the previous finish) until
    // it is finished, before the bot gives up on the run.
    static constexpr double StuckSeconds = 180.0;
    // Frames that a drag takes from pick-up to drop, and the frames waited after a gesture
    // so that the board has answered before the next look.
    static constexpr int DragFrames = 12;
    static constexpr int SettleFrames = 6;
    // A control is tapped once it has stood still under the pointer's spot this long (its
    // canvas has finished coming in).
    static constexpr double SteadySeconds = 0.3;
    // Drops of one item that did not pack it before the bot throws it in the bin.
    static constexpr int MostAttempts = 3;
    // Spacing of the places tried inside a bag for an item that has no place of its own.
    static constexpr float FreePlaceStep = 0.05f;

    explicit AutoPlayer(int levels) : _levels(levels) {}
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Plays from the next frame on, in the frame's input stage.
    void Attach();
    // The asked number of levels was finished.
    bool Succeeded() const { return _finishedLevels >= _levels; }
    int FinishedLevels() const { return _finishedLevels; }

private:
    // One raw pointer event, `waitFrames` frames after the previous one. A drop on the bin
    // aims at wherever the bin is when the event is due (it grows in after the pick-up).
    struct PointerStep {
        enum class Kind { Down, Move, Up, Wait } StepKind = Kind::Wait;
        Engine::Vector2 Screen;
        bool AtBin = false;
    };

    void Step();
    // Counts finished levels and watches for a stall; false once the run is over.
    bool Observe();
    // Picks what to do next when no gesture is under way.
    void Plan();
    // Taps the control once it has stood still at one spot, hittable, for SteadySeconds.
    bool TapWhenSteady(Engine::GameObject* control);
    bool PlanNextDrag();
    // A point of the item that a press picks it up at (nothing in front of it, no control
    // over it), in world units.
    std::optional<Engine::Vector2> PickPoint(const Gameplay::WorldItem& item) const;
    // The `skip`+1-th place (item position, world units) found inside a bag where the item
    // would be packed, scanning each bag in order from its top-left corner.
    std::optional<Engine::Vector2> FreePlace(const Gameplay::WorldItem& item, int skip) const;
    std::optional<Engine::Vector2> BinCenter() const;
    void QueueDrag(Engine::Vector2 fromWorld, Engine::Vector2 toWorld, bool toBin);
    void Finish(const std::string& message, bool failed);

    int _levels = 0;
    int _finishedLevels = 0;
    bool _over = false;
    Engine::FrameLoop::StageId _stage = 0;
    std::deque<PointerStep> _steps;

    // The play being watched: its level, when it started, whether it was seen finished.
    int _levelIndex = -1;
    double _playStart = 0.0;
    bool _sawFinished = false;
    double _lastProgress = 0.0;

    // The control waiting to be tapped and since when it stands where it is.
    Engine::Ref<Engine::GameObject> _steadyControl;
    Engine::Vector2 _steadyAt;
    double _steadySince = 0.0;

    // The item dropped last and how often in a row it failed to pack.
    Engine::Ref<Gameplay::WorldItem> _lastItem;
    int _attempts = 0;
};

}  // namespace Main
