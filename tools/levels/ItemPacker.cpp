#include "tools/levels/ItemPacker.h"

#include <algorithm>
#include <cmath>

#include "gameplay/board/PolygonCollider2DUtils.h"
#include "platform/engine/Random.h"
#include "tools/levels/ScreenArea.h"

namespace Tools::Levels {

struct ItemPacker::Candidate {
    size_t Index = 0;
    const Request* Source = nullptr;
    float Area = 0.0f;
    float SortKey = 0.0f;
    int Bag = -1;
    std::vector<float> Angles;        // this attempt's order of preference
    std::vector<Engine::Rect> Boxes;  // the rotated outline's bounds around the pivot, per angle
    bool Done = false;
};

namespace {

Engine::Rect Shifted(const Engine::Rect& rect, Engine::Vector2 by) {
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

}  // namespace

ItemPacker::ItemPacker(std::vector<PlacedBag> bags, float gridStep, float clearance)
    : _bags(std::move(bags)),
      _gridStep(gridStep > 0.0f ? gridStep : 0.125f),
      _clearance(clearance) {}

double ItemPacker::RecordValue(float value) {
    return std::round(static_cast<double>(value) * PositionScale) / PositionScale;
}

ItemPacker::Placement ItemPacker::Snap(int bag, float angle, Engine::Vector2 world) const {
    Placement placement;
    placement.Bag = bag;
    placement.Angle = angle;
    const Engine::Vector3 local = _bags[0].ToLocal(Engine::Vector3(world));
    placement.MainLocal = {static_cast<float>(RecordValue(local.x)),
                           static_cast<float>(RecordValue(local.y))};
    placement.World = _bags[0].ToWorld(Engine::Vector3(placement.MainLocal)).XY();
    return placement;
}

bool ItemPacker::Fits(const std::vector<Engine::Vector2>& outline, float angle,
                      Engine::Vector2 world, int bag, const std::vector<Packed>& packed,
                      float clearance) const {
    const Engine::Quaternion rotation = Engine::Quaternion::EulerZ(angle);
    const Engine::Vector2 shifts[] = {
        {0.0f, 0.0f}, {clearance, 0.0f}, {-clearance, 0.0f}, {0.0f, clearance}, {0.0f, -clearance}};
    const int count = clearance > 0.0f ? 5 : 1;
    for (int s = 0; s < count; ++s) {
        const Gameplay::PolygonShape2D shape = PlaceOutline(outline, world + shifts[s], rotation);
        if (!shape.IsShapeFullyInside(_bags[bag].Inside)) {
            return false;
        }
        const Engine::Rect box = BoundsOf(shape);
        for (size_t b = 0; b < _bags.size(); ++b) {
            if (static_cast<int>(b) != bag && RectsTouch(box, BoundsOf(_bags[b].Inside)) &&
                shape.OverlapsWith(_bags[b].Inside)) {
                return false;
            }
            for (const auto& divider : _bags[b].Dividers) {
                if (RectsTouch(box, BoundsOf(divider)) && shape.OverlapsWith(divider)) {
                    return false;
                }
            }
        }
        for (const Packed& other : packed) {
            if (RectsTouch(box, other.Box) && shape.OverlapsWith(other.Shape)) {
                return false;
            }
        }
    }
    return true;
}

void ItemPacker::ScanBag(int bag, bool columnsFirst, std::vector<Candidate*>& pending,
                         std::vector<Packed>& packed, std::vector<Placement>& out) const {
    const Engine::Rect box = BoundsOf(_bags[bag].Inside);
    const Engine::Rect room = Inflate(box, -_clearance);
    // The grid points of the bag's box: upward rows scanned left to right, or (for variety
    // between attempts) rightward columns scanned bottom to top.
    std::vector<Engine::Vector2> points;
    const int columns = static_cast<int>(std::ceil(box.width / _gridStep));
    const int rows = static_cast<int>(std::ceil(box.height / _gridStep));
    for (int outer = 0; outer < (columnsFirst ? columns : rows); ++outer) {
        for (int inner = 0; inner < (columnsFirst ? rows : columns); ++inner) {
            const int column = columnsFirst ? outer : inner, row = columnsFirst ? inner : outer;
            const Engine::Vector2 point{box.x + static_cast<float>(column) * _gridStep,
                                        box.y + static_cast<float>(row) * _gridStep};
            if (point.x < box.xMax() && point.y < box.yMax()) {
                points.push_back(point);
            }
        }
    }
    // Each item in turn takes the first point where it fits, so the largest items settle into
    // a corner first and the smaller ones fill the gaps they leave.
    for (Candidate* candidate : pending) {
        for (size_t p = 0; p < points.size() && !candidate->Done; ++p) {
            for (size_t a = 0; a < candidate->Angles.size(); ++a) {
                const float angle = candidate->Angles[a];
                const Placement placement = Snap(bag, angle, points[p]);
                if (!RectContains(room, Shifted(candidate->Boxes[a], placement.World)) ||
                    !Fits(candidate->Source->Outline, angle, placement.World, bag, packed,
                          _clearance)) {
                    continue;
                }
                Gameplay::PolygonShape2D shape = PlaceOutline(
                    candidate->Source->Outline, placement.World, Engine::Quaternion::EulerZ(angle));
                const Engine::Rect shapeBox = BoundsOf(shape);
                packed.push_back({std::move(shape), shapeBox});
                out[candidate->Index] = placement;
                candidate->Done = true;
                break;
            }
        }
    }
}

bool ItemPacker::Pack(const std::vector<Request>& requests, int seed, std::vector<Placement>& out,
                      std::string& error, int attempts, int* packedSeed) const {
    out.assign(requests.size(), Placement{});
    if (_bags.empty()) {
        error = "the level has no bag";
        return false;
    }
    std::vector<Packed> fixed;
    std::vector<float> fixedArea(_bags.size(), 0.0f);
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& request = requests[i];
        if (request.Bag >= static_cast<int>(_bags.size())) {
            error = request.Name + ": there is no bag " + std::to_string(request.Bag);
            return false;
        }
        if (!request.Place) {
            continue;
        }
        const int bag = std::max(request.Bag, 0);
        const float angle = request.Angles.empty() ? 0.0f : request.Angles.front();
        const Placement placement =
            Snap(bag, angle, _bags[bag].ToWorld(Engine::Vector3(*request.Place)).XY());
        if (!Fits(request.Outline, angle, placement.World, bag, fixed, 0.0f)) {
            error = request.Name + ": its fixed place is not inside bag " + std::to_string(bag) +
                    " clear of the dividers and of the other fixed items";
            return false;
        }
        Gameplay::PolygonShape2D shape =
            PlaceOutline(request.Outline, placement.World, Engine::Quaternion::EulerZ(angle));
        Engine::Rect box = BoundsOf(shape);
        fixed.push_back({std::move(shape), box});
        fixedArea[bag] += Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(request.Outline);
        out[i] = placement;
    }

