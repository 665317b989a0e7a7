// What frames cost, for benchmarks, tests and people: every frame's duration in wall-clock
// time while recording, and the time from the process start to the end of its first frame.
// The frame loop reports each frame; recording is off until Start, so that a long session
// keeps nothing it was not asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"

namespace Engine {

struct FrameSummary {
    std::uint64_t Frames = 0;
    double MedianMs = 0.0;
    // The smallest cost that at least 99 % of the frames stay within (nearest rank).
    double P99Ms = 0.0;
    double MaxMs = 0.0;
    // The frame (counted from 1 in this recording) that cost the most.
    std::uint64_t MaxFrame = 0;
    // From the process start to the end of the first frame; none before one has ended.
    std::optional<double> StartupMs;

    Json ToJson() const;
};

class FrameStats {
public:
    // Records the frames from now on, forgetting those recorded before.
    static void Start();
    static void Stop();
    static bool Recording();

    // Called by the frame loop as each frame ends, with its cost.
    static void FrameEnded(double seconds);

    // Milliseconds since the process started (its first static initializer: only the
    // dynamic loader's work before that is missing).
    static double SinceProcessStartMs();

    static FrameSummary Summary();
    // The summary of these costs in seconds (frames numbered from 1 in order).
    static FrameSummary Summarize(const std::vector<double>& seconds);
    // Writes the summary as JSON; false with `error` when the file cannot be written.
    static bool Write(const std::string& file, std::string& error);
};

}  // namespace Engine
