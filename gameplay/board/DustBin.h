// The bin on the gameplay screen that an item can be thrown into: it grows in while an item is
// dragged, pulses (harder while the item is held over it), turns red under the item and
// shrinks away on release. A short grace after the pointer leaves it still counts as over it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/media/Sprite.h"
#include "platform/render/Image.h"
#include "platform/render/PointerEvents.h"

namespace Gameplay {

class DustBin : public Engine::Component,
                public Engine::IPointerEnterHandler,
                public Engine::IPointerExitHandler {
public:
    static constexpr float AppearDuration = 0.3f;
    static constexpr float ExitGrace = 0.1f;

    // The pointer is over the bin, or left it less than ExitGrace ago.
    bool Hovered = false;
    // Shows the red icon; the gameplay controller sets it while an item is dragged.
    bool Highlight = false;

    void Show();
    void Hide();
    // Shows the pointer next to the bin for `duration` seconds (cut short when the bin hides).
    void ShowTutorial(float duration);

    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine HideTutorialAfterSeconds(float time);
    void HideTutorial();

    Engine::Ref<Engine::Image> _image;
    Engine::Sprite _iconSprite;
    Engine::Sprite _redIconSprite;
    Engine::Ref<Engine::GameObject> _tutorial;
    bool _canPulse = false;
    float _exitTimer = -1.0f;
};

}  // namespace Gameplay
