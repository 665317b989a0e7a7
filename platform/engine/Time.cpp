#include "platform/engine/Time.h"

namespace Engine {

void Time::Reset() {
    _time = 0.0;
    _deltaTime = 0.0;
    _frameCount = 0;
}

}  // namespace Engine
