// A screen label that shows the text of one key in the current language, in that
// language's font, and follows every change of language while it is enabled.
#pragma once

#include <string>

#include "localization/LocalizedLabel.h"

namespace Localization {

class LocalizedUIText : public LocalizedLabel {
public:
    void UpdateLabel() override;
    // Shows another key's text from now on (at once when enabled before, else when enabled).
    void SetKey(std::string key);
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    std::string _key = "key";
};

}  // namespace Localization
