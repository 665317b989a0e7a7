/*
 * Keeps one counter per kind of request, indexed by the enum's value: LightImpact is 0,
 * HeavyImpact 1 and ErrorNotification 2.
 */
#include "platform/services/Haptics.h"

#include <array>
#include <cstddef>

#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

// The size has to match HapticKind; a fourth kind would index past the end.
std::array<int, 3>& Counts() {
    static std::array<int, 3> counts{};
    return counts;
}

}  // namespace

void Haptics::Request(HapticKind kind) {
    ++Counts()[static_cast<std::size_t>(kind)];
}

int Haptics::Count(HapticKind kind) {
    return Counts()[static_cast<std::size_t>(kind)];
}

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Services.Haptics", [] { Haptics::Reset(); });

}  // namespace

void Haptics::Reset() {
    Counts() = {};
}

}  // namespace Engine
