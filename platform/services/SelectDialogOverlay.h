// The native dialog's face on the desktop: a dimmed screen with a rounded panel, the message
// and the confirm and cancel buttons, above every canvas of the game. Built from a template,
// kept across scene changes while the dialog is open.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Engine::Services {

class SelectDialogOverlay : public Component {
public:
    static constexpr const char* Template = "templates/Services/SelectDialog.json";

    // Opens the overlay for the open dialog, or brings the one on screen up to date.
    static void Show();
    static void Close();
    // The overlay on screen, or null.
    static SelectDialogOverlay* Current() { return _current.Get(); }

    void Refresh();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    Ref<Text> _message;
    Ref<Button> _confirm;
    Ref<Text> _confirmLabel;
    Ref<Button> _cancel;
    Ref<Text> _cancelLabel;
    Event<>::Token _confirmToken = 0;
    Event<>::Token _cancelToken = 0;
    static inline Ref<SelectDialogOverlay> _current;
};

}  // namespace Engine::Services
