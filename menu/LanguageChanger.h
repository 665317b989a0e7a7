// The settings screen's language button: steps to the next language the game ships and
// shows that language's flag, whichever button changed it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Engine {
class Image;
}

namespace Menu {

class LanguageChanger : public Engine::Component {
public:
    void Next();
    void UpdateFlag();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Image> _flag;
    Engine::Event<>::Token _languageSubscription = 0;
};

}  // namespace Menu
