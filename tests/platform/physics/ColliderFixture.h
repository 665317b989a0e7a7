// A clean engine plus a helper that places square colliders, for the physics tests.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/PolygonCollider2D.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

class ColliderFixture : public EngineFixture {
protected:
    // An axis-aligned square of side `size` centred on its object, placed at `center`.
    static Engine::PolygonCollider2D* Square(const std::string& name, Engine::Vector2 center,
                                             float size, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent);
        object->GetTransform().SetLocalPosition(center);
        auto* collider = object->AddComponent<Engine::PolygonCollider2D>();
        float h = size * 0.5f;
        collider->SetPoints({{-h, -h}, {h, -h}, {h, h}, {-h, h}});
        return collider;
    }
};

}  // namespace Testing
