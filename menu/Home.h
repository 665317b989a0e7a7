// The home screen: the level the player is at (never past the highest authored level), and
// two hidden developer gestures, ten quick taps on the logo (every level up to index 199
// counts as completed) and ten on the graphics (the ad service's mediation debugger). It
// wears the look of the destination the player is at: its background and accent.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Engine {
class Text;
}

namespace Menu {

class AccentTint;
class ScreenBackground;

class Home : public Engine::Component {
public:
    static constexpr int TapsToTrigger = 10;
    static constexpr float BurstSeconds = 1.0f;
    static constexpr int ShortcutLevelIndex = 199;

    void HandleLogoClick();
    void HandleGraphicsClick();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    // "Level 6" in the current language; the screen follows a change of language made over it.
    void UpdateLevelLabel();
    // One tap of a burst; true at the tap that completes it (the burst then starts over).
    static bool CountTap(int& counter, float& expiry);

    Engine::Ref<Engine::Text> _levelIndexText;
    // Show the current destination's home background and accent.
    Engine::Ref<ScreenBackground> _background;
    std::vector<Engine::Ref<AccentTint>> _accents;
    Engine::Event<>::Token _languageSubscription = 0;
    int _logoClickCounter = 0;
    float _resetCounterTime = 0.0f;
    int _gfxClickCounter = 0;
    float _resetGfxCounterTime = 0.0f;
};

}  // namespace Menu
