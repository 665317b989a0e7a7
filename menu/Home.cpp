/*
 * Shows the player's level number, dresses the screen for the current world and turns two kinds of
 * tap burst into hidden actions. Enabling draws everything and subscribes to language changes;
 * disabling ends the subscription. Each tap handler passes its own counter and deadline to
 * CountTap, and Update clears a counter once its deadline has passed, so the two bursts never mix.
 */
#include "menu/Home.h"

#include <algorithm>
#include <optional>
#include <string>

#include "gameplay/GameData.h"
#include "gameplay/GameRoot.h"
#include "gameplay/levels/LevelsManager.h"
#include "localization/LocalizationSystem.h"
#include "menu/AccentTint.h"
#include "menu/ScreenBackground.h"
#include "menu/WorldArt.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/render/Text.h"
#include "platform/services/Haptics.h"
#include "platform/services/applovin/MaxSdk.h"
#include "ui/UIEvent.h"

namespace Menu {

LUGORA_REGISTER_COMPONENT(Home);

namespace {

[[maybe_unused]] const bool logoRegistered = Gameplay::UI::UIMethods::Register<Home>(
    "Home", "HandleLogoClick", [](Home& home, const std::string&) { home.HandleLogoClick(); });
[[maybe_unused]] const bool graphicsRegistered = Gameplay::UI::UIMethods::Register<Home>(
    "Home", "HandleGraphicsClick",
    [](Home& home, const std::string&) { home.HandleGraphicsClick(); });

}  // namespace

void Home::OnEnable() {
    // The callback captures this component, so the token must be kept for OnDisable to remove it.
    _languageSubscription =
        Localization::LocalizationSystem::OnLanguageChanged.Add([this] { UpdateLevelLabel(); });
    UpdateLevelLabel();
    const Gameplay::Levels::World* world = CurrentWorld();
    if (ScreenBackground* background = _background.Get()) {
        background->Show(world != nullptr ? world->HomeBackground : std::string());
    }
    AccentTint::ShowAll(_accents, world != nullptr ? world->AccentColor : std::nullopt);
    _logoClickCounter = 0;
    _resetCounterTime = 0.0f;
}

void Home::OnDisable() {
    if (_languageSubscription != 0) {
        Localization::LocalizationSystem::OnLanguageChanged.Remove(_languageSubscription);
        // Zero stands for "not subscribed", so a repeated disable removes nothing.
        _languageSubscription = 0;
    }
}

void Home::UpdateLevelLabel() {
    int shown = Main::GameData::CurrentLevelIndex() + 1;
    // Indexes start at 0 and the label at 1. If the highest index is 49, a saved index of 60 shows
    // min(61, 50) = 50; without a levels manager the number is not capped.
    if (const Gameplay::Levels::LevelsManager* levels = Main::GameRoot::Levels()) {
        shown = std::min(shown, levels->GetMaxLevelIndex(0) + 1);
    }
    if (Engine::Text* label = _levelIndexText.Get()) {
        label->SetText(Localization::LocalizationSystem::GetTextValue("lvl") + " " +
                       std::to_string(shown));
    }
}

void Home::Update() {
    const float now = Engine::Time::GameTime();
    if (_logoClickCounter > 0 && now >= _resetCounterTime) {
        _logoClickCounter = 0;
    }
    if (_gfxClickCounter > 0 && now >= _resetGfxCounterTime) {
        _gfxClickCounter = 0;
    }
}

bool Home::CountTap(int& counter, float& expiry) {
    ++counter;
    // Each tap moves the deadline, so the limit is on the gap between taps, not on the whole
    // burst: ten taps 0.9 seconds apart still count.
    expiry = Engine::Time::GameTime() + BurstSeconds;
    if (counter < TapsToTrigger) {
        return false;
    }
    // Cleared before reporting, so the tap after a completed burst counts as the first of a new
    // one.
    counter = 0;
    expiry = 0.0f;
    return true;
}

void Home::HandleLogoClick() {
    if (CountTap(_logoClickCounter, _resetCounterTime)) {
        Main::GameData::SetCurrentLevelIndex(ShortcutLevelIndex);
        Engine::Haptics::HeavyImpact();
    }
}

void Home::HandleGraphicsClick() {
    if (CountTap(_gfxClickCounter, _resetGfxCounterTime)) {
        Engine::Max::MaxSdk::ShowMediationDebugger();
        Engine::Haptics::HeavyImpact();
    }
}

void Home::Fields(Engine::FieldVisitor& v) {
    v.Field("_levelIndexText", _levelIndexText);
    v.Field("_background", _background);
    v.Field("_accents", _accents);
}

}  // namespace Menu
