#include "ui/UIExtensions.h"

#include "platform/engine/Input.h"
#include "platform/render/EventSystem.h"

namespace Utils {

bool UIExtensions::IsPointerOverUI() {
    // While a finger is reported, the primary pointer is that finger, and only the touch rule
    // below may answer for it; otherwise the pointer hovers like a mouse.
    if (Engine::Input::TouchCount() == 0 && Engine::EventSystem::IsPointerOverUI()) {
        return true;
    }
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        const Engine::Touch& touch = Engine::Input::GetTouch(i);
        if (touch.Phase == Engine::TouchPhase::Began &&
            Engine::EventSystem::IsPointerOverUI(touch.FingerId)) {
            return true;
        }
    }
    return false;
}

}  // namespace Utils
