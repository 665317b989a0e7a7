/*
 * Shows NativeDialog's texts and turns button clicks and the back key into calls of its Answer.
 * Show instantiates the template, and the component makes itself _current when enabled, fills its
 * texts and subscribes to the buttons. Close and OnDisable take this apart again, with _current
 * deciding whether Show refreshes or builds.
 */
#include "platform/services/SelectDialogOverlay.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/Button.h"
#include "platform/render/Text.h"
#include "platform/services/NativeDialog.h"

namespace Engine::Services {

LUGORA_REGISTER_COMPONENT(SelectDialogOverlay);

void SelectDialogOverlay::Show() {
    if (SelectDialogOverlay* open = _current.Get()) {
        open->Refresh();
        return;
    }
    GameObject* root = Instantiate(TemplateRef{Template});
    if (root == nullptr) {
        return;  // the content error is logged; the dialog can still be answered
    }
    root->MarkSurvivor();
}

void SelectDialogOverlay::Close() {
    if (SelectDialogOverlay* open = _current.Get()) {
        // Cleared before Destroy, because NativeDialog::Answer runs its callback right after
        // Close: a dialog opened there must get a new overlay, not a refresh of this one.
        _current = nullptr;
        Destroy(open->GetGameObject());
    }
}

void SelectDialogOverlay::Refresh() {
    if (_message) {
        _message->SetText(NativeDialog::Message());
    }
    if (_confirmLabel) {
        _confirmLabel->SetText(NativeDialog::ConfirmLabel());
    }
    if (_cancelLabel) {
        _cancelLabel->SetText(NativeDialog::CancelLabel());
    }
}

void SelectDialogOverlay::OnEnable() {
    _current = this;
    Refresh();
    if (_confirm) {
        // The token lets OnDisable remove exactly this handler, so enabling again does not answer
        // twice.
        _confirmToken = _confirm->OnClick += [] { NativeDialog::Answer(true); };
    }
    if (_cancel) {
        _cancelToken = _cancel->OnClick += [] { NativeDialog::Answer(false); };
    }
}

void SelectDialogOverlay::Update() {
    // The back key dismisses a native dialog as its cancel button does.
    if (Input::BackPressed() && NativeDialog::IsOpen() && !NativeDialog::OpenedThisFrame()) {
        NativeDialog::Answer(false);
    }
}

void SelectDialogOverlay::OnDisable() {
    if (_confirm) {
        _confirm->OnClick.Remove(_confirmToken);
    }
    if (_cancel) {
        _cancel->OnClick.Remove(_cancelToken);
    }
    // A newer overlay may already be current, and its reference must survive this one's end.
    if (_current == this) {
        _current = nullptr;
    }
}

void SelectDialogOverlay::Fields(FieldVisitor& v) {
    v.Field("_message", _message);
    v.Field("_confirm", _confirm);
    v.Field("_confirmLabel", _confirmLabel);
    v.Field("_cancel", _cancel);
    v.Field("_cancelLabel", _cancelLabel);
}

}  // namespace Engine::Services