    // The attempts draw from their own seeds; the shared stream is given back as it was.
    const Engine::Random::State shared = Engine::Random::GetState();
    std::vector<std::string> bestMissing;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const int attemptSeed = seed + attempt * SeedStep;
        Engine::Random::InitState(attemptSeed);
        const bool columnsFirst = Engine::Random::Range(0, 2) == 1;
        std::vector<Candidate> candidates;
        for (size_t i = 0; i < requests.size(); ++i) {
            const Request& request = requests[i];
            if (request.Place) {
                continue;
            }
            Candidate candidate;
            candidate.Index = i;
            candidate.Source = &request;
            candidate.Bag = request.Bag;
            candidate.Area =
                Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(request.Outline);
            candidate.SortKey = candidate.Area * Engine::Random::Range(0.9f, 1.1f);
            candidate.Angles = request.Angles;
            if (candidate.Angles.empty()) {
                for (int k = 0; k < FreeAngleChoices; ++k) {
                    candidate.Angles.push_back(static_cast<float>(Engine::Random::Range(0, 360)));
                }
            }
            for (size_t k = candidate.Angles.size(); k > 1; --k) {
                std::swap(candidate.Angles[k - 1],
                          candidate.Angles[static_cast<size_t>(
                              Engine::Random::Range(0, static_cast<int>(k)))]);
            }
            for (float angle : candidate.Angles) {
                candidate.Boxes.push_back(BoundsOf(PlaceOutline(
                    request.Outline, {0.0f, 0.0f}, Engine::Quaternion::EulerZ(angle))));
            }
            candidates.push_back(std::move(candidate));
        }
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.SortKey > b.SortKey; });

        // Items free to go anywhere are shared out so that every bag fills to a similar share
        // of its room; what does not fit in its own bag then tries the others.
        std::vector<float> capacity(_bags.size()), assigned(_bags.size(), 0.0f);
        for (size_t b = 0; b < _bags.size(); ++b) {
            capacity[b] = std::max(
                Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(_bags[b].Inside.Points) -
                    fixedArea[b],
                1e-3f);
        }
        for (Candidate& candidate : candidates) {
            if (candidate.Bag >= 0) {
                assigned[static_cast<size_t>(candidate.Bag)] += candidate.Area;
            }
        }
        for (Candidate& candidate : candidates) {
            if (candidate.Bag >= 0) {
                continue;
            }
            size_t best = 0;
            for (size_t b = 1; b < _bags.size(); ++b) {
                if ((assigned[b] + candidate.Area) / capacity[b] <
                    (assigned[best] + candidate.Area) / capacity[best]) {
                    best = b;
                }
            }
            assigned[best] += candidate.Area;
            candidate.Bag = -1 - static_cast<int>(best);  // a preference, not a rule
        }

        std::vector<Packed> packed = fixed;
        std::vector<Placement> placements = out;
        for (size_t b = 0; b < _bags.size(); ++b) {
            std::vector<Candidate*> pending;
            for (Candidate& candidate : candidates) {
                if (candidate.Bag == static_cast<int>(b) ||
                    candidate.Bag == -1 - static_cast<int>(b)) {
                    pending.push_back(&candidate);
                }
            }
            ScanBag(static_cast<int>(b), columnsFirst, pending, packed, placements);
        }
        for (size_t b = 0; b < _bags.size(); ++b) {
            std::vector<Candidate*> pending;
            for (Candidate& candidate : candidates) {
                if (!candidate.Done && candidate.Bag < 0) {
                    pending.push_back(&candidate);
                }
            }
            ScanBag(static_cast<int>(b), columnsFirst, pending, packed, placements);
        }
        std::vector<std::string> missing;
        for (const Candidate& candidate : candidates) {
            if (!candidate.Done) {
                missing.push_back(candidate.Source->Name);
            }
        }
        if (missing.empty()) {
            out = std::move(placements);
            if (packedSeed) {
                *packedSeed = attemptSeed;
            }
            Engine::Random::SetState(shared);
            return true;
        }
        if (bestMissing.empty() || missing.size() < bestMissing.size()) {
            bestMissing = std::move(missing);
        }
    }
    Engine::Random::SetState(shared);
    error = "no packing found in " + std::to_string(attempts) + " attempts; the best one left out";
    for (const std::string& name : bestMissing) {
        error += " " + name;
    }
    return false;
}

}  // namespace Tools::Levels
