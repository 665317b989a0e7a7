/*
 * Exposes the bag's outline, lid sprite and lid offset as named fields, and on every enable gives
 * the object's SpriteRenderer, if it has one, sorting order -3.
 */
#include "gameplay/board/Bag.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace Gameplay {

LUGORA_REGISTER_COMPONENT(Bag);

void Bag::Fields(Engine::FieldVisitor& v) {
    v.Field("_polygonCollider2D", _polygonCollider2D);
    v.Field("CoverSprite", CoverSprite);
    v.Field("CoverOffset", CoverOffset);
}

void Bag::OnEnable() {
    if (auto* renderer = GetGameObject()->GetComponent<Engine::SpriteRenderer>()) {
        renderer->SortingOrder = EnabledSortingOrder;
    }
}

}  // namespace Gameplay
