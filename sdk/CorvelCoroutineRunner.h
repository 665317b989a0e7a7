// An empty component on a hidden object that survives scene changes, there to host the
// SDK's long-running routines.
#pragma once

#include "platform/engine/Component.h"

namespace corvel {

class CorvelCoroutineRunner : public Engine::Component {
public:
    // The one routine host of the process, "[CorvelCoroutineRunner]", created on first use.
    static CorvelCoroutineRunner* Shared();
};

}  // namespace corvel
