// Keeps a label whose text is set by code (a level number, a world name) in the current
// language's font, following every change of language while it is enabled.
#pragma once

#include "localization/LocalizedLabel.h"

namespace Localization {

class LocalizedFontUIText : public LocalizedLabel {
public:
    void UpdateLabel() override;
    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace Localization
