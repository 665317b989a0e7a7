/*
 * Runs the root object of the game scene. Enabling it publishes the instance, starts the services
 * and subscribes to the ad service's start. That callback then applies the interstitial pacing,
 * picks the consent path and initialises cross-promotion. Start separately chooses between the
 * first level and the home screen, without waiting for the callback. The subscription tokens tie
 * these stages together: they are taken on enabling and given back on destruction, because one
 * handler captures this object.
 */
#include "app/Game.h"

#include <span>

#include "gameplay/GameData.h"
#include "gameplay/controller/GameplayController.h"
#include "gameplay/levels/LevelsManager.h"
#include "localization/LocalizationSystem.h"
#include "menu/AudioSystem.h"
#include "menu/LevelsView.h"
#include "menu/gdpr/GDPRMessage.h"
#include "menu/gdpr/GDPRView.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/services/applovin/MaxCrossPromo.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/services/applovin/MaxSdkCallbacks.h"
#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/CorvelAdsManager.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "services/analytics/AnalyticsController.h"
#include "services/analytics/FacebookAnalytics.h"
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
// Whether consent rules apply is learnt anew at every launch.
[[maybe_unused]] const bool regionRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Main.GameRoot", [] { GameRoot::InGDPRCountry = true; });
[[maybe_unused]] const bool showGdprWindowRegistered = Gameplay::UI::UIMethods::Register<Game>(
    "Game", "ShowGdprWindow", [](Game& game, const std::string&) { game.ShowGdprWindow(); });

// The interstitial pacing presets that "ad_frequency" picks, in the order they are written:
// the metadata key written, and the default when the preset's own key is missing.
struct PacingPresetValue {
    const char* Key;
    int Default;
};
// Entries hold base names; ApplyPacingPreset appends the frequency when reading. With "2", the
// second entry reads "interstitial_delay_2", falls back to 30, and writes the result to
// "interstitial_delay".
constexpr PacingPresetValue FrequentPreset[] = {{"interstitial_first_boot", 60},
                                                {"interstitial_delay", 30},
                                                {"restart_ad", 1},
                                                {"min_level_to_show_ad", 5}};
constexpr PacingPresetValue ImmediatePreset[] = {{"interstitial_first_boot", 0},
                                                 {"interstitial_delay", 0},
                                                 {"restart_ad", 1},
                                                 {"min_level_to_show_ad", 1}};

}  // namespace

// The strings are the keys under which scene data refers to other objects' components, so renaming
// one here means renaming it in the scene too.
void Game::Fields(Engine::FieldVisitor& v) {
    v.Field("_masterCanvas", _masterCanvas);
    v.Field("_popupsCanvas", _popupsCanvas);
    v.Field("_mainCamera", _mainCamera);
    v.Field("_levelsManager", _levelsManager);
    v.Field("_audioSystem", _audioSystem);
    v.Field("_levelsView", _levelsView);
    v.Field("_spriteColorMaterial", _spriteColorMaterial);
    v.Field("_gameplayController", _gameplayController);
    v.Field("_gdprView", _gdprView);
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
    // Enabling may happen more than once. Dropping earlier tokens first keeps each handler
    // subscribed once; overwriting a live token would leave its handler impossible to remove.
    Unsubscribe();
    // The consent window starts hidden whatever the scene says; ShowGdprWindow activates it again
    // when it is needed.
    if (Engine::GameObject* view = _gdprView.Get() ? _gdprView->GetGameObject() : nullptr) {
        view->SetActive(false);
    }
    // Subscribed before the adapter subscribes its own handler, so that it runs first.
    _adServiceToken = Engine::Max::MaxSdkCallbacks::OnSdkInitialized.Add(
        [this](const Engine::Max::SdkConfiguration& configuration) {
            OnAdServiceInitialized(configuration);
        });
    // The ad network adapter gets its unit ids and key and is registered before the SDK starts
    // it. The program has read them before the scene; a scene started without it reads them here.
    std::string error;
    if (!AdsNetworkApplovinMaxSdk::SettingsLoaded() &&
        !AdsNetworkApplovinMaxSdk::LoadSettings(error)) {
        // A failed load is only logged, and start-up carries on with the registration and
        // initialisation below.
        Engine::Log::Error(error);
    }
    corvel::Ads::CorvelAdsManager::SetIdForAd(
        "applovin_maxsdk", corvel::Ads::AdsNetworkType::Of<AdsNetworkApplovinMaxSdk>());
    corvel::Corvel::Initialize(corvel::CorvelSettings::AppKey(), false);
    if (GDPR::GDPRView* view = GdprView()) {
        // The flag is written when the window closes, not when it opens, so a launch that ends
        // with the window still open shows the first-run window again next time.
        _gdprClosedToken = view->OnClosed.Add([] { Engine::Prefs::SetInt(ShownGdprKey, 1); });
    }
}

