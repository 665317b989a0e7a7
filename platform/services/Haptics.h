// Touch feedback requests (light and heavy impacts, an error buzz). A desktop has no motor,
// so they are only counted; phones send them to the vibration service.
#pragma once

namespace Engine {

enum class HapticKind { LightImpact, HeavyImpact, ErrorNotification };

class Haptics {
public:
    static void LightImpact() { Request(HapticKind::LightImpact); }
    static void HeavyImpact() { Request(HapticKind::HeavyImpact); }
    static void ErrorNotification() { Request(HapticKind::ErrorNotification); }

    // How many requests of a kind arrived since the last reset (tests).
    static int Count(HapticKind kind);
    static void Reset();

private:
    static void Request(HapticKind kind);
};

}  // namespace Engine
