// Every displayed text by key in the current language: loads one table per language, picks
// the starting language (saved choice, device language, English), steps through languages
// and tells listeners when the language changes.
#pragma once

#include <string>
#include <vector>

#include "localization/LocalizationData.h"
#include "platform/engine/Event.h"

namespace Localization {

class LocalizationSystem {
public:
    static constexpr const char* LocalizationFolder = "Localization";
    static constexpr const char* LanguagePrefsKey = "Localization_Language";

    static void Initialize();
    // The text in the current language, else in the default table, else the key itself.
    static std::string GetTextValue(const std::string& key);
    static void SetLanguage(Engine::SystemLanguage language);
    static void SetLanguage(const LocalizationData* data);
    static void Next();
    static void Previous();

    // Null only before Initialize or when no table could be loaded.
    static const LocalizationData* Current() { return _current; }
    static std::string LanguageFlagSprite() { return _current ? _current->FlagSprite : ""; }
    static std::string LocalizedFont() { return _current ? _current->LocalizedFont : ""; }
    static const std::vector<const LocalizationData*>& Tables() { return _localizationsData; }

    static inline Engine::Event<> OnLanguageChanged;

    // Forgets the tables, the current language and the listeners (a new launch).
    static void Reset();

private:
    static void Step(int direction);

    static inline std::vector<const LocalizationData*> _localizationsData;
    static inline const LocalizationData* _default = nullptr;
    static inline const LocalizationData* _current = nullptr;
};

}  // namespace Localization
