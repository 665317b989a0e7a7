// The root of the game scene: fills the accessors of GameRoot from the scene, starts the
// services around the game when enabled, and decides once per launch whether the player starts
// in the first level or on the home screen.
#pragma once

#include <string>

#include "gameplay/GameRoot.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Engine::Max {
struct SdkConfiguration;
}
namespace Main::GDPR {
class GDPRView;
}

namespace Main {

class Game : public GameRoot {
public:
    static constexpr const char* FirstBootKey = "lugora_first_boot";
    // 1 once the consent window has been closed: the first-run window opens once.
    static constexpr const char* ShownGdprKey = "lugora_shown_gdpr";
    // The ad service's remote variable that picks the interstitial pacing preset.
    static constexpr const char* AdFrequencyVariable = "ad_frequency";

    // Starts the saved level (the home screen's play control).
    void StartLastLevel() override;
    // Starts a level through the gameplay controller.
    void StartLevel(int index) override;

    using GameRoot::ShowGdprWindow;
    void ShowGdprWindow(bool firstBoot, int page) override;
    void HideCrossPromo() override;
    void ShowCrossPromo() override;
    // Shows the cross-promotion display half a second from now.
    void DelayedShowCrossPromo();
    Engine::Routine RetryShowCrossPromo(float delay);

    // When the ad service has started: pacing preset, consent flow, cross-promotion.
    void OnAdServiceInitialized(const Engine::Max::SdkConfiguration& configuration);
    GDPR::GDPRView* GdprView() const;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    // Copies one "ad_frequency" preset ("2" or "3") into the SDK's metadata.
    static void ApplyPacingPreset(const std::string& frequency);
    void Unsubscribe();

    Engine::Ref<GDPR::GDPRView> _gdprView;
    Engine::Event<>::Token _gdprClosedToken = 0;
    Engine::Event<const Engine::Max::SdkConfiguration&>::Token _adServiceToken = 0;
};

}  // namespace Main
