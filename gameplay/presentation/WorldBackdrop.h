// The picture behind the board: the backdrop of the destination whose level is on the board
// (the authored picture for a level of no world, or of a world without a backdrop), kept on
// the camera's centre and scaled to cover its whole view, whatever the screen's shape and the
// level's zoom.
#pragma once

#include "gameplay/levels/LevelSpawner.h"
#include "gameplay/levels/LevelsManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/media/Sprite.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace Gameplay::UI {

class WorldBackdrop : public Engine::Component {
public:
    void Awake() override;
    void Update() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    void ShowWorldOf(int levelIndex);
    void CoverView();

    Engine::Ref<Engine::SpriteRenderer> _renderer;
    Engine::Ref<Levels::LevelSpawner> _spawner;
    Engine::Ref<Levels::LevelsManager> _levels;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Sprite _authored;
    int _shownLevel = -1;
};

}  // namespace Gameplay::UI
