/*
 * Turns the text answer of a native dialog into a button index and raises it to the current
 * subscribers. The event is static, so its subscriptions do not depend on a receiver object; a
 * process state reset clears them too.
 */
#include "sdk/nativemessages/NativeMessagesEvents.h"

#include <cstdint>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "sdk/utils/Invariant.h"

namespace NativeMessages {

LUGORA_REGISTER_COMPONENT(NativeMessagesEvents);

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Sdk.NativeMessagesEvents",
    [] { NativeMessagesEvents::OnDialogPopUpButtonPressed.Reset(); });

}  // namespace

// Logged before parsing, so an answer that is not a number still leaves a trace although its parse
// error is dropped.
void NativeMessagesEvents::OnDialogPopUpCallBack(const std::string& buttonIndex) {
    Engine::Log::Info("Native dialog answered: " + buttonIndex);
    std::int32_t index = 0;
    std::string error;
    if (!corvel::Utils::Invariant::TryParse(buttonIndex, index, error)) {
        return;
    }
    OnDialogPopUpButtonPressed.Invoke(index);
    OnDialogPopUpButtonPressed.Reset();
}

}  // namespace NativeMessages
