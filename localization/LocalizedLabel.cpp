/*
 * Ties the language subscription to the enabled state and leaves the refresh itself to the derived
 * class.
 */
#include "localization/LocalizedLabel.h"

#include "localization/LocalizationSystem.h"

namespace Localization {

void LocalizedLabel::OnEnable() {
    // The callback captures this, so OnDisable must remove it by the saved token.
    _subscription = LocalizationSystem::OnLanguageChanged.Add([this] { UpdateLabel(); });
    UpdateLabel();
}

void LocalizedLabel::OnDisable() {
    LocalizationSystem::OnLanguageChanged.Remove(_subscription);
    _subscription = 0;
}

Engine::Font LocalizedLabel::LanguageFont() {
    const std::string path = LocalizationSystem::LocalizedFont();
    return path.empty() ? Engine::Font() : Engine::Font::Load(path);
}

}  // namespace Localization
