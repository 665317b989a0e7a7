// An item on the board: its placement state and how that state is drawn (tint, flashing,
// drawing order), where it started, where its solution place is, and whether it may move.
#pragma once

#include "gameplay/board/ItemStates.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Gameplay {

class WorldItem : public Engine::Component {
public:
    static constexpr Engine::Color White{1, 1, 1, 1};
    static constexpr Engine::Color BadColor{1, 0, 0.09737444f, 1};
    static constexpr Engine::Color GoodColor{0.1230272f, 0.4716981f, 0.1134745f, 1};

    bool CanBeMoved = true;
    Engine::Color BlockedMovementItemColor{0, 0, 0, 1};
    ItemStates State = ItemStates::Normal;
    Engine::Vector3 InitialPosition;
    Engine::Vector3 FinishPosition;
    float SurfaceArea = 0.0f;
    bool Flashing = false;
    bool Dragging = false;
    // Added by the last-minute banner, not one of the level's own items.
    bool LastMinute = false;

    Engine::PolygonCollider2D* Collider() const { return _polygonCollider2D.Get(); }
    Engine::SpriteRenderer* Renderer() const { return _spriteRenderer.Get(); }

    // Stores the state and redraws it; always stops flashing.
    void SetState(ItemStates state, bool isDragging);
    // Starts or stops the pulse of the item's transparency.
    void SetFlashing(bool animate);
    // Authoring aid: takes the drawer and outline from this object when they are missing.
    bool ValidateComponents();

    void OnEnable() override;
    void Update() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Ref<Engine::PolygonCollider2D> _polygonCollider2D;
};

}  // namespace Gameplay
