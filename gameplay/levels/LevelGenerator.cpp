#include "gameplay/levels/LevelGenerator.h"

#include <algorithm>
#include <cstdint>

#include "gameplay/levels/TemplateOutline.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/PolygonCollider2D.h"
#include "services/utils/ListExtensions.h"

namespace Gameplay::Levels {

LUGORA_REGISTER_COMPONENT(LevelGenerator);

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

}  // namespace

void LevelGenerator::Fields(Engine::FieldVisitor& v) {
    v.Field("_itemsManager", _itemsManager);
    v.Field("_bagsPrefabs", _bagsPrefabs);
}

void LevelGenerator::StopGenerator() {
    if (_routine) {
        StopRoutine(_routine);
        _routine = {};
    }
}

void LevelGenerator::GenerateForIndex(int index,
                                      const std::function<void(const Level&)>& onGenerated) {
    StopGenerator();
    // The index comes from saved progress: wrap instead of overflowing near the int range's end.
    Engine::Random::InitState(static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + 1000u));
    _level = Level{};
    _level.LevelIndex = index;
    if (_bagsPrefabs.empty()) {
        Engine::Log::Error("Level generator has no bag templates");
        if (onGenerated) {
            onGenerated(_level);
        }
        return;
    }
    _level.BagPrefab = Framework::Utils::ListExtensions::RandomItem(_bagsPrefabs);
    _level.BagPosition = {0.0f, Engine::Random::Range(-1.5f, 1.5f), 0.0f};
    _level.BagRotation = Engine::Quaternion::Identity();
    _hints.clear();
    _itemsToSpawn.clear();
    _hintShapes.clear();

    Engine::GameObject* bag = Engine::Instantiate(_level.BagPrefab);
    auto* area = bag ? bag->GetComponent<Engine::PolygonCollider2D>() : nullptr;
    if (!area) {
        Engine::Log::Error(_level.BagPrefab.Path + " has no bag outline");
        if (bag) {
            Engine::DestroyImmediate(bag);
        }
        if (onGenerated) {
            onGenerated(_level);
        }
        return;
    }
    bag->GetTransform().SetRotation(_level.BagRotation);
    _spawnedBag = bag;
    _onGeneratedAction = onGenerated;
    _routine = StartRoutine(GenerateItemsOnArea(*area, [this] { OnGeneratedItemsOnArea(); }));
}

Engine::Routine LevelGenerator::GenerateItemsOnArea(const Engine::PolygonCollider2D& area,
                                                    std::function<void()> onGenerated) {
    _candidates.clear();
    if (ItemsManager* items = _itemsManager.Get()) {
        for (const ItemData* item : items->Items()) {
            if (!item->IgnoreThisItem) {
                _candidates.push_back(item);
            }
        }
    }
    PolygonShape2D areaShape(area.Points);
    areaShape.ApplyTransformation(Engine::Vector3(), _level.BagRotation);
    Engine::Bounds box = area.Bounds();
    const float minX = box.min().x, maxX = box.max().x, minY = box.min().y, maxY = box.max().y;

    for (float y = minY; y < maxY && !_candidates.empty(); y += GridStep) {
        for (float x = minX; x < maxX && !_candidates.empty(); x += GridStep) {
            TryPoint(x, y, areaShape);
        }
    }
    for (float y = maxY; y >= minY && !_candidates.empty(); y -= GridStep) {
        for (float x = maxX; x >= minX && !_candidates.empty(); x -= GridStep) {
            TryPoint(x, y, areaShape);
        }
    }
    _level.CameraOrthographicSize = GeneratedCameraSize;
    onGenerated();
    co_await Engine::NextFrame();
}

void LevelGenerator::TryPoint(float x, float y, const PolygonShape2D& area) {
    size_t chosenIndex =
        static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_candidates.size())));
    const ItemData* chosen = _candidates[chosenIndex];
    Engine::Quaternion rotation = Engine::Quaternion::EulerZ(Engine::Random::Range(0.0f, 360.0f));
    PolygonShape2D shape = PlacedOutline(*chosen, {x, y}, rotation);
    if (!shape.IsShapeFullyInside(area)) {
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

void LevelGenerator::OnGeneratedItemsOnArea() {
    if (Engine::GameObject* bag = _spawnedBag.Get()) {
        Engine::Destroy(bag);
    }
    const auto& outline = TemplateOutline::Of(_level.BagPrefab);
    float lowest = 0.0f, highest = 0.0f;
    if (!outline.empty()) {
        auto [lo, hi] = std::minmax_element(outline.begin(), outline.end(),
                                            [](auto a, auto b) { return a.y < b.y; });
        lowest = lo->y;
        highest = hi->y;
    }
    for (const Level::ItemInfo& hint : _hints) {
        Level::ItemInfo start = hint;
        float y;
        if (Engine::Random::Range(0, 100) < 50) {
            y = Engine::Random::Range(-8.0f, _level.BagPosition.y + lowest - 0.5f);
        } else {
            y = Engine::Random::Range(7.2f, _level.BagPosition.y + highest + 0.5f);
        }
        float x = Engine::Random::Range(-4.5f, 4.5f);
        start.Position = {x, y};
        _itemsToSpawn.push_back(start);
    }
    _level.Hints = _hints;
    _level.ItemsToSpawn = _itemsToSpawn;
    if (auto action = std::move(_onGeneratedAction)) {
        _onGeneratedAction = nullptr;
        action(_level);
    }
}

}  // namespace Gameplay::Levels
