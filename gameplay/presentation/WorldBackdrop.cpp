/*
 * Polls the spawner's current level each frame and swaps the sprite only when the level index
 * changes. The placement over the camera's view is then redone every frame, after any swap, so a
 * new sprite is scaled by its own size in the same frame.
 */
#include "gameplay/presentation/WorldBackdrop.h"

#include "gameplay/presentation/CoverScale.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(WorldBackdrop);

void WorldBackdrop::Awake() {
    if (Engine::SpriteRenderer* renderer = _renderer.Get()) {
        // Kept before any swap, as ShowWorldOf overwrites the renderer's sprite and falls back to
        // this one.
        _authored = renderer->Sprite;
    }
}

void WorldBackdrop::Update() {
    if (const Levels::LevelSpawner* spawner = _spawner.Get()) {
        const int level = spawner->CurrentLevel().LevelIndex;
        // The shown level starts at -1, so level 0 also counts as a change on the first update.
        if (level != _shownLevel) {
            ShowWorldOf(level);
        }
    }
    CoverView();
}

void WorldBackdrop::ShowWorldOf(int levelIndex) {
    // Recorded before the lookup, so a level without a world or backdrop is not looked up again
    // each frame.
    _shownLevel = levelIndex;
    Engine::SpriteRenderer* renderer = _renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    const Levels::World* world =
        _levels ? _levels->GetWorldThatLevelBelongsTo(levelIndex) : nullptr;
    renderer->Sprite = world != nullptr && !world->Backdrop.empty()
                           ? Engine::Sprite::Load(world->Backdrop)
                           : _authored;
}

// The camera zooms per level, so the cover is kept every frame; it costs a few multiplications.
void WorldBackdrop::CoverView() {
    const Engine::Camera* camera = _camera.Get();
    const Engine::SpriteRenderer* renderer = _renderer.Get();
    if (camera == nullptr || renderer == nullptr || !renderer->Sprite) {
        return;
    }
    // The orthographic size is half the view's height: size 5 with aspect 0.5 gives a view 5 wide
    // and 10 high.
    const float height = 2.0f * camera->OrthographicSize;
    const float scale =
        CoverScale(renderer->Sprite.WorldSize(), {height * camera->Aspect(), height});
    Engine::Transform& transform = GetGameObject()->GetTransform();
    const Engine::Vector3 eye = camera->GetGameObject()->GetTransform().Position();
    // Only x and y follow the camera; the object's own z keeps its depth in the scene.
    transform.SetPosition({eye.x, eye.y, transform.Position().z});
    transform.SetLocalScale({scale, scale, 1.0f});
}

void WorldBackdrop::Fields(Engine::FieldVisitor& v) {
    v.Field("_renderer", _renderer);
    v.Field("_spawner", _spawner);
    v.Field("_levels", _levels);
    v.Field("_camera", _camera);
}

}  // namespace Gameplay::UI
