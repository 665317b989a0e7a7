/*
 * Keeps a list of living colliders and, for each one, a world outline and box that are rebuilt
 * only on demand. Editing the points raises _pointsChanged; the next Revision() sees that flag, a
 * changed offset or a moved transform and calls Renew(), and CachedWorldPoints() rebuilds when its
 * stored number differs.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>
#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/physics/OutlineMath.h"

namespace Engine {
namespace {

// The last revision handed out by any collider.
uint64_t lastRevision = 0;

// Never destroyed: colliders of the class-wide scene outlive every other static at exit.
std::vector<PolygonCollider2D*>& Living() {
    static auto* colliders = new std::vector<PolygonCollider2D*>();
    return *colliders;
}

}  // namespace

PolygonCollider2D::PolygonCollider2D() {
    NewPointsRevision();
    Living().push_back(this);
}

PolygonCollider2D::~PolygonCollider2D() {
    std::vector<PolygonCollider2D*>& living = Living();
    // The constructor added this collider exactly once, so the search finds it; erasing keeps the
    // others in creation order.
    living.erase(std::find(living.begin(), living.end(), this));
}

const std::vector<PolygonCollider2D*>& PolygonCollider2D::All() {
    return Living();
}

LUGORA_REGISTER_COMPONENT(PolygonCollider2D);

void PolygonCollider2D::Fields(FieldVisitor& v) {
    // Loading writes the points in place.
    v.Field("Points", _localPoints);
    // Raised whatever the visitor did with the points. Offset needs no flag, because Revision()
    // compares its value.
    _pointsChanged = true;
    NewPointsRevision();
    v.Field("Offset", Offset);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _localPoints = std::move(points);
    _pointsChanged = true;
    NewPointsRevision();
}

std::vector<Vector2> PolygonCollider2D::WorldPoints() const {
    const Transform& transform = GetTransform();
    std::vector<Vector2> world;
    world.reserve(_localPoints.size());
    for (Vector2 p : _localPoints) {
        world.push_back(transform.TransformPoint(p + Offset).XY());
    }
    return world;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    return OutlineMath::Contains(CachedWorldPoints(), worldPoint);
}

Engine::Bounds PolygonCollider2D::Bounds() const {
    Vector3 position = GetTransform().Position();
    const std::vector<Vector2>& world = CachedWorldPoints();
    if (world.empty()) {
        return {position, {}};
    }
    const OutlineMath::Box& box = CachedWorldBox();
    Vector2 center = (box.Min + box.Max) * 0.5f;
    // Half sizes: Min (1, 2) and Max (5, 4) give center (3, 3) and extents (2, 1).
    Vector2 extents = (box.Max - box.Min) * 0.5f;
    return {{center.x, center.y, position.z}, {extents.x, extents.y, 0.0f}};
}

void PolygonCollider2D::NewPointsRevision() {
    _pointsRevision = _latestPointsRevision = ++lastRevision;
}

// Records the state that later Revision() calls compare against. _pointsChanged starts true, so
// this runs before _transform is first dereferenced.
uint64_t PolygonCollider2D::Renew() const {
    _pointsChanged = false;
    _offset = Offset;
    _seenEpoch = Transform::Epoch();
    _transform = &GetTransform();
    _revision = ++lastRevision;
    return _revision;
}

const std::vector<Vector2>& PolygonCollider2D::CachedWorldPoints() const {
    const uint64_t revision = Revision();
    // _worldRevision starts at 0 and revisions at 1, so the first call builds the outline.
    if (_worldRevision != revision) {
        _world = WorldPoints();
        _worldBox = OutlineMath::BoxOf(_world);
        _worldRevision = revision;
    }
    return _world;
}

const OutlineMath::Box& PolygonCollider2D::CachedWorldBox() const {
    // Called for its side effect: it brings _worldBox up to date.
    CachedWorldPoints();
    return _worldBox;
}

}  // namespace Engine
