// An empty component on a hidden object that survives scene changes, there to host the
// SDK's long-running routines (Corvel::CoroutineRunner()).
#pragma once

#include "platform/engine/Component.h"

namespace corvel {

class CorvelCoroutineRunner : public Engine::Component {};

}  // namespace corvel
