/*
 * Drops a message window in from above, lets it rest and slides it out again. Show stops the
 * routine still running and starts ShowCoroutine, which drives both slides through SlideY and
 * waits between them. The positions are measured from the resting place that Awake records, so
 * Awake has to run before the first Show.
 */
#include "gameplay/presentation/PopupMessage.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"
#include "ui/UIConditionalInitialTransform.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(PopupMessage);

using Engine::Vector2;

namespace {

// The tween belongs to the rect's game object, which is what lets ShowCoroutine kill it through
// that object. Each step reads x afresh and changes only y.
Engine::Tween SlideY(Engine::RectTransform* rect, float y, float duration) {
    return Engine::Tweens::To(
        rect->GetGameObject(), [rect] { return rect->AnchoredPosition().y; },
        [rect](float v) {
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, v});
        },
        y, duration);
}

}  // namespace

void PopupMessage::Fields(Engine::FieldVisitor& v) {
    v.Field("_window", _window);
    v.Field("_messageText", _messageText);
}

void PopupMessage::Awake() {
    if (Engine::RectTransform* window = _window.Get()) {
        // The window may rest elsewhere on some screen shapes (below a tall phone's controls).
        UIConditionalInitialTransform::Apply(*window->GetGameObject());
        _windowInitialPosition = window->AnchoredPosition();
    }
}

void PopupMessage::OnEnable() {
    if (Engine::RectTransform* window = _window.Get()) {
        window->GetGameObject()->SetActive(false);
    }
}

bool PopupMessage::Visible() const {
    const Engine::RectTransform* window = _window.Get();
    return window && window->GetGameObject()->ActiveSelf();
}

void PopupMessage::Show(const std::string& message, float duration) {
    // Without this, the earlier message's wait would end during the new one and slide the window
    // away too soon.
    StopAllRoutines();
    StartRoutine(ShowCoroutine(message, duration));
}

Engine::Routine PopupMessage::ShowCoroutine(std::string message, float duration) {
    Engine::RectTransform* window = _window.Get();
    if (!window) {
        co_return;
    }
    window->GetGameObject()->SetActive(true);
    // A window still leaving would otherwise keep moving up and be deactivated under the new
    // message.
    Engine::Tweens::Kill(window->GetGameObject());
    window->SetAnchoredPosition(_windowInitialPosition + Vector2(0, HiddenOffset));
    SlideY(window, _windowInitialPosition.y, SlideDuration);
    if (Engine::Text* text = _messageText.Get()) {
        text->SetText(message);
    }
    // The wait includes the arrival: a duration of 3 waits 3.3 seconds, leaving 3 at rest.
    co_await Engine::Seconds(duration + SlideDuration);
    const Engine::Ref<Engine::RectTransform> leaving = window;
    if (!leaving) {
        co_return;
    }
    SlideY(window, _windowInitialPosition.y + HiddenOffset, SlideDuration).OnComplete([leaving] {
        if (Engine::RectTransform* w = leaving.Get()) {
            w->GetGameObject()->SetActive(false);
        }
    });
}

}  // namespace Gameplay::UI
