#include "platform/physics/Physics2D.h"

#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/physics/OutlineMath.h"

namespace Engine {
namespace {

// A destroyed object goes only at the end of the frame; its colliders stop counting at once,
// so that a board re-tested right after a removal does not see the removed piece.
bool BeingDestroyed(const GameObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (object->IsDestroying()) {
            return true;
        }
    }
    return false;
}

// Refills `results` with the colliders that take part in queries and whose world outline
// passes `test`, stopping at `maxResults`.
template <typename Test>
int Collect(std::vector<PolygonCollider2D*>& results, int maxResults, const Test& test) {
    results.clear();
    if (maxResults <= 0) {
        return 0;
    }
    // The colliders that exist, in the scene's order; those taking part are what the scene
    // would list as active and enabled.
    const std::vector<PolygonCollider2D*>& colliders = PolygonCollider2D::All();
    for (size_t i = 0; i < colliders.size(); ++i) {
        PolygonCollider2D* candidate = colliders[i];
        if (candidate->IsActiveAndEnabled() && !BeingDestroyed(candidate->GetGameObject()) &&
            test(candidate)) {
            results.push_back(candidate);
            if (static_cast<int>(results.size()) == maxResults) {
                break;
            }
        }
    }
    return static_cast<int>(results.size());
}

}  // namespace

std::vector<PolygonCollider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius) {
    std::vector<PolygonCollider2D*> results;
    OverlapCircle(center, radius, results, std::numeric_limits<int>::max());
    return results;
}

int Physics2D::OverlapCircle(Vector2 center, float radius, std::vector<PolygonCollider2D*>& results,
                             int maxResults) {
    return Collect(results, maxResults, [&](const PolygonCollider2D* candidate) {
        return OutlineMath::TouchesCircle(candidate->CachedWorldPoints(), center, radius);
    });
}

int Physics2D::OverlapCollider(const PolygonCollider2D* collider,
                               std::vector<PolygonCollider2D*>& results, int maxResults) {
    if (collider == nullptr || !collider->IsActiveAndEnabled()) {
        results.clear();
        return 0;
    }
    // Kept in the collider until it moves; the boxes turn most candidates away before any
    // edge is looked at.
    const std::vector<Vector2>& outline = collider->CachedWorldPoints();
    const OutlineMath::Box& box = collider->CachedWorldBox();
    return Collect(results, maxResults, [&](const PolygonCollider2D* candidate) {
        return candidate != collider && box.Touches(candidate->CachedWorldBox()) &&
               OutlineMath::Overlap(outline, box, candidate->CachedWorldPoints(),
                                    candidate->CachedWorldBox());
    });
}

PolygonCollider2D* Physics2D::OverlapPoint(Vector2 point) {
    std::vector<PolygonCollider2D*> results;
    Collect(results, 1, [&](const PolygonCollider2D* candidate) {
        return OutlineMath::Contains(candidate->CachedWorldPoints(), point);
    });
    return results.empty() ? nullptr : results.front();
}

}  // namespace Engine
