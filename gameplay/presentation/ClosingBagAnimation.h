// Closes finished bags: a lid drops onto each from four times its size, the bag-closing
// sound plays and two puffs of smoke burst at the bag's corners; a lone bag then glides back
// to the middle of the board.
#pragma once

#include <string>
#include <vector>

#include "gameplay/board/Bag.h"
#include "gameplay/presentation/GameplayAudioController.h"
#include "platform/engine/Component.h"
#include "platform/media/Sprite.h"

namespace Gameplay::Animations {

class ClosingBagAnimation : public Engine::Component {
public:
    // A single bag is closed and re-centred; several are closed where they are.
    void Play(const std::vector<Engine::Ref<Bag>>& bags);
    void Play(Bag* bag, bool moveToCenter);

    void Fields(Engine::FieldVisitor& v) override;

private:
    void Smoke(const std::string& name, Engine::Vector3 position);

    Engine::Ref<Audio::GameplayAudioController> _gameplayAudio;
    std::vector<Engine::Sprite> _smokeSprites;
};

}  // namespace Gameplay::Animations
