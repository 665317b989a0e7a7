#include "gameplay/levels/LevelGeneration.h"

#include <algorithm>
#include <cstdint>

#include "gameplay/board/PolygonShape2D.h"
#include "gameplay/levels/TemplateOutline.h"
#include "platform/engine/ListExtensions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/OutlineMath.h"

namespace Gameplay::Levels {

namespace {

constexpr float GridStep = 0.25f;
constexpr float GeneratedCameraSize = 11.0f;

PolygonShape2D PlacedOutline(const ItemData& item, Engine::Vector2 position,
                             Engine::Quaternion rotation) {
    PolygonShape2D shape(TemplateOutline::Of(item.Prefab));
    shape.ApplyTransformation(Engine::Vector3(), rotation);
    shape.ApplyTransformation(Engine::Vector3(position.x, position.y, 0.0f),
                              Engine::Quaternion::Identity());
    return shape;
}

// Packs items into one bag's outline: every grid point of the outline's box is tried twice,
// once scanning up and to the right, once down and to the left.
class Packer {
public:
    Packer(const std::vector<Engine::Vector2>& outline, Engine::Quaternion rotation,
           const std::vector<const ItemData*>& items)
        : _outline(outline), _area(outline) {
        _area.ApplyTransformation(Engine::Vector3(), rotation);
        for (const ItemData* item : items) {
            if (item && !item->IgnoreThisItem) {
                _candidates.push_back(item);
            }
        }
    }

    // The solution, in placement order; positions are in the bag's local frame.
    std::vector<Level::ItemInfo> Pack() {
        // The box as the bag's world bounds give it (centre and extents), for a bag standing
        // at the origin with unit scale.
        Engine::OutlineMath::Box outlineBox = Engine::OutlineMath::BoxOf(_outline);
        Engine::Vector2 center = (outlineBox.Min + outlineBox.Max) * 0.5f;
        Engine::Vector2 extents = (outlineBox.Max - outlineBox.Min) * 0.5f;
        Engine::Bounds box{{center.x, center.y, 0.0f}, {extents.x, extents.y, 0.0f}};
        const float minX = box.min().x, maxX = box.max().x, minY = box.min().y, maxY = box.max().y;

        for (float y = minY; y < maxY && !_candidates.empty(); y += GridStep) {
            for (float x = minX; x < maxX && !_candidates.empty(); x += GridStep) {
                TryPoint(x, y);
            }
        }
        for (float y = maxY; y >= minY && !_candidates.empty(); y -= GridStep) {
            for (float x = maxX; x >= minX && !_candidates.empty(); x -= GridStep) {
                TryPoint(x, y);
            }
        }
        return std::move(_hints);
    }

private:
    // Two draws per point, whether or not the chosen item fits there.
    void TryPoint(float x, float y) {
        size_t chosenIndex =
            static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_candidates.size())));
        const ItemData* chosen = _candidates[chosenIndex];
        Engine::Quaternion rotation =
            Engine::Quaternion::EulerZ(Engine::Random::Range(0.0f, 360.0f));
        PolygonShape2D shape = PlacedOutline(*chosen, {x, y}, rotation);
        if (!shape.IsShapeFullyInside(_area)) {
            return;
        }
        for (const PolygonShape2D& hint : _hintShapes) {
            if (hint.OverlapsWith(shape)) {
                return;
            }
        }
        Level::ItemInfo info;
        info.Position = {x, y};
        info.Rotation = rotation;
        info.Item.Record = chosen;
        info.BlockMovement = false;
        info.BlockedMovementItemColor = {0, 0, 0, 0};
        _hints.push_back(info);
        _hintShapes.push_back(std::move(shape));
        _candidates.erase(_candidates.begin() + static_cast<long>(chosenIndex));
    }

    const std::vector<Engine::Vector2>& _outline;
    PolygonShape2D _area;
    std::vector<const ItemData*> _candidates;
    std::vector<Level::ItemInfo> _hints;
    std::vector<PolygonShape2D> _hintShapes;  // the outline of each hint, placed
};

// The starting layout: each packed item somewhere above or below the bag, in solution order.
std::vector<Level::ItemInfo> Scatter(const std::vector<Level::ItemInfo>& hints,
                                     const std::vector<Engine::Vector2>& outline, float bagY) {
    float lowest = 0.0f, highest = 0.0f;
    if (!outline.empty()) {
        auto [lo, hi] = std::minmax_element(outline.begin(), outline.end(),
                                            [](auto a, auto b) { return a.y < b.y; });
        lowest = lo->y;
        highest = hi->y;
    }
    std::vector<Level::ItemInfo> start;
    start.reserve(hints.size());
    for (const Level::ItemInfo& hint : hints) {
        Level::ItemInfo item = hint;
        float y;
        if (Engine::Random::Range(0, 100) < 50) {
            y = Engine::Random::Range(-8.0f, bagY + lowest - 0.5f);
        } else {
            y = Engine::Random::Range(7.2f, bagY + highest + 0.5f);
        }
        float x = Engine::Random::Range(-4.5f, 4.5f);
        item.Position = {x, y};
        start.push_back(item);
    }
    return start;
}

}  // namespace

Level LevelGeneration::Generate(int index, const std::vector<Engine::TemplateRef>& bags,
                                const std::vector<const ItemData*>& items) {
    // The index comes from saved progress: wrap instead of overflowing near the int range's end.
    Engine::Random::InitState(static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + 1000u));
    Level level;
    level.LevelIndex = index;
    if (bags.empty()) {
        Engine::Log::Error("Level generator has no bag templates");
        return level;
    }
    level.BagPrefab = Engine::ListExtensions::RandomItem(bags);
    level.BagPosition = {0.0f, Engine::Random::Range(-1.5f, 1.5f), 0.0f};
    level.BagRotation = Engine::Quaternion::Identity();

    const std::vector<Engine::Vector2>& outline = TemplateOutline::Of(level.BagPrefab);
    if (outline.empty()) {
        Engine::Log::Error(level.BagPrefab.Path + " has no bag outline");
        return level;
    }
    level.Hints = Packer(outline, level.BagRotation, items).Pack();
    level.CameraOrthographicSize = GeneratedCameraSize;
    level.ItemsToSpawn = Scatter(level.Hints, outline, level.BagPosition.y);
    return level;
}

}  // namespace Gameplay::Levels
