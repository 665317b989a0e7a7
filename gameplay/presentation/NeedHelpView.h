// The content of the help popup: each time it opens, it shows the free-hint icon and lets the
// background be tapped only in levels that give a free hint.
#pragma once

#include "gameplay/presentation/LevelPlay.h"
#include "platform/engine/Component.h"
#include "platform/media/Sprite.h"
#include "platform/render/Button.h"
#include "platform/render/Image.h"

namespace Gameplay::UI {

class NeedHelpView : public Engine::Component {
public:
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Image> _icon;
    Engine::Sprite _freeSprite;
    Engine::Ref<Engine::Button> _backgroundButton;
    Engine::Ref<LevelPlay> _gameplayController;
};

}  // namespace Gameplay::UI
