// Shows the version the program was built as ("v0.1.0") on the settings screen.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Engine {
class Text;
}

namespace Menu {

class VersionText : public Engine::Component {
public:
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Text> _text;
};

}  // namespace Menu
