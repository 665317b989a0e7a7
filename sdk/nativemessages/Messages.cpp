/*
 * Creates the message implementation and the receiver of its answers on demand, behind one
 * accessor. The two are checked separately, so a call can replace a lost receiver while keeping
 * the implementation.
 */
#include "sdk/nativemessages/Messages.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "sdk/nativemessages/MessagesPlatformNull.h"
#include "sdk/nativemessages/NativeMessagesEvents.h"

namespace NativeMessages {
namespace {

std::unique_ptr<IMessagesPlatform> _messagesPlatform;
Engine::Ref<NativeMessagesEvents> _nativeMessagesEvents;

}  // namespace

IMessagesPlatform& Messages::Instance() {
    if (!_messagesPlatform) {
        _messagesPlatform = MessagesPlatformFactory::Create();
    }
    // Tested on every call because the receiver is a scene object and can be gone while the
    // implementation lives on.
    if (!_nativeMessagesEvents) {
        Engine::GameObject* receiver = Engine::GameObject::Create("NativeMessages");
        _nativeMessagesEvents = receiver->AddComponent<NativeMessagesEvents>();
        receiver->MarkSurvivor();
    }
    return *_messagesPlatform;
}

}  // namespace NativeMessages
