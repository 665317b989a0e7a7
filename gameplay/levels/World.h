// A travel destination: its levels in play order, name, vehicle and passport art.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gameplay/levels/Level.h"

namespace Gameplay::Animations {
// The vehicle that flies to a world.
enum class AirplaneSkins { Airplane = 0, Rocket = 1 };
}  // namespace Gameplay::Animations

LUGORA_ENUM_NAMES(Gameplay::Animations::AirplaneSkins,
                  {Gameplay::Animations::AirplaneSkins::Airplane, "Airplane"},
                  {Gameplay::Animations::AirplaneSkins::Rocket, "Rocket"});

namespace Gameplay::Levels {

struct World {
    static constexpr const char* RecordType = "World";

    int WorldIndex = 0;
    std::string WorldNameLocalizationKey;
    Animations::AirplaneSkins AirplaneSkin = Animations::AirplaneSkins::Airplane;
    std::vector<Engine::RecordRef<Level>> Levels;
    std::string StickerMonochromatic;
    std::string StickerColor;
    std::string TitleLabelFull;
    std::string TitleLabelEmpty;
    std::string WorldIcon;
    // The destination's look; a screen keeps its authored art for a piece a world leaves out:
    // the gameplay backdrop behind the board, the home screen's and the levels view's
    // backgrounds, the picture on its home card and the accent of its progress bar.
    std::string Backdrop;
    std::string HomeBackground;
    std::string LevelsBackground;
    std::string CardPicture;
    std::optional<Engine::Color> AccentColor;

    // Position in Levels of the first level with this index; -1 if none.
    int GetLocalIndexOfLevel(int levelIndex) const;
    // The level listed last (by position, not by index) has this index.
    bool IsLevelLastInThisWorld(int levelIndex) const;
    // The player has moved past every level of the world.
    bool IsWorldFinished() const;

    void Fields(Engine::FieldVisitor& v) {
        v.Field("WorldIndex", WorldIndex);
        v.Field("WorldNameLocalizationKey", WorldNameLocalizationKey);
        v.Field("AirplaneSkin", AirplaneSkin);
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
};

}  // namespace Gameplay::Levels
