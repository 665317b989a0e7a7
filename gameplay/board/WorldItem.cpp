/*
 * Keeps an item's look in step with its placement state. SetState stores the state, picks the tint
 * and ends any flashing, while Update turns the Flashing and Dragging flags into transparency and
 * drawing order frame by frame. Callers therefore change flags or state and leave the renderer to
 * this class.
 */
#include "gameplay/board/WorldItem.h"

#include <cmath>

#include "gameplay/GameRoot.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Gameplay {

LUGORA_REGISTER_COMPONENT(WorldItem);

void WorldItem::Fields(Engine::FieldVisitor& v) {
    v.Field("_spriteRenderer", _spriteRenderer);
    v.Field("_polygonCollider2D", _polygonCollider2D);
    v.Field("CanBeMoved", CanBeMoved);
    v.Field("BlockedMovementItemColor", BlockedMovementItemColor);
    v.Field("State", State);
    v.Field("InitialPosition", InitialPosition);
    v.Field("FinishPosition", FinishPosition);
    v.Field("SurfaceArea", SurfaceArea);
    v.Field("Flashing", Flashing);
    v.Field("Dragging", Dragging);
    v.Field("LastMinute", LastMinute);
}

void WorldItem::OnEnable() {
    const std::string& material = Main::GameRoot::SpriteColorMaterial();
    if (!material.empty() && _spriteRenderer) {
        _spriteRenderer->Material = material;
    }
    SetState(ItemStates::Normal, false);
}

void WorldItem::SetState(ItemStates state, bool isDragging) {
    State = state;
    Engine::Color color = White;
    // An item that cannot be moved keeps BadColor whatever its state. GoodColor shows only while
    // the item is held, so a packed item turns White once it is let go.
    if (!CanBeMoved || state == ItemStates::Bad) {
        color = BadColor;
    } else if (state == ItemStates::Good && isDragging) {
        color = GoodColor;
    }
    if (_spriteRenderer) {
        _spriteRenderer->Color = color;
    }
    // Runs after the tint is written, and sets alpha back to 1 in case a pulse left it lower.
    SetFlashing(false);
}

void WorldItem::SetFlashing(bool animate) {
    Flashing = animate;
    if (!animate && _spriteRenderer) {
        _spriteRenderer->Color.a = 1.0f;
    }
}

void WorldItem::Update() {
    Engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    if (!renderer) {
        return;
    }
    if (Flashing) {
        // The sine's -1 to 1 becomes 0 to 1, then an alpha of 0.5 to 1; a sine of 0 gives t = 0.5
        // and alpha 0.75.
        float t = (std::sin(Engine::Time::GameTime() * 10.0f) + 1.0f) * 0.5f;
        renderer->Color.a = Engine::Mathf::Lerp(0.5f, 1.0f, t);
    }
    renderer->SortingOrder = Dragging ? 2 : 0;
}

bool WorldItem::ValidateComponents() {
    bool repaired = false;
    if (!_spriteRenderer) {
        Engine::Log::Error("Sprite renderer is null, calling GetComponent");
        _spriteRenderer = GetGameObject()->GetComponent<Engine::SpriteRenderer>();
        repaired = true;
    }
    if (!_polygonCollider2D) {
        Engine::Log::Error("Polygon collider is null, calling GetComponent");
        _polygonCollider2D = GetGameObject()->GetComponent<Engine::PolygonCollider2D>();
        repaired = true;
    }
    return repaired;
}

}  // namespace Gameplay
