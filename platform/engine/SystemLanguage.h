// The platform's language enumeration (its integer values are stored in preferences) and the
// device language: from --language, else the environment's locale, else English.
#pragma once

#include <string>

#include "platform/engine/Fields.h"

namespace Engine {

// Each number is written out so that inserting or reordering entries can't shift stored values. A
// new language needs an unused number, an entry in the name table at the end of this header and,
// to be found from a locale, its code in ParseLanguage().
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    // The codes "sh", "sr" and "hr" all map here.
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    // The two script-specific values are reached by enumeration name or override, never by a
    // locale code, since ParseLanguage() cuts off the region and maps "zh" to plain Chinese.
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    // Not used as a failure result: ParseLanguage() reports failure through its bool, and
    // Language() ends at English.
    Unknown = 42,
};

// Holds the override as static state, so one setting applies to the whole process. Language()
// reads the environment again on each call made without an override; nothing is cached.
class Device {
public:
    static SystemLanguage Language();
    // "fr", "fr_FR.UTF-8", "pt-BR" or an enumeration name ("French"); false if not recognised.
    static bool ParseLanguage(const std::string& text, SystemLanguage& out);
    // Pretends the device has this language (`--language`, tests).
    static void SetLanguageOverride(SystemLanguage language) {
        // Any value can be forced, English included, because a separate flag records that an
        // override exists.
        _override = language;
        _hasOverride = true;
    }
    // Leaves the old value in `_override`; it is not read again until SetLanguageOverride()
    // replaces it and raises the flag.
    static void ClearLanguageOverride() { _hasOverride = false; }

private:
    static inline SystemLanguage _override = SystemLanguage::English;
    static inline bool _hasOverride = false;
};

}  // namespace Engine

// ParseLanguage() walks these pairs and compares the text exactly, so a language without an entry
// can't be parsed by name. Renaming a string changes which text is accepted.
LUGORA_ENUM_NAMES(
    Engine::SystemLanguage, {Engine::SystemLanguage::Afrikaans, "Afrikaans"},
    {Engine::SystemLanguage::Arabic, "Arabic"}, {Engine::SystemLanguage::Basque, "Basque"},
    {Engine::SystemLanguage::Belarusian, "Belarusian"},
    {Engine::SystemLanguage::Bulgarian, "Bulgarian"}, {Engine::SystemLanguage::Catalan, "Catalan"},
    {Engine::SystemLanguage::Chinese, "Chinese"}, {Engine::SystemLanguage::Czech, "Czech"},
    {Engine::SystemLanguage::Danish, "Danish"}, {Engine::SystemLanguage::Dutch, "Dutch"},
    {Engine::SystemLanguage::English, "English"}, {Engine::SystemLanguage::Estonian, "Estonian"},
    {Engine::SystemLanguage::Faroese, "Faroese"}, {Engine::SystemLanguage::Finnish, "Finnish"},
    {Engine::SystemLanguage::French, "French"}, {Engine::SystemLanguage::German, "German"},
    {Engine::SystemLanguage::Greek, "Greek"}, {Engine::SystemLanguage::Hebrew, "Hebrew"},
    {Engine::SystemLanguage::Hungarian, "Hungarian"},
    {Engine::SystemLanguage::Icelandic, "Icelandic"},
    {Engine::SystemLanguage::Indonesian, "Indonesian"},
    {Engine::SystemLanguage::Italian, "Italian"}, {Engine::SystemLanguage::Japanese, "Japanese"},
    {Engine::SystemLanguage::Korean, "Korean"}, {Engine::SystemLanguage::Latvian, "Latvian"},
    {Engine::SystemLanguage::Lithuanian, "Lithuanian"},
    {Engine::SystemLanguage::Norwegian, "Norwegian"}, {Engine::SystemLanguage::Polish, "Polish"},
    {Engine::SystemLanguage::Portuguese, "Portuguese"},
    {Engine::SystemLanguage::Romanian, "Romanian"}, {Engine::SystemLanguage::Russian, "Russian"},
    {Engine::SystemLanguage::SerboCroatian, "SerboCroatian"},
    {Engine::SystemLanguage::Slovak, "Slovak"}, {Engine::SystemLanguage::Slovenian, "Slovenian"},
    {Engine::SystemLanguage::Spanish, "Spanish"}, {Engine::SystemLanguage::Swedish, "Swedish"},
    {Engine::SystemLanguage::Thai, "Thai"}, {Engine::SystemLanguage::Turkish, "Turkish"},
    {Engine::SystemLanguage::Ukrainian, "Ukrainian"},
    {Engine::SystemLanguage::Vietnamese, "Vietnamese"},
    {Engine::SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {Engine::SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {Engine::SystemLanguage::Unknown, "Unknown"});
