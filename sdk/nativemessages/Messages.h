// The facade for native message boxes: the platform's implementation, with the receiver of
// the dialogs' answers kept in the scene.
#pragma once

#include "sdk/nativemessages/IMessagesPlatform.h"

namespace NativeMessages {

class Messages {
public:
    // Creates the implementation on first use, and the surviving "NativeMessages" receiver
    // whenever it does not exist (again).
    static IMessagesPlatform& Instance();
};

}  // namespace NativeMessages
