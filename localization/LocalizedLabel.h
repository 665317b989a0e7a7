// Base of the label components that follow the current language: subscribed to the change
// of language while enabled, and refreshed at once when enabled.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/media/Font.h"
#include "platform/render/Text.h"

namespace Localization {

class LocalizedLabel : public Engine::Component {
public:
    virtual void UpdateLabel() = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The font of the current language; the default font when it names none.
    static Engine::Font LanguageFont();

    Engine::Ref<Engine::Text> _textComponent;

private:
    Engine::Event<>::Token _subscription = 0;
};

}  // namespace Localization
