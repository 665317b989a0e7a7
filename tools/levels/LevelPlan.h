// The authoring plan of a world's levels (tools/levels/world1.json): per level its options,
// bags and chosen items, from which the level tool packs the solution and lays out the start.
// Fixed places, rotations and start positions per item override the tool, so a level can be
// regenerated from the plan at any time and still keep its hand-tuned parts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gameplay/levels/ItemData.h"
#include "gameplay/levels/World.h"
#include "platform/engine/Content.h"
#include "platform/engine/Fields.h"
#include "tools/levels/ItemPacker.h"

namespace Tools::Levels {
// Which rotations the packer may give an item that has no fixed rotation.
enum class RotationChoice { None, Quarter, Free };
}  // namespace Tools::Levels

LUGORA_ENUM_NAMES(Tools::Levels::RotationChoice, {Tools::Levels::RotationChoice::None, "None"},
                  {Tools::Levels::RotationChoice::Quarter, "Quarter"},
                  {Tools::Levels::RotationChoice::Free, "Free"});

namespace Tools::Levels {

struct ItemPlan {
    Engine::RecordRef<Gameplay::Levels::ItemData> Item;
    std::optional<float> Rotation;         // degrees about the view axis
    std::optional<int> Bag;                // index into the level's bags (0: the main bag)
    std::optional<Engine::Vector2> Place;  // fixed solution place, in that bag's local space
    std::optional<Engine::Vector2> Start;  // fixed start position on the board
    bool PrePacked = false;                // starts in its place and cannot be moved

    void Fields(Engine::FieldVisitor& v) {
        v.Field("Item", Item);
        v.Field("Rotation", Rotation);
        v.Field("Bag", Bag);
        v.Field("Place", Place);
        v.Field("Start", Start);
        v.Field("PrePacked", PrePacked);
    }
};

struct BagPlan {
    Engine::TemplateRef Prefab;
    Engine::Vector2 Position;
    float Rotation = 0.0f;

    void Fields(Engine::FieldVisitor& v) {
        v.Field("Prefab", Prefab);
        v.Field("Position", Position);
        v.Field("Rotation", Rotation);
    }
};

struct LevelPlan {
    int LevelIndex = 0;
    std::string File;  // content path of the record; Levels/Level_NN.json by default
    int Seed = 1;      // varies the packing; the same seed gives the same level
    bool ShowTutorial = false;
    bool FreeHint = false;
    bool FreeDustBin = false;
    int FreeDustBinUsages = 0;
    bool DustBinDisabled = false;
    std::optional<float>
        CameraOrthographicSize;  // the smallest size that frames everything when absent
    std::vector<BagPlan> Bags;   // the main bag first
    RotationChoice Rotations = RotationChoice::None;
    // With Free rotations, how many items lie at odd angles (the others at quarter turns);
    // every free item when absent.
    std::optional<int> OddAngles;
    float GridStep = 0.1f;    // spacing of the places the packer tries
    float Clearance = 0.03f;  // free space the packer keeps around packed items
    int Attempts =
        ItemPacker::DefaultAttempts;  // packings the packer tries (from Seed on) before it gives up
    std::optional<float> Fill;        // the fill this level aims at, reported against what it packs
    std::vector<ItemPlan> Items;
    std::vector<ItemPlan> LastMinuteItems;

    std::string RecordPath() const;

    void Fields(Engine::FieldVisitor& v) {
        v.Field("LevelIndex", LevelIndex);
        v.Field("File", File);
        v.Field("Seed", Seed);
        v.Field("ShowTutorial", ShowTutorial);
        v.Field("FreeHint", FreeHint);
        v.Field("FreeDustBin", FreeDustBin);
        v.Field("FreeDustBinUsages", FreeDustBinUsages);
        v.Field("DustBinDisabled", DustBinDisabled);
        v.Field("CameraOrthographicSize", CameraOrthographicSize);
        v.Field("Bags", Bags);
        v.Field("Rotations", Rotations);
        v.Field("OddAngles", OddAngles);
        v.Field("GridStep", GridStep);
        v.Field("Clearance", Clearance);
        v.Field("Attempts", Attempts);
        v.Field("Fill", Fill);
        v.Field("Items", Items);
        v.Field("LastMinuteItems", LastMinuteItems);
    }
};

// What a world's levels aim at, so the build report can say which level strays from its curve.
// Fill is item area over the bags' usable area (their insides less dividers), as a fraction.
struct WorldTargets {
    float FillMin = 0.0f;
    float FillMax = 1.0f;
    int ItemsMin = 0;
    int ItemsMax = 1000;
    int BagsMin = 1;
    int BagsMax = 1000;
    float OddAngleShareMax = 1.0f;  // share of items lying at other than a quarter turn

    void Fields(Engine::FieldVisitor& v) {
        v.Field("FillMin", FillMin);
        v.Field("FillMax", FillMax);
        v.Field("ItemsMin", ItemsMin);
        v.Field("ItemsMax", ItemsMax);
        v.Field("BagsMin", BagsMin);
        v.Field("BagsMax", BagsMax);
        v.Field("OddAngleShareMax", OddAngleShareMax);
    }
};

struct WorldPlan {
    std::string File;  // content path of the World record
    int WorldIndex = 0;
    std::string WorldNameLocalizationKey;
    Gameplay::Animations::AirplaneSkins AirplaneSkin =
        Gameplay::Animations::AirplaneSkins::Airplane;
    std::optional<WorldTargets> Targets;
    std::vector<LevelPlan> Levels;
    // The destination's art and accent, copied into the World record when given.
    std::string StickerMonochromatic;
    std::string StickerColor;
    std::string TitleLabelFull;
    std::string TitleLabelEmpty;
    std::string WorldIcon;
    std::string Backdrop;
    std::string HomeBackground;
    std::string LevelsBackground;
    std::string CardPicture;
    std::string AccentColor;  // "#RRGGBB"

    void Fields(Engine::FieldVisitor& v) {
        v.Field("File", File);
        v.Field("WorldIndex", WorldIndex);
        v.Field("WorldNameLocalizationKey", WorldNameLocalizationKey);
        v.Field("AirplaneSkin", AirplaneSkin);
        v.Field("Targets", Targets);
        v.Field("Levels", Levels);
        v.Field("StickerMonochromatic", StickerMonochromatic);
        v.Field("StickerColor", StickerColor);
        v.Field("TitleLabelFull", TitleLabelFull);
        v.Field("TitleLabelEmpty", TitleLabelEmpty);
        v.Field("WorldIcon", WorldIcon);
        v.Field("Backdrop", Backdrop);
        v.Field("HomeBackground", HomeBackground);
        v.Field("LevelsBackground", LevelsBackground);
        v.Field("CardPicture", CardPicture);
        v.Field("AccentColor", AccentColor);
    }

    // Reads a plan file (records and templates resolve against the content root); false with
    // `error` naming the file, the place in it and what was expected.
    static bool Load(const std::string& filePath, WorldPlan& out, std::string& error);
};

}  // namespace Tools::Levels
