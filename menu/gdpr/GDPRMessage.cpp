/*
 * Switches a reminder object on and off, with a routine as the timer that hides it. Showing,
 * hiding, tapping and enabling each stop the running routines first, so at most one timer started
 * by ShowMessage is pending.
 */
#include "menu/gdpr/GDPRMessage.h"

#include <string>

#include "gameplay/GameRoot.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RectTransform.h"
#include "ui/UIEvent.h"

namespace Main::GDPR {

LUGORA_REGISTER_COMPONENT(GDPRMessage);

namespace {

[[maybe_unused]] const bool clickRegistered = Gameplay::UI::UIMethods::Register<GDPRMessage>(
    "GDPRMessage", "HandleClick",
    [](GDPRMessage& message, const std::string&) { message.HandleClick(); });

}  // namespace

void GDPRMessage::OnEnable() {
    StopAllRoutines();
    SetShown(false);
    // Tall and 3:4 screens put the reminder where their layouts leave room for it.
    Engine::GameObject* message = _message.Get();
    Engine::RectTransform* rect = message ? Engine::RectTransform::Of(message) : nullptr;
    if (rect == nullptr) {
        return;
    }
    // Only the height is replaced and x stays as authored; on other screens the whole position
    // does.
    Engine::Vector2 position = rect->AnchoredPosition();
    if (GameRoot::IsIPhoneX()) {
        rect->SetAnchoredPosition({position.x, TallScreenY});
    } else if (GameRoot::IsIPad()) {
        rect->SetAnchoredPosition({position.x, IPadScreenY});
    }
}

void GDPRMessage::ShowMessage() {
    if (!GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    // Showing again restarts the full time. Without the stop, a second call 20 seconds into a
    // 25-second display would be hidden by the first timer after 5 more seconds.
    StopAllRoutines();
    StartRoutine(DelayHide(_duration));
    SetShown(true);
}

Engine::Routine GDPRMessage::DelayHide(float delay) {
    co_await Engine::Seconds(delay);
    SetShown(false);
}

void GDPRMessage::Hide() {
    StopAllRoutines();
    SetShown(false);
}

// The reminder goes away even when there is no GameRoot to open the window. The page number 2
// equals GDPRView::ChoicesPage and has to change with it.
void GDPRMessage::HandleClick() {
    StopAllRoutines();
    SetShown(false);
    if (GameRoot::Instance != nullptr) {
        GameRoot::Instance->ShowGdprWindow(false, 2);
    }
}

bool GDPRMessage::IsShown() const {
    Engine::GameObject* message = _message.Get();
    return message != nullptr && message->ActiveSelf();
}

void GDPRMessage::SetShown(bool shown) {
    if (Engine::GameObject* message = _message.Get()) {
        message->SetActive(shown);
    }
}

void GDPRMessage::Fields(Engine::FieldVisitor& v) {
    v.Field("_message", _message);
    v.Field("_duration", _duration);
}

}  // namespace Main::GDPR
