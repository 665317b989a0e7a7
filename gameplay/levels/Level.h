// An authored (or generated) level: its bags, the items laid out around them, the solution
// and the level's options. Found by its global 0-based index.
#pragma once

#include <vector>

#include "gameplay/levels/ItemData.h"
#include "platform/engine/Content.h"
#include "platform/engine/Math.h"

namespace Gameplay::Levels {

struct Level {
    static constexpr const char* RecordType = "Level";

    struct BagInfo {
        Engine::TemplateRef BagPrefab;
        Engine::Vector3 BagPosition;
        Engine::Quaternion BagRotation;

        void Fields(Engine::FieldVisitor& v) {
            v.Field("BagPrefab", BagPrefab);
            v.Field("BagPosition", BagPosition);
            v.Field("BagRotation", BagRotation);
        }
    };

    // One shape for all three item lists. In a generated level each start entry is a copy of its
    // hint with a new Position, so the item and Rotation agree, and those are what the spawner
    // pairs them by.
    struct ItemInfo {
        Engine::Vector2
            Position;  // start position (world), or hint position (main bag's local space)
        Engine::Quaternion Rotation;
        Engine::RecordRef<ItemData> Item;
        bool BlockMovement = false;
        Engine::Color BlockedMovementItemColor{0, 0, 0, 1};

        void Fields(Engine::FieldVisitor& v) {
            v.Field("Position", Position);
            v.Field("Rotation", Rotation);
            v.Field("Item", Item);
            v.Field("BlockMovement", BlockMovement);
            v.Field("BlockedMovementItemColor", BlockedMovementItemColor);
        }
    };

    // Authored levels are looked up by this and WorldIndex together; when two share both, the
    // first one loaded is used.
    int LevelIndex = 0;
    int WorldIndex = 0;
    bool ShowTutorial = false;
    bool FreeHint = false;
    bool FreeDustBin = false;
    int FreeDustBinUsages = 0;
    bool DustBinDisabled = false;
    Engine::TemplateRef BagPrefab;
    Engine::Vector3 BagPosition;
    Engine::Quaternion BagRotation;
    // Dropped in list order after the main bag; a non-empty list also makes the main bag shake
    // once it has landed.
    std::vector<BagInfo> AdditionalBags;
    float CameraOrthographicSize = 5.0f;
    // Needs one entry per item to spawn, with the same template and nearly the same Rotation: the
    // spawner uses up one hint for each item.
    std::vector<ItemInfo> Hints;
    std::vector<ItemInfo> ItemsToSpawn;
    // Created by a separate call and not matched against Hints.
    std::vector<ItemInfo> LastMinuteItems;

    // The quoted names are the keys of the level records, so changing one cuts existing content
    // off from its field.
    void Fields(Engine::FieldVisitor& v) {
        v.Field("LevelIndex", LevelIndex);
        v.Field("WorldIndex", WorldIndex);
        v.Field("ShowTutorial", ShowTutorial);
        v.Field("FreeHint", FreeHint);
        v.Field("FreeDustBin", FreeDustBin);
        v.Field("FreeDustBinUsages", FreeDustBinUsages);
        v.Field("DustBinDisabled", DustBinDisabled);
        v.Field("BagPrefab", BagPrefab);
        v.Field("BagPosition", BagPosition);
        v.Field("BagRotation", BagRotation);
        v.Field("AdditionalBags", AdditionalBags);
        v.Field("CameraOrthographicSize", CameraOrthographicSize);
        v.Field("Hints", Hints);
        v.Field("ItemsToSpawn", ItemsToSpawn);
        v.Field("LastMinuteItems", LastMinuteItems);
    }
};

}  // namespace Gameplay::Levels
