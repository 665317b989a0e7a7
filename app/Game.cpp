#include "app/Game.h"

#include "gameplay/GameData.h"
#include "gameplay/controller/GameplayController.h"
#include "gameplay/levels/LevelsManager.h"
#include "localization/LocalizationSystem.h"
#include "menu/AudioSystem.h"
#include "menu/LevelsView.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/CorvelAdsManager.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "services/analytics/AnalyticsController.h"
#include "services/gamecenter/GameCenterFactory.h"
#include "services/gamecenter/IGameCenter.h"
#include "ui/UIEvent.h"
#include "ui/UIMasterCanvas.h"

namespace Main {

using corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk;

LUGORA_REGISTER_COMPONENT(Game);

namespace {

// What the screens' controls may call on the root.
[[maybe_unused]] const bool startLastLevelRegistered = Gameplay::UI::UIMethods::Register<Game>(
    "Game", "StartLastLevel", [](Game& game, const std::string&) { game.StartLastLevel(); });
[[maybe_unused]] const bool showLeaderboardsRegistered = Gameplay::UI::UIMethods::Register<Game>(
    "Game", "ShowLeaderboards", [](Game&, const std::string&) { Game::ShowLeaderboards(); });
[[maybe_unused]] const bool showGdprWindowRegistered = Gameplay::UI::UIMethods::Register<Game>(
    "Game", "ShowGdprWindow", [](Game& game, const std::string&) { game.ShowGdprWindow(); });

}  // namespace

void Game::Fields(Engine::FieldVisitor& v) {
    v.Field("_masterCanvas", _masterCanvas);
    v.Field("_popupsCanvas", _popupsCanvas);
    v.Field("_mainCamera", _mainCamera);
    v.Field("_levelsManager", _levelsManager);
    v.Field("_audioSystem", _audioSystem);
    v.Field("_levelsView", _levelsView);
    v.Field("_spriteColorMaterial", _spriteColorMaterial);
    v.Field("_gameplayController", _gameplayController);
}

void Game::OnEnable() {
    // The services start in a fixed order, before anything reads the accessors above.
    Instance = this;
    Engine::Time::SetTargetFrameRate(60);
    Localization::LocalizationSystem::Initialize();
    GameCenter = Framework::GameCenter::GameCenterFactory::Create();
    GameCenter->Login();
    Framework::Analytics::AnalyticsController::Initialize();
    Engine::Input::SetMultiTouchEnabled(false);
    // The ad network adapter gets its unit ids and key and is registered before the SDK starts
    // it; main() has checked the settings already.
    std::string error;
    if (!AdsNetworkApplovinMaxSdk::LoadSettings(error)) {
        Engine::Log::Error(error);
    }
    corvel::Ads::CorvelAdsManager::SetIdForAd(
        "applovin_maxsdk", corvel::Ads::AdsNetworkType::Of<AdsNetworkApplovinMaxSdk>());
    corvel::Corvel::Initialize(corvel::CorvelSettings::AppKey(), false);
}

void Game::Start() {
    if (Engine::Prefs::HasKey(FirstBootKey)) {
        if (auto* master = MasterCanvas()) {
            master->Show("Home");
        }
        return;
    }
    Engine::Prefs::SetInt(FirstBootKey, 1);
    StartLevel(0);
}

void Game::ShowGdprWindow() {
    // The settings screen's privacy control lands here; the consent window is not part of the
    // scene yet, so the request is only reported.
    Engine::Log::Info("Privacy consent window requested");
}

void Game::StartLastLevel() {
    StartLevel(GameData::CurrentLevelIndex());
}

void Game::StartLevel(int index) {
    if (auto* gameplay = Gameplay()) {
        gameplay->StartGame(index);
    } else {
        Engine::Log::Error("No gameplay controller to start level " + std::to_string(index));
    }
}

void Game::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace Main
