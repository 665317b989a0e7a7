/*
 * Keeps the loaded language tables and two pointers into them: the current one, and a default used
 * when the current one lacks a key. Initialize loads the tables and chooses a language; Next and
 * Previous move through the tables in load order. All of these end in the pointer overload of
 * SetLanguage, which stores the choice and then notifies listeners. The state is static, so Reset
 * has to clear it between launches.
 */
#include "localization/LocalizationSystem.h"

#include <algorithm>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/storage/Prefs.h"

namespace Localization {

using Engine::SystemLanguage;

bool LocalizationData::GetTextValue(const std::string& key, std::string& value) const {
    for (const auto& element : Elements) {
        if (element.Key == key) {
            value = element.Value;
            return true;
        }
    }
    value.clear();
    return false;
}

namespace {

const LocalizationData* FindTable(const std::vector<const LocalizationData*>& tables,
                                  SystemLanguage language) {
    auto it = std::find_if(tables.begin(), tables.end(),
                           [&](const LocalizationData* t) { return t->Language == language; });
    return it == tables.end() ? nullptr : *it;
}

}  // namespace

namespace {

// Registered during static initialization, so no other code has to call it.
[[maybe_unused]] const bool stateRegistered =
    Engine::ProcessState::Register(Engine::StateScope::Process, "Localization.LocalizationSystem",
                                   [] { LocalizationSystem::Reset(); });

}  // namespace

void LocalizationSystem::Reset() {
    OnLanguageChanged.Reset();
    _localizationsData.clear();
    _default = nullptr;
    _current = nullptr;
}

void LocalizationSystem::Initialize() {
    std::string error;
    // An error is logged but does not stop the start: whatever tables were loaded are still used.
    _localizationsData = Engine::Records::LoadAll<LocalizationData>(LocalizationFolder, error);
    if (!error.empty()) {
        Engine::Log::Error(error);
    }
    _current = nullptr;
    if (_localizationsData.empty()) {
        // Nothing to choose from: texts show their keys.
        Engine::Log::Error("No localization tables in the content folder \"Localization\"");
        _default = nullptr;
        return;
    }

    SystemLanguage chosen = SystemLanguage::English;
    bool fromPrefs = false;
    if (Engine::Prefs::HasKey(LanguagePrefsKey)) {
        auto saved = static_cast<SystemLanguage>(Engine::Prefs::GetInt(LanguagePrefsKey));
        // A saved language counts only while a table for it exists; otherwise the device's
        // language is tried.
        if (FindTable(_localizationsData, saved)) {
            chosen = saved;
            fromPrefs = true;
        }
    }
    if (!fromPrefs) {
        SystemLanguage device = Engine::Device::Language();
        chosen = FindTable(_localizationsData, device) ? device : SystemLanguage::English;
    }
    _default = FindTable(_localizationsData, SystemLanguage::English);
    if (!_default) {
        // Without an English table the first one loaded serves as the default.
        _default = _localizationsData.front();
    }
    // This also saves the choice, so a language taken from the device is treated as the saved one
    // at the next start.
    SetLanguage(chosen);
}

std::string LocalizationSystem::GetTextValue(const std::string& key) {
    std::string value;
    // A key present with an empty value counts as found and gives an empty text, not the default
    // table's.
    if (_current && _current->GetTextValue(key, value)) {
        return value;
    }
    if (_default && _default->GetTextValue(key, value)) {
        return value;
    }
    return key;
}

void LocalizationSystem::SetLanguage(SystemLanguage language) {
    SetLanguage(FindTable(_localizationsData, language));
}

void LocalizationSystem::SetLanguage(const LocalizationData* data) {
    if (!data) {
        if (_localizationsData.empty()) {
            return;
        }
        // A language without a table ends up here as null and selects the first table.
        data = _localizationsData.front();
    }
    // Set before the event, because listeners read the current table while they refresh.
    _current = data;
    Engine::Prefs::SetInt(LanguagePrefsKey, static_cast<int>(_current->Language));
    OnLanguageChanged.Invoke();
}

void LocalizationSystem::Step(int direction) {
    auto it = std::find(_localizationsData.begin(), _localizationsData.end(), _current);
    // Reached when no language is current, or when the current table is not one of the loaded
    // ones.
    if (it == _localizationsData.end()) {
        return;
    }
    auto count = static_cast<long>(_localizationsData.size());
    // Adding count keeps a backward step from going negative: with 3 tables, -1 from index 0 gives
    // (0 - 1 + 3) % 3 = 2, and +1 from index 2 gives 0.
    long index = (std::distance(_localizationsData.begin(), it) + direction + count) % count;
    SetLanguage(_localizationsData[static_cast<size_t>(index)]);
}

void LocalizationSystem::Next() {
    Step(1);
}
void LocalizationSystem::Previous() {
    Step(-1);
}

}  // namespace Localization
