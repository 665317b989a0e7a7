// What the board, the levels and the menus reach on the scene's root: the two master canvases,
// the camera, the level store, the item material, the audio switches, the level-selection
// view, the leaderboard service, the screen-shape rules, the consent region and the opening of
// the consent window. The root component in app/ derives from this and fills it from the
// scene, so that the layers below it never include app/.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "services/gamecenter/IGameCenter.h"

namespace Engine {
class Camera;
}
namespace Gameplay::Levels {
class LevelsManager;
}
namespace Gameplay::UI {
class UIMasterCanvas;
}
namespace Gameplay {
class GameplayController;
}
// The menus' parts are only named here; the menus include their own headers.
namespace Gameplay::Audio {
class AudioSystem;
}
namespace Menu::LevelSelector {
class LevelsView;
}

namespace Main {

class GameRoot : public Engine::Component {
public:
    // The root; set first thing when it is enabled, cleared when it is destroyed.
    static inline GameRoot* Instance = nullptr;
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
    // The puzzle controller: starts, restarts and leaves levels.
    static ::Gameplay::GameplayController* Gameplay() {
        return Instance ? Instance->_gameplayController.Get() : nullptr;
    }
    static Engine::Camera* MainCamera() { return Instance ? Instance->_mainCamera.Get() : nullptr; }
    static Gameplay::Levels::LevelsManager* Levels() {
        return Instance ? Instance->_levelsManager.Get() : nullptr;
    }
    // The music and sound-effect mute switches.
    static Gameplay::Audio::AudioSystem* AudioSystem() {
        return Instance ? Instance->_audioSystem.Get() : nullptr;
    }
    // The level-selection view of the "Levels" screen.
    static Menu::LevelSelector::LevelsView* LevelsView() {
        return Instance ? Instance->_levelsView.Get() : nullptr;
    }
    // The material every item sprite gets so that its tint shows; empty keeps the template's.
    static const std::string& SpriteColorMaterial() {
        static const std::string none;
        return Instance ? Instance->_spriteColorMaterial : none;
    }

    // Screen shapes, from the screen's width over its height; at most one is true.
    static bool IsIPhoneX() { return IsNear(0.46182266f); }
    static bool IsIPad() { return IsNear(0.74963397f); }

    // Asks the leaderboard service to show its leaderboards.
    static void ShowLeaderboards() {
        if (GameCenter) {
            GameCenter->ShowLeadersBoards();
        }
    }
    // Starts the saved level (the home screen's play control).
    virtual void StartLastLevel() = 0;

    // Opens the privacy-consent window at a page: on the first run without its close control
    // and over an opaque backdrop, later with the control over a half-transparent one.
    void ShowGdprWindow() { ShowGdprWindow(false, 0); }
    void ShowGdprWindow(bool firstBoot) { ShowGdprWindow(firstBoot, 0); }
    // A root without a consent window or ad service (a test scene's) has nothing to do here.
    virtual void ShowGdprWindow(bool /*firstBoot*/, int /*page*/) {}
    // The ad service's cross-promotion display stays hidden: both leave it hidden.
    virtual void HideCrossPromo() {}
    virtual void ShowCrossPromo() {}
    // Starts a chosen level (the level-selection buttons).
    virtual void StartLevel(int index) = 0;

protected:
    // The references are authored in the scene; the root's field list (in app/) names them,
    // because it sees every type they point to.
    Engine::Ref<Gameplay::UI::UIMasterCanvas> _masterCanvas;
    Engine::Ref<Gameplay::UI::UIMasterCanvas> _popupsCanvas;
    Engine::Ref<::Gameplay::GameplayController> _gameplayController;
    Engine::Ref<Engine::Camera> _mainCamera;
    Engine::Ref<Gameplay::Levels::LevelsManager> _levelsManager;
    Engine::Ref<Gameplay::Audio::AudioSystem> _audioSystem;
    Engine::Ref<Menu::LevelSelector::LevelsView> _levelsView;
    std::string _spriteColorMaterial;

private:
    static bool IsNear(float shape) {
        float ratio = static_cast<float>(Engine::Screen::Width()) /
                      static_cast<float>(Engine::Screen::Height());
        float difference = ratio - shape;
        return (difference < 0 ? -difference : difference) < 0.1f;
    }
};

}  // namespace Main