void Game::OnAdServiceInitialized(const Engine::Max::SdkConfiguration& configuration) {
    using Framework::Analytics::AnalyticsController;
    const std::string frequency =
        Engine::Max::MaxVariableService::GetString(AdFrequencyVariable, "");
    // "1" is accepted too: it has no preset, so the pacing metadata stays as it is, but the group
    // is still reported to analytics. Any other value skips both.
    if (frequency == "1" || frequency == "2" || frequency == "3") {
        ApplyPacingPreset(frequency);
        auto* facebook =
            AnalyticsController::GetAnalyticsSystem<Framework::Analytics::FacebookAnalytics>();
        // A missing consent key counts as 1 here, so the event is held back only once a different
        // value has been stored.
        if (facebook != nullptr && Engine::Prefs::GetInt(AnalyticsController::ConsentKey, 1) == 1) {
            // The check above guarantees a single digit, so subtracting '0' gives its number: "3"
            // is logged as 3.
            facebook->LogEvent(AdFrequencyVariable, {{"value", frequency[0] - '0'}});
        }
    }
    GDPR::GDPRView* view = GdprView();
    if (configuration.ConsentDialogState == Engine::Max::ConsentDialogState::Applies) {
        if (Engine::Prefs::GetInt(ShownGdprKey, 0) != 0) {
            // The window was already closed in an earlier run, so a reminder message appears
            // instead if either the analytics consent or the ad consent is missing.
            if (Engine::Prefs::GetInt(AnalyticsController::ConsentKey, 1) == 0 ||
                !Engine::Max::MaxSdk::HasUserConsent()) {
                if (GDPR::GDPRMessage* message = view ? view->GdprMessage() : nullptr) {
                    message->ShowMessage();
                }
            }
        } else {
            // The window opens with personalised ads switched on, but the ad service learns of
            // consent only from the player's answer: a run that ends before it records none.
            ShowGdprWindow(true, 0);
            // ShowGdprWindow logs and returns when the scene has no window, so the view still has
            // to be checked here.
            if (view != nullptr) {
                view->SetAdsConsentChoice(true);
            }
        }
        Engine::Log::Info("GDPR Country");
    } else {
        Engine::Log::Info("No GDPR Country");
        // The flag starts as true in each process and is cleared only once the service answers
        // with a state other than Applies; until then the game behaves as if consent rules hold.
        InGDPRCountry = false;
    }
    Engine::Max::MaxCrossPromo::Initialize();
}

// Reads each preset value under its suffixed key and stores it under the plain key. For "1" the
// span stays empty and the loop writes nothing.
void Game::ApplyPacingPreset(const std::string& frequency) {
    std::span<const PacingPresetValue> preset;
    if (frequency == "2") {
        preset = FrequentPreset;
    } else if (frequency == "3") {
        preset = ImmediatePreset;
    }
    for (const PacingPresetValue& value : preset) {
        const int number = corvel::Corvel::GetMetadataValue(
            std::string(value.Key) + "_" + frequency, value.Default);
        corvel::Corvel::SetMetadataValue(value.Key, std::to_string(number));
    }
}

GDPR::GDPRView* Game::GdprView() const {
    return _gdprView.Get();
}

// On first boot the close button is hidden and the background is fully opaque, so the player has
// to go through the window itself. Opened later, it can be closed and the scene shows through at
// half opacity.
void Game::ShowGdprWindow(bool firstBoot, int page) {
    GDPR::GDPRView* view = GdprView();
    if (view == nullptr) {
        Engine::Log::Error("No consent window in the scene");
        return;
    }
    view->GetGameObject()->SetActive(true);
    view->SetPage(page);
    view->SetCloseButtonVisibility(!firstBoot);
    if (Engine::Image* background = view->Background()) {
        background->Color = Engine::Color{0.0f, 0.0f, 0.0f, firstBoot ? 1.0f : 0.5f};
    }
}

void Game::HideCrossPromo() {
    // Cross-promotion is initialised only at the end of the ad service callback, so a hide request
    // can arrive before that and is then ignored.
    if (Engine::Max::MaxCrossPromo::IsInitialized()) {
        Engine::Max::MaxCrossPromo::HideMRec();
    }
}

void Game::ShowCrossPromo() {
    // The medium rectangle would cover the board: showing it means keeping it hidden.
    HideCrossPromo();
}

void Game::DelayedShowCrossPromo() {
    StartRoutine(RetryShowCrossPromo(0.5f));
}

// Waits for the delay, then goes through ShowCrossPromo, so it ends with the rectangle hidden as
// well.
Engine::Routine Game::RetryShowCrossPromo(float delay) {
    co_await Engine::Seconds(delay);
    ShowCrossPromo();
}

// A token of 0 means not subscribed. Resetting each token after removal makes repeated calls
// harmless, which OnEnable and OnDestroy rely on.
void Game::Unsubscribe() {
    if (_adServiceToken != 0) {
        Engine::Max::MaxSdkCallbacks::OnSdkInitialized.Remove(_adServiceToken);
        _adServiceToken = 0;
    }
    if (_gdprClosedToken != 0) {
        // The view may no longer be there during teardown; its event is then left alone and the
        // token is simply forgotten.
        if (GDPR::GDPRView* view = GdprView()) {
            view->OnClosed.Remove(_gdprClosedToken);
        }
        _gdprClosedToken = 0;
    }
}

void Game::Start() {
    if (Engine::Prefs::HasKey(FirstBootKey)) {
        if (auto* master = MasterCanvas()) {
            master->Show("Home");
        }
        return;
    }
    // Recorded before the level starts, so a later launch that finds the key opens the home screen
    // even if the first level was never finished.
    Engine::Prefs::SetInt(FirstBootKey, 1);
    StartLevel(0);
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
    Unsubscribe();
    // Cleared only if it still points here, so destroying an old root does not wipe out a newer
    // one that has taken its place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace Main
