#include "platform/engine/Random.h"

#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

// The state before any seeding.
constexpr Random::State Unseeded = {123456789u, 362436069u, 521288629u, 88675123u};

Random::State& Current() {
    static Random::State state = Unseeded;
    return state;
}

[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.Random", [] { Current() = Unseeded; });

}  // namespace

void Random::InitState(std::int32_t seed) {
    // Spread the 32-bit seed over the four words the way a Mersenne-style initializer does.
    auto& s = Current();
    std::uint32_t x = static_cast<std::uint32_t>(seed);
    s.s0 = x;
    s.s1 = x = 1812433253u * (x ^ (x >> 30)) + 1u;
    s.s2 = x = 1812433253u * (x ^ (x >> 30)) + 2u;
    s.s3 = x = 1812433253u * (x ^ (x >> 30)) + 3u;
    if ((s.s0 | s.s1 | s.s2 | s.s3) == 0u) {
        s.s3 = 1u;
    }
}

std::uint32_t Random::NextUInt() {
    auto& s = Current();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::Value() {
    // 23 bits over [0, 2^23 - 1] divided by that maximum gives both 0 and 1 exactly.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float a, float b) {
    float t = Value();
    if (t >= 1.0f) {
        return b;  // the far end exactly, whatever the rounding of (b - a)
    }
    return a + (b - a) * t;
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(NextUInt() % span));
}

Random::State Random::GetState() {
    return Current();
}
void Random::SetState(State state) {
    Current() = state;
}

}  // namespace Engine
