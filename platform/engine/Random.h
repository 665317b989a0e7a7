// The shared seedable pseudo-random generator (xorshift128). Only the level generator seeds
// it; everything else draws from the same stream.
#pragma once

#include <cstdint>

namespace Engine {

class Random {
public:
    static void InitState(std::int32_t seed);
    // A float in [min(a, b), max(a, b)], both ends included.
    static float Range(float a, float b);
    // An integer a <= v < b; returns a when b <= a.
    static int Range(int a, int b);
    // A float in [0, 1].
    static float Value();

    // The generator's full state, so that a caller can draw from its own seed and then
    // give the shared stream back exactly as it was.
    struct State {
        std::uint32_t s0, s1, s2, s3;
    };
    static State GetState();
    static void SetState(State state);

private:
    static std::uint32_t NextUInt();
};

}  // namespace Engine
