// Completions of the stand-in services, delivered on the main loop the way the real
// asynchronous SDKs call back: always on a later frame, never inside the call that asked.
#pragma once

#include <cstddef>
#include <functional>

namespace Engine::Services {

class CallbackQueue {
public:
    // Runs `callback` in the input stage of a later frame, once `delaySeconds` of game time
    // have passed. `owner` names the stand-in, so that resetting it drops what it still owes.
    static void Post(const void* owner, float delaySeconds, std::function<void()> callback);
    static void Cancel(const void* owner);
    static std::size_t Pending();
};

}  // namespace Engine::Services
