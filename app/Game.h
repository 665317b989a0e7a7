// The root of the game scene: reaches the scene's main parts for every component through
// class-wide accessors, starts the services around the game when enabled, and decides once
// per launch whether the player starts in the first level or on the home screen.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace Engine {
class Camera;
}
namespace Gameplay::Levels {
class LevelsManager;
}
namespace Framework::GameCenter {
class IGameCenter;
}
namespace Gameplay::UI {
class UIMasterCanvas;
}

namespace Main {

class Game : public Engine::Component {
public:
    static constexpr const char* FirstBootKey = "lugora_first_boot";

    // The root; set first thing when it is enabled.
    static inline Game* Instance = nullptr;
    // Whether consent rules apply to this player's region.
    static inline bool InGDPRCountry = true;
    // The leaderboard service, created and signed in when the root is enabled.
    static inline Framework::GameCenter::IGameCenter* GameCenter = nullptr;

    // Full screens ("Home", "Gameplay", "Levels") and popups over them ("NeedHelp").
    static Gameplay::UI::UIMasterCanvas* MasterCanvas() {
        return Instance ? Instance->_masterCanvas.Get() : nullptr;
    }
    static Gameplay::UI::UIMasterCanvas* PopupsCanvas() {
        return Instance ? Instance->_popupsCanvas.Get() : nullptr;
    }
    static Engine::Camera* MainCamera() { return Instance ? Instance->_mainCamera.Get() : nullptr; }
    static Gameplay::Levels::LevelsManager* Levels() {
        return Instance ? Instance->_levelsManager.Get() : nullptr;
    }
    // The material every item sprite gets so that its tint shows; empty keeps the template's.
    static const std::string& SpriteColorMaterial() {
        static const std::string none;
        return Instance ? Instance->_spriteColorMaterial : none;
    }

    // Screen shapes, from the screen's width over its height.
    static bool IsIPhoneX() { return IsNear(0.46182266f); }
    static bool IsIPad() { return IsNear(0.74963397f); }

    // Asks the leaderboard service to show its leaderboards.
    static void ShowLeaderboards();
    // Starts the saved level (the home screen's play control).
    void StartLastLevel();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    static bool IsNear(float shape) {
        float ratio = static_cast<float>(Engine::Screen::Width()) /
                      static_cast<float>(Engine::Screen::Height());
        float difference = ratio - shape;
        return (difference < 0 ? -difference : difference) < 0.1f;
    }

    // Until the level lifecycle exists: the gameplay screen and the spawner's level.
    void StartLevel(int index);

    Engine::Ref<Gameplay::UI::UIMasterCanvas> _masterCanvas;
    Engine::Ref<Gameplay::UI::UIMasterCanvas> _popupsCanvas;
    Engine::Ref<Engine::Camera> _mainCamera;
    Engine::Ref<Gameplay::Levels::LevelsManager> _levelsManager;
    std::string _spriteColorMaterial;
};

}  // namespace Main
