// A clickable control. A click on it (or on a child with no click handler of its own)
// invokes OnClick while it is interactable; its target graphic shows the normal,
// highlighted (pointer over it), pressed and disabled tints.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Fields.h"
#include "platform/render/Graphic.h"
#include "platform/render/PointerEvents.h"

namespace Engine {

enum class ButtonTransition { None, ColorTint };

class Button : public Component,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    bool Interactable = true;
    ButtonTransition Transition = ButtonTransition::ColorTint;
    // Empty: the graphic on the button's own object.
    Ref<Graphic> TargetGraphic;
    Engine::Color NormalColor = Engine::Color::White();
    Engine::Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Engine::Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Engine::Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float FadeDuration = 0.1f;

    Event<> OnClick;

    // Interactable, enabled and on an active object.
    bool IsInteractable() const;

    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    Graphic* Target() const;
    Engine::Color StateColor() const;
    void ApplyTint();

    bool _pressed = false;
    bool _hovered = false;
    Engine::Color _tint = Engine::Color::White();
    // The tint fades linearly from where it was to the colour of the new state.
    Engine::Color _fadeFrom = Engine::Color::White();
    Engine::Color _fadeGoal = Engine::Color::White();
    float _fadeElapsed = 0.0f;
};

}  // namespace Engine

LUGORA_ENUM_NAMES(Engine::ButtonTransition, {Engine::ButtonTransition::None, "None"},
                  {Engine::ButtonTransition::ColorTint, "ColorTint"});
