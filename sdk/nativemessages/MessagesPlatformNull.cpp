/*
 * Answers each message box request with the same error line and shows nothing. The factory here
 * hands out this implementation, so callers get a usable object and need no check for null.
 */
#include "sdk/nativemessages/MessagesPlatformNull.h"

#include <memory>

#include "platform/engine/Log.h"

namespace NativeMessages {
namespace {

void NotSupported() {
    Engine::Log::Error("Native Messages not supported on this platform!");
}

}  // namespace

void MessagesPlatformNull::ShowDialog(const std::string&, const std::string&, const std::string&,
                                      const std::string&) {
    NotSupported();
}

void MessagesPlatformNull::ShowMessage(const std::string&, const std::string&, const std::string&) {
    NotSupported();
}

void MessagesPlatformNull::HideAllPopUps() {
    NotSupported();
}

// The caller owns the result; every call makes a new one.
std::unique_ptr<IMessagesPlatform> MessagesPlatformFactory::Create() {
    return std::make_unique<MessagesPlatformNull>();
}

}  // namespace NativeMessages
