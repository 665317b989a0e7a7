// Game time for the frame being processed: the time at the start of the frame, the frame's
// duration and the target frame rate. The frame loop advances it.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
public:
    // Seconds since the start, at the start of the current frame.
    static float GameTime() { return static_cast<float>(_time); }
    static double GameTimeDouble() { return _time; }
    // Duration of the current frame in seconds.
    static float DeltaTime() { return static_cast<float>(_deltaTime); }
    // Frames started so far; the first frame is frame 1.
    static std::uint64_t FrameCount() { return _frameCount; }
    static constexpr int DefaultTargetFrameRate = 60;
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Starts the clock from zero (a new run or a test).
    static void Reset();

private:
    friend class FrameLoop;
    static inline double _time = 0.0;
    static inline double _deltaTime = 0.0;
    static inline std::uint64_t _frameCount = 0;
    static inline int _targetFrameRate = DefaultTargetFrameRate;
};

}  // namespace Engine
