// Whether a press landed on a screen control rather than on the board: gameplay ignores
// presses that a button, a panel or any other raycast target takes.
#pragma once

namespace Utils {

class UIExtensions {
public:
    // A hovering pointer over a raycast target, or a touch that began this frame over one. A
    // touch that is already moving does not count, so a drag that crosses a control is not a
    // press on it.
    static bool IsPointerOverUI();
};

}  // namespace Utils
