// The settings screen's language button: steps to the next language the game ships and
// shows that language's flag.
#pragma once

#include "platform/engine/Component.h"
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
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Image> _flag;
};

}  // namespace Menu
