// The gameplay controller as the level's presentation sees it: the level on the board, and the
// event raised once when the player continues after a finished level. The controller sits
// above this folder and derives from it, so that the presentation never includes it.
#pragma once

#include "gameplay/levels/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Gameplay {

class LevelPlay : public Engine::Component {
public:
    // Raised once per continue; the handlers are dropped after each raise and when a level
    // starts.
    Engine::Event<> OnContinued;

    virtual const Levels::Level& CurrentLevel() const = 0;
};

}  // namespace Gameplay
