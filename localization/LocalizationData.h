// One language's table: its language, flag, font and key/value entries, authored in
// content/Localization/.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/SystemLanguage.h"

namespace Localization {

struct LocalizedElement {
    std::string Key;
    std::string Value;

    void Fields(Engine::FieldVisitor& v) {
        v.Field("Key", Key);
        v.Field("Value", Value);
    }
};

struct LocalizationData {
    static constexpr const char* RecordType = "LocalizationData";

    Engine::SystemLanguage Language = Engine::SystemLanguage::English;
    std::string FlagSprite;     // content path of the flag the language button shows
    std::string LocalizedFont;  // content path of the font every localized label uses
    std::vector<LocalizedElement> Elements;

    // The value of the first element with exactly this key; false and "" when there is none.
    bool GetTextValue(const std::string& key, std::string& value) const;

    void Fields(Engine::FieldVisitor& v) {
        v.Field("Language", Language);
        v.Field("FlagSprite", FlagSprite);
        v.Field("LocalizedFont", LocalizedFont);
        v.Field("Elements", Elements);
    }
};

}  // namespace Localization
