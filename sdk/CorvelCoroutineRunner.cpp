/*
 * Hands out the one shared component through a static reference, which `Utils::HostObject`
 * receives together with the object's name.
 */
#include "sdk/CorvelCoroutineRunner.h"

#include "platform/engine/ComponentRegistry.h"
#include "sdk/utils/HostObject.h"

namespace corvel {

LUGORA_REGISTER_COMPONENT(CorvelCoroutineRunner);

CorvelCoroutineRunner* CorvelCoroutineRunner::Shared() {
    static Engine::Ref<CorvelCoroutineRunner> runner;
    return Utils::HostObject(runner, "[CorvelCoroutineRunner]");
}

}  // namespace corvel
