/*
 * Drives the game from the frame loop's input stage by queuing pointer events. In a frame, Step
 * first lets Observe count finished levels and check for a stall, then sends one step from _steps,
 * and calls Plan when that queue is empty. Plan taps a control that is in the way or queues a
 * drag, and the new steps go out from the next frame on. A queued gesture therefore plays out
 * before the board is looked at again, unless Finish ends the run. Nothing happens until Attach is
 * called.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "gameplay/GameRoot.h"
#include "gameplay/board/Bag.h"
#include "gameplay/board/DustBin.h"
#include "gameplay/board/PolygonShape2D.h"
#include "gameplay/board/WorldItem.h"
#include "gameplay/controller/GameplayController.h"
#include "gameplay/levels/LevelSpawner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/OutlineMath.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/EventSystem.h"
#include "platform/render/Graphic.h"
#include "platform/render/RectTransform.h"
#include "platform/services/Application.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/tween/Tweens.h"

namespace Main {
namespace {

using Engine::Vector2;
using Gameplay::GameplayController;
using Gameplay::ItemStates;
using Gameplay::WorldItem;

// The controls the bot answers, most urgent first: the consent window (accepting, as most
// players do), the help popup ("No, thanks": the bot needs no hint), the continue button
// after a finished level, and the home screen's play button.
constexpr const char* ConsentAccept[] = {"GDPRCanvas/GDPRView/Window/Pages/Welcome/AcceptAll",
                                         "GDPRCanvas/GDPRView/Window/Pages/Declined/AcceptAll"};
constexpr const char* HelpNoThanks = "PopupsCanvas/NeedHelp/Panel/NoThanks";
constexpr const char* ContinueButton = "MasterCanvas/Gameplay/ContinueButton";
constexpr const char* HomePlay = "MasterCanvas/Home/Play";

// The object itself counts as within, so a press that lands on a button's own graphic or on a
// label nested under it passes. A null object gives false.
bool IsWithin(const Engine::GameObject* object, const Engine::GameObject* ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

// The middle of a control on the screen, when a press there would reach it (it is shown and
// nothing lies over it).
std::optional<Vector2> HittableCenter(const Engine::GameObject* control) {
    const Engine::RectTransform* rect = Engine::RectTransform::Of(control);
    if (control == nullptr || !control->ActiveInHierarchy() || rect == nullptr) {
        return std::nullopt;
    }
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are taken as diagonal opposites, so their mean is the middle: (100, 200) and
    // (300, 260) give (200, 230). The corners serve as screen pixels directly, without the
    // WorldToScreen step that board points go through.
    const Vector2 center{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    if (center.x < 0 || center.y < 0 || center.x >= static_cast<float>(Engine::Screen::Width()) ||
        center.y >= static_cast<float>(Engine::Screen::Height())) {
        return std::nullopt;
    }
    const Engine::Graphic* top = Engine::EventSystem::RaycastTop(center);
    if (top == nullptr || !IsWithin(top->GetGameObject(), control)) {
        return std::nullopt;
    }
    return center;
}

Engine::GameObject* Find(const char* path) {
    return Engine::Scene::Active().Find(path);
}

Gameplay::Levels::LevelSpawner* Spawner() {
    return Engine::Scene::Active().FindObjectOfType<Gameplay::Levels::LevelSpawner>();
}

bool IsMoving(const Engine::Component* component) {
    return component != nullptr && Engine::Tweens::IsTweening(component->GetGameObject());
}

std::vector<Vector2> Moved(std::vector<Vector2> points, Vector2 by) {
    for (Vector2& p : points) {
        p = {p.x + by.x, p.y + by.y};
    }
    return points;
}

}  // namespace

// The stage's callback holds this object's address, so it must leave the frame loop before the
// object is gone. A zero id means that Attach never ran.
AutoPlayer::~AutoPlayer() {
    if (_stage != 0) {
        Engine::FrameLoop::RemoveStage(_stage);
    }
}

void AutoPlayer::Attach() {
    _lastProgress = Engine::Time::GameTimeDouble();
    _stage = Engine::FrameLoop::AddStage(Engine::FrameStage::Input, [this] { Step(); });
}

void AutoPlayer::Finish(const std::string& message, bool failed) {
    std::fprintf(failed ? stderr : stdout, "%s\n", message.c_str());
    std::fflush(failed ? stderr : stdout);
    _over = true;
    _steps.clear();
    Engine::Application::Quit();
}

void AutoPlayer::Step() {
    if (_over || !Observe()) {
        return;
    }
    while (!_steps.empty()) {
        const PointerStep step = _steps.front();
        _steps.pop_front();
        Vector2 screen = step.Screen;
        // The aim is read again for each due step, since the bin may have moved or grown after the
        // drag was queued; the stored point serves when no bin is found.
        if (step.AtBin) {
            screen = BinCenter().value_or(screen);
        }
        switch (step.StepKind) {
            case PointerStep::Kind::Down:
                Engine::Input::QueuePointerDown(screen);
                return;
            case PointerStep::Kind::Move:
                Engine::Input::QueuePointerMove(screen);
                return;
            case PointerStep::Kind::Up:
                Engine::Input::QueuePointerUp(screen);
                return;
            case PointerStep::Kind::Wait:
                return;
        }
    }
    Plan();
}

bool AutoPlayer::Observe() {
    const double now = Engine::Time::GameTimeDouble();
    if (const GameplayController* play = GameRoot::Gameplay()) {
        const bool finished = play->Finished();
        // A new play shows as another level index or, when the same level is played again, as the
        // finished flag falling back to false. That restarts the printed time alone: _lastProgress
        // stays as it is, so restarting a level doesn't put off the stall check.
        if (play->LevelIndex() != _levelIndex || (_sawFinished && !finished)) {
            _levelIndex = play->LevelIndex();
            _playStart = now;
        }
        // Counts the change from unfinished to finished, as the flag can stay up for many frames
        // while the continue button waits; without _sawFinished each of those frames would count
        // as a level.
        if (finished && !_sawFinished) {
            ++_finishedLevels;
            _lastProgress = now;
            char line[96];
            std::snprintf(line, sizeof line, "level %d finished in %.1f s", _levelIndex,
                          now - _playStart);
            std::puts(line);
            std::fflush(stdout);
            if (Succeeded()) {
                Finish("autoplay: " + std::to_string(_finishedLevels) + " levels finished", false);
                return false;
            }
        }
        _sawFinished = finished;
    }
    if (now - _lastProgress > StuckSeconds) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "autoplay: stuck, no level finished in %.0f s (level %d, %d of %d finished)",
                      StuckSeconds, _levelIndex, _finishedLevels, _levels);
        Finish(line, true);
        return false;
    }
    return true;
}

// Returns true also while it is still waiting, which tells Plan that this control has the turn and
// nothing less urgent may act. False means that the control can't be pressed now.
bool AutoPlayer::TapWhenSteady(Engine::GameObject* control) {
    const std::optional<Vector2> center = HittableCenter(control);
    if (!center) {
        return false;
    }
    const double now = Engine::Time::GameTimeDouble();
    // The spot is compared with where the wait began, not with the previous frame, so a slow slide
    // adds up: at 0.4 pixels a frame, the third frame is 1.2 away and starts the wait over.
    if (_steadyControl.Get() != control || std::abs(center->x - _steadyAt.x) > 1.0f ||
        std::abs(center->y - _steadyAt.y) > 1.0f) {
        _steadyControl = control;
        _steadyAt = *center;
        _steadySince = now;
        return true;
    }
    if (now - _steadySince >= SteadySeconds) {
        _steps.push_back({PointerStep::Kind::Down, *center});
        _steps.push_back({PointerStep::Kind::Up, *center});
        for (int i = 0; i < SettleFrames; ++i) {
            _steps.push_back({PointerStep::Kind::Wait, *center});
        }
        // If the control is still there after the settle frames, it must stand still for another
        // full SteadySeconds before a second tap.
        _steadyControl = nullptr;
    }
    return true;
}

void AutoPlayer::Plan() {
    // A shown advertisement covers everything; it closes by itself.
    if (Engine::Max::MaxSdk::ShownAd()) {
        return;
    }
    for (const char* path : ConsentAccept) {
        if (TapWhenSteady(Find(path))) {
            return;
        }
    }
    if (TapWhenSteady(Find(HelpNoThanks))) {
        return;
    }
    const GameplayController* play = GameRoot::Gameplay();
    if (play && play->Finished() && TapWhenSteady(Find(ContinueButton))) {
        return;
    }
    if (TapWhenSteady(Find(HomePlay))) {
        return;
    }
    PlanNextDrag();
}

// False means that no drag was queued. Plan ignores the result and asks again in a later frame,
// and a state that never changes ends at the stall check in Observe.
bool AutoPlayer::PlanNextDrag() {
    const GameplayController* play = GameRoot::Gameplay();
    Gameplay::Levels::LevelSpawner* spawner = Spawner();
    if (!play || !spawner || !spawner->MainBag() || !play->CanDrag() || play->Finished() ||
        play->ShowingHint() || play->Dragging()) {
        return false;
    }
    // The board is still coming in (bags dropping, items popping up) or settling.
    const auto& items = spawner->SpawnedItems();
    if (items.size() < play->CurrentLevel().ItemsToSpawn.size()) {
        return false;
    }
    for (const Engine::Ref<Gameplay::Bag>& bag : spawner->SpawnedBags()) {
        if (IsMoving(bag.Get())) {
            return false;
        }
    }
    WorldItem* next = nullptr;
    for (const Engine::Ref<WorldItem>& ref : items) {
        WorldItem* item = ref.Get();
        if (item == nullptr) {
            continue;
        }
        if (IsMoving(item)) {
            return false;
        }
        const Engine::PolygonCollider2D* collider = item->Collider();
        // The first loose item is kept, but the loop goes on, since a later item that is still
        // moving must call off the whole plan.
        if (!next && item->CanBeMoved && item->State != ItemStates::Good && collider &&
            collider->IsActiveAndEnabled()) {
            next = item;
        }
    }
    if (!next) {
        return false;
    }
    const std::optional<Vector2> from = PickPoint(*next);
    if (!from) {
        return false;
    }

    // Drops of this item so far that left it unpacked.
    const int attempts = _lastItem.Get() == next ? _attempts + 1 : 0;
    const Vector2 position = next->GetTransform().Position().XY();
    std::optional<Vector2> place;
    // An item without LastMinute tries its FinishPosition, then FreePlace with skip 0 and 1; a
    // LastMinute item starts with FreePlace and uses skip 0, 1 and 2. With MostAttempts at 3, the
    // fourth drag in a row heads for the bin, and so does an earlier one when FreePlace finds
    // nothing.
    if (!next->LastMinute && attempts == 0) {
        place = next->FinishPosition.XY();
    } else if (attempts < MostAttempts) {
        place = FreePlace(*next, next->LastMinute ? attempts : attempts - 1);
    }
    // For an item at (1, 2) picked at (1.2, 2.1) and a place at (4, 5), the pointer lets go at
    // (4.2, 5.1).
    if (place) {
        // The item keeps its offset from the pointer while it is carried.
        QueueDrag(*from, {place->x + from->x - position.x, place->y + from->y - position.y}, false);
    } else if (BinCenter() && !play->CurrentLevel().DustBinDisabled) {
        QueueDrag(*from, *from, true);
    } else {
        return false;  // nowhere to put it: the run ends as stuck
    }
    // Recorded once a drag is queued, so frames that return early above don't use up an attempt.
    // Dragging another item in between starts the count at 0 again.
    _lastItem = next;
    _attempts = attempts;
    return true;
}

std::optional<Vector2> AutoPlayer::PickPoint(const WorldItem& item) const {
    const Engine::PolygonCollider2D* collider = item.Collider();
    if (collider == nullptr) {
        return std::nullopt;
    }
    const std::vector<Vector2>& outline = collider->CachedWorldPoints();
    const Engine::OutlineMath::Box box = collider->CachedWorldBox();
    // The pivot first, then points spread over the outline's box.
    std::vector<Vector2> candidates{item.GetTransform().Position().XY()};
    // Both indices run from 1 to 8 in ninths of the box, which leaves out its edges and gives 64
    // points besides the pivot. On a box from 0 to 9 they fall at 1, 2 and so on up to 8.
    constexpr int Grid = 9;
    for (int j = 1; j < Grid; ++j) {
        for (int i = 1; i < Grid; ++i) {
            candidates.push_back(
                {box.Min.x + (box.Max.x - box.Min.x) * static_cast<float>(i) / Grid,
                 box.Min.y + (box.Max.y - box.Min.y) * static_cast<float>(j) / Grid});
        }
    }
    std::vector<Engine::PolygonCollider2D*> hits;
    for (const Vector2& point : candidates) {
        if (!Engine::OutlineMath::Contains(outline, point) ||
            Engine::EventSystem::RaycastTop(Engine::Input::WorldToScreen(point)) != nullptr) {
            continue;
        }
        // The same choice as a press: the nearest collider around the point is picked.
        Engine::Physics2D::OverlapCircle(point, GameplayController::PickRadius, hits,
                                         GameplayController::MaxPickHits);
        // The smallest z comes first. Reversing before a stable sort settles equal depths in
        // favour of the hit reported last: A and B at the same z, reported in that order, leave B
        // in front.
        std::reverse(hits.begin(), hits.end());
        std::stable_sort(
            hits.begin(), hits.end(),
            [](const Engine::PolygonCollider2D* a, const Engine::PolygonCollider2D* b) {
                return a->GetTransform().Position().z < b->GetTransform().Position().z;
            });
        if (!hits.empty() && hits.front() == collider) {
            return point;
        }
    }
    return std::nullopt;
}

std::optional<Vector2> AutoPlayer::FreePlace(const WorldItem& item, int skip) const {
    Gameplay::Levels::LevelSpawner* spawner = Spawner();
    const Engine::PolygonCollider2D* collider = item.Collider();
    if (spawner == nullptr || collider == nullptr) {
        return std::nullopt;
    }
    const Vector2 position = item.GetTransform().Position().XY();
    // Two outlines of the item are used: this one for the test against the bag, and the collider's
    // cached one for the overlap with other colliders. Both start at the item's present position
    // and are shifted by the same offset.
    Gameplay::PolygonShape2D itemShape(collider->Points());
    itemShape.ApplyTransform(item.GetTransform());
    const std::vector<Vector2>& itemOutline = collider->CachedWorldPoints();
    const Engine::OutlineMath::Box itemBox = collider->CachedWorldBox();

    std::vector<const Engine::PolygonCollider2D*> others;
    for (const Engine::PolygonCollider2D* other :
         Engine::Scene::Active().FindObjectsOfType<Engine::PolygonCollider2D>()) {
        if (other != collider && other->Enabled() && !other->GetGameObject()->IsDestroying()) {
            others.push_back(other);
        }
    }
    for (const Engine::Ref<Gameplay::Bag>& ref : spawner->SpawnedBags()) {
        const Gameplay::Bag* bag = ref.Get();
        const Engine::PolygonCollider2D* bagCollider = bag ? bag->Collider() : nullptr;
        if (bagCollider == nullptr) {
            continue;
        }
        Gameplay::PolygonShape2D bagShape(bagCollider->Points());
        bagShape.ApplyTransform(bagCollider->GetTransform());
        const Engine::OutlineMath::Box bagBox = Engine::OutlineMath::BoxOf(bagShape.Points);
        // Item positions that keep the item's box inside the bag's box.
        const float left = bagBox.Min.x + (position.x - itemBox.Min.x);
        // An item at x 2 whose box spans 1.5 to 2.8, in a bag from 0 to 5, may stand from 0.5 to
        // 4.2. For an item wider than the bag, left exceeds right and the x loop has no round.
        const float right = bagBox.Max.x - (itemBox.Max.x - position.x);
        const float bottom = bagBox.Min.y + (position.y - itemBox.Min.y);
        const float top = bagBox.Max.y - (itemBox.Max.y - position.y);
        for (float y = top; y >= bottom; y -= FreePlaceStep) {
            for (float x = left; x <= right; x += FreePlaceStep) {
                const Vector2 by{x - position.x, y - position.y};
                Gameplay::PolygonShape2D moved(Moved(itemShape.Points, by));
                if (!moved.IsShapeFullyInside(bagShape)) {
                    continue;
                }
                const std::vector<Vector2> outline = Moved(itemOutline, by);
                const Engine::OutlineMath::Box box{{itemBox.Min.x + by.x, itemBox.Min.y + by.y},
                                                   {itemBox.Max.x + by.x, itemBox.Max.y + by.y}};
                // Just the bag being scanned is exempt, as the item is meant to lie in it; the
                // enabled colliders of other items and other bags still block.
                const bool free =
                    std::none_of(others.begin(), others.end(), [&](const auto* other) {
                        return other != bagCollider && Engine::OutlineMath::Overlap(
                                                           outline, box, other->CachedWorldPoints(),
                                                           other->CachedWorldBox());
                    });
                // skip goes down at free places alone, because && stops before it elsewhere, and
                // it carries over from one bag to the next. With skip 1 the first free place
                // lowers it to 0 and the second is returned.
                if (free && skip-- == 0) {
                    return Vector2{x, y};
                }
            }
        }
    }
    return std::nullopt;
}

// The result is in screen pixels, unlike those of PickPoint and FreePlace. PlanNextDrag uses it
// just to learn whether there is a bin; Step asks again for the actual aim.
std::optional<Vector2> AutoPlayer::BinCenter() const {
    const Gameplay::DustBin* bin =
        Engine::Scene::Active().FindObjectOfType<Gameplay::DustBin>(true);
    const Engine::RectTransform* rect =
        bin ? Engine::RectTransform::Of(bin->GetGameObject()) : nullptr;
    if (rect == nullptr) {
        return std::nullopt;
    }
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// Each queued step takes one frame. A drag to a place takes 21: the Down, 12 moves, one more move
// at the target, the Up and 6 settle frames. A drag to the bin takes 44: the Down, 24 waits, 12
// moves, the Up and 6 settle frames.
void AutoPlayer::QueueDrag(Vector2 fromWorld, Vector2 toWorld, bool toBin) {
    const Vector2 from = Engine::Input::WorldToScreen(fromWorld);
    const Vector2 to = Engine::Input::WorldToScreen(toWorld);
    _steps.push_back({PointerStep::Kind::Down, from});
    if (toBin) {
        // The bin grows in after the pick-up; the pointer then goes to it and rests there, so
        // that the bin notices it.
        for (int i = 0; i < DragFrames * 2; ++i) {
            _steps.push_back({PointerStep::Kind::Wait, from});
        }
        for (int i = 0; i < DragFrames; ++i) {
            _steps.push_back({PointerStep::Kind::Move, from, true});
        }
        _steps.push_back({PointerStep::Kind::Up, from, true});
    } else {
        for (int i = 1; i <= DragFrames; ++i) {
            const float f = static_cast<float>(i) / DragFrames;
            _steps.push_back({PointerStep::Kind::Move,
                              {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
        }
        _steps.push_back({PointerStep::Kind::Move, to});
        _steps.push_back({PointerStep::Kind::Up, to});
    }
    for (int i = 0; i < SettleFrames; ++i) {
        _steps.push_back({PointerStep::Kind::Wait, to});
    }
}

}  // namespace Main
