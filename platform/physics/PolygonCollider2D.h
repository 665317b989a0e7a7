// A polygon outline attached to a scene object, the shape that the 2D physics queries
// (Physics2D) test against. There are no rigid bodies: colliders only answer queries.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/physics/OutlineMath.h"

namespace Engine {

class PolygonCollider2D : public Component {
public:
    // Shift of the outline within the object, in local space.
    Vector2 Offset;

    PolygonCollider2D();
    ~PolygonCollider2D() override;
    PolygonCollider2D(const PolygonCollider2D&) = delete;
    PolygonCollider2D& operator=(const PolygonCollider2D&) = delete;

    // Every collider that exists, in creation order (the scene's order), whether or not it
    // takes part in queries: the queries walk this instead of every component of the scene.
    static const std::vector<PolygonCollider2D*>& All();

    void Fields(FieldVisitor& v) override;

    // The outline in the object's local space; the last point joins the first. Changed only
    // through SetPoints, so that the kept world outline knows when to follow.
    const std::vector<Vector2>& Points() const { return _localPoints; }
    void SetPoints(std::vector<Vector2> points);
    // A number that changes whenever the points may have changed, never reused (like
    // Revision()), for callers that keep something derived from the local points alone.
    uint64_t PointsRevision() const { return _pointsRevision; }
    // The newest PointsRevision() of any collider: it moves on whenever some collider is made
    // or its points change, so one compare tells that no outline was edited since.
    static uint64_t LatestPointsRevision() { return _latestPointsRevision; }

    // The outline in world space: the offset, then the scale, rotation and position of the
    // object and its parents, flattened onto the plane.
    std::vector<Vector2> WorldPoints() const;
    // Whether the world outline encloses the point (even-odd rule). Purely geometric: it
    // answers for a disabled collider too, unlike the Physics2D queries.
    bool OverlapPoint(Vector2 worldPoint) const;
    // Axis-aligned world box of the outline; its depth is the object's world z (zero
    // extent). A collider without points has empty bounds at its object's position.
    ::Engine::Bounds Bounds() const;

    // A number that changes whenever the world outline may have changed: the object or one of
    // its parents moved, turned, scaled or changed parent, or the points or the offset
    // changed. Numbers are never reused, not even by another collider, so (collider, number)
    // names one outline for callers that keep results between queries.
    uint64_t Revision() const {
        // An unchanged scene since the last look settles it at once; otherwise only this
        // object's chain of transforms is asked. The offset is compared by its bits: a plain
        // field can change without telling anyone.
        if (_pointsChanged || std::bit_cast<uint64_t>(_offset) != std::bit_cast<uint64_t>(Offset)) {
            return Renew();
        }
        const uint64_t epoch = Transform::Epoch();
        if (epoch != _seenEpoch) {
            if (!_transform->UnchangedSince(_seenEpoch)) {
                return Renew();
            }
            _seenEpoch = epoch;
        }
        return _revision;
    }
    // WorldPoints() and their box, kept until the revision changes: the queries run many
    // times a frame over shapes that mostly stand still.
    const std::vector<Vector2>& CachedWorldPoints() const;
    const OutlineMath::Box& CachedWorldBox() const;

private:
    // Takes a new revision for the outline as it stands now.
    uint64_t Renew() const;

    // Takes a new points revision, which is then the latest.
    void NewPointsRevision();

    inline static uint64_t _latestPointsRevision = 0;
    std::vector<Vector2> _localPoints;
    uint64_t _pointsRevision = 0;
    mutable bool _pointsChanged = true;
    // The Transform::Epoch() at which the placement chain was last known as it was when the
    // revision was taken.
    mutable uint64_t _seenEpoch = 0;
    // The object's transform (a component stays on its object), set by the first Renew().
    mutable const Transform* _transform = nullptr;
    mutable Vector2 _offset;
    mutable uint64_t _revision = 0;
    mutable uint64_t _worldRevision = 0;
    mutable std::vector<Vector2> _world;
    mutable OutlineMath::Box _worldBox;
};

}  // namespace Engine
