/*
 * Holds the state of one two-button dialog in static members and passes the player's answer to a
 * stored callback. ShowSelectDialog fills that state before it calls the overlay, which reads the
 * texts back from here, and Answer clears it again. The frame numbers of opening and closing tell
 * key handlers whether a press belongs to the dialog.
 */
#include "platform/services/NativeDialog.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/services/SelectDialogOverlay.h"

namespace Engine::Services {

// Call this before ShowSelectDialog: an overlay already on screen shows new labels at its next
// Refresh.
void NativeDialog::SetButtonLabels(const std::string& confirm, const std::string& cancel,
                                   const std::string& close) {
    _confirm = confirm;
    _cancel = cancel;
    _close = close;
}

void NativeDialog::ShowSelectDialog(const std::string& message,
                                    std::function<void(bool)> onAnswer) {
    _open = true;
    _openedInFrame = Time::FrameCount();
    _message = message;
    _onAnswer = std::move(onAnswer);
    SelectDialogOverlay::Show();
}

bool NativeDialog::OpenedThisFrame() {
    return _open && _openedInFrame == Time::FrameCount();
}

bool NativeDialog::IsModal() {
    return _open || _closedInFrame == Time::FrameCount();
}

void NativeDialog::Answer(bool confirmed) {
    if (!_open) {
        Log::Info("No dialog is open to answer");
        return;
    }
    _open = false;
    _closedInFrame = Time::FrameCount();
    SelectDialogOverlay::Close();
    // The callback may open the next dialog, so it is taken out first.
    auto onAnswer = std::exchange(_onAnswer, nullptr);
    // An empty std::function would throw when called.
    if (onAnswer) {
        onAnswer(confirmed);
    }
}

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Services.NativeDialog", [] { NativeDialog::Reset(); });

}  // namespace

void NativeDialog::Reset() {
    _open = false;
    // A frame number the counter does not reach, so IsModal stays false.
    _openedInFrame = ~0ull;
    _closedInFrame = ~0ull;
    _message.clear();
    _confirm = "OK";
    _cancel = "Cancel";
    _close = "Close";
    _onAnswer = nullptr;
}

}  // namespace Engine::Services
