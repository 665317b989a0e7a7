// An open suitcase on the board: its inner outline (where items may lie), and its closed lid.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/media/Sprite.h"
#include "platform/physics/PolygonCollider2D.h"

namespace Gameplay {

class Bag : public Engine::Component {
public:
    static constexpr int EnabledSortingOrder = -3;

    Engine::Sprite CoverSprite;
    Engine::Vector3 CoverOffset;

    Engine::PolygonCollider2D* Collider() const { return _polygonCollider2D.Get(); }

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::PolygonCollider2D> _polygonCollider2D;
};

}  // namespace Gameplay
