/*
 * Keeps a single document under one fixed preference key, so each submission overwrites the
 * previous one and no older document remains.
 */
#include "sdk/config/ConfigurationBackup.h"

#include "platform/storage/Prefs.h"
#include "sdk/CorvelSettings.h"

namespace corvel::Config {

void ConfigurationBackup::SubmitConfig(const std::string& json) {
    Engine::Prefs::SetString(CorvelSettings::ConfigPrefsKey, json);
}

std::string ConfigurationBackup::GetLastSavedConfig() {
    return Engine::Prefs::GetString(CorvelSettings::ConfigPrefsKey, "");
}

}  // namespace corvel::Config
