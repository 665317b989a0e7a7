// The hint control's pulse: while a level waits for the player to ask for help, the button
// swells and shrinks to draw the eye; it freezes where it is once the pulse stops.
#pragma once

#include "platform/engine/Component.h"

namespace Gameplay {

class HintButton : public Engine::Component {
public:
    bool Pulsing = false;

    void Update() override;
    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace Gameplay
