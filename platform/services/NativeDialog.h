// The device's native two-button dialog as this desktop shows it: a message with a confirm
// and a cancel button, drawn over the game by SelectDialogOverlay in the window and in
// screenshots, and answered by the player's click, the back key (cancel) or, headless, by
// the input script's "dialog" event. The dialog is modal: while it is open, and in the frame
// it closes, the game's own back-key handlers leave the key alone.
#pragma once

#include <functional>
#include <string>

namespace Engine::Services {

class NativeDialog {
public:
    // The labels of the next dialogs' confirm, cancel and close buttons (the close label is
    // for one-button messages; a select dialog shows confirm and cancel).
    static void SetButtonLabels(const std::string& confirm, const std::string& cancel,
                                const std::string& close);
    // Opens the dialog; `onAnswer` receives true when the player confirms. A dialog that is
    // still open is replaced, and its callback never runs.
    static void ShowSelectDialog(const std::string& message, std::function<void(bool)> onAnswer);

    static bool IsOpen() { return _open; }
    // Open now, or closed during this frame.
    static bool IsModal();
    // Opened during this frame (the key press that opened it must not also close it).
    static bool OpenedThisFrame();
    static const std::string& Message() { return _message; }
    static const std::string& ConfirmLabel() { return _confirm; }
    static const std::string& CancelLabel() { return _cancel; }
    static const std::string& CloseLabel() { return _close; }

    // The player's answer: closes the dialog and runs its callback once. Without an open
    // dialog it only logs that there was nothing to answer.
    static void Answer(bool confirmed);

    // No dialog, default labels (a new run, tests).
    static void Reset();

private:
    static inline bool _open = false;
    static inline unsigned long long _openedInFrame = ~0ull;
    static inline unsigned long long _closedInFrame = ~0ull;
    static inline std::string _message;
    static inline std::string _confirm = "OK";
    static inline std::string _cancel = "Cancel";
    static inline std::string _close = "Close";
    static inline std::function<void(bool)> _onAnswer;
};

}  // namespace Engine::Services
