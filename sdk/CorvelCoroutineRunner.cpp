#include "sdk/CorvelCoroutineRunner.h"

#include "platform/engine/ComponentRegistry.h"

namespace corvel {

LUGORA_REGISTER_COMPONENT(CorvelCoroutineRunner);

}  // namespace corvel
