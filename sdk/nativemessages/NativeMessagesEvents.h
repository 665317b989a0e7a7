// Receives the native dialog's answers on the surviving "NativeMessages" object and passes
// the pressed button's index on; each subscription serves one press.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace NativeMessages {

class NativeMessagesEvents : public Engine::Component {
public:
    static inline Engine::Event<int> OnDialogPopUpButtonPressed;

    // Called by the native dialog with the button index as text. A whole number is passed on
    // and the subscriptions are dropped; any other text changes nothing.
    void OnDialogPopUpCallBack(const std::string& buttonIndex);
};

}  // namespace NativeMessages
