/*
 * Works out the device's language from a forced override or from locale settings, and turns
 * language text into an enumeration value. Language() sends each usable environment value through
 * ParseLanguage(), which tries the enumeration's own names before two-letter codes. The override
 * is static state of Device, and a callback registered at static initialisation drops it.
 */
#include "platform/engine/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

[[maybe_unused]] const bool stateRegistered = ProcessState::Register(
    StateScope::Process, "Engine.Device", [] { Device::ClearLanguageOverride(); });

}  // namespace

// Names must match exactly, case included, while codes may be in any case: "French" and "FR" both
// parse, but "french" becomes the unknown code "french" and fails. `out` is written only on
// success.
bool Device::ParseLanguage(const std::string& text, SystemLanguage& out) {
    for (const auto& [value, name] : EnumNames<SystemLanguage>::Values) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    // ISO 639-1 code before any region, encoding or modifier: "pt_BR.UTF-8" -> "pt".
    std::string code = text.substr(0, text.find_first_of("_-.@"));
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which bytes above 0x7F can be.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Regions are gone by now, so "zh_CN" and "zh_TW" both give Chinese.
    static const std::map<std::string, SystemLanguage> codes = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
        {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
        {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
        {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
        {"id", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
        {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
        {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
        {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    auto it = codes.find(code);
    if (it == codes.end()) {
        return false;
    }
    out = it->second;
    return true;
}

SystemLanguage Device::Language() {
    if (_hasOverride) {
        return _override;
    }
    // The first variable that parses wins, in the usual POSIX order of precedence. An unrecognised
    // value falls through to the next one: LC_ALL="C.UTF-8" passes the comparison with "C",
    // shortens to "c", fails to parse, and LC_MESSAGES is tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        SystemLanguage language;
        if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX" &&
            ParseLanguage(value, language)) {
            return language;
        }
    }
    return SystemLanguage::English;
}

}  // namespace Engine
