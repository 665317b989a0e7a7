/*
 * Gathers frame costs in one static State and reduces them to a few figures. FrameEnded feeds it,
 * Start empties it, and Stop only ends the feeding, so a summary can still be read afterwards.
 * Summarize does the arithmetic on whatever costs it is given and touches no shared state; Summary
 * adds the startup time to its result, and Write saves that as JSON.
 */
#include "platform/engine/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "platform/engine/ProcessState.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

// Taken before any other static initializer of the program, as near to the start as its
// own code gets.
__attribute__((init_priority(101))) const Clock::time_point ProcessStart = Clock::now();

struct State {
    bool Recording = false;
    std::vector<double> Costs;  // seconds, in frame order
    std::optional<double> StartupMs;
};

State& Stats() {
    static State state;
    return state;
}

// The time to the first frame belongs to the process and stays; a recording does not.
[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.FrameStats", [] {
        Stats().Recording = false;
        Stats().Costs.clear();
    });

}  // namespace

Json FrameSummary::ToJson() const {
    // The startupMs key is present even before a first frame has ended, with null as its value.
    return {{"frames", Frames},     {"medianMs", MedianMs},
            {"p99Ms", P99Ms},       {"maxMs", MaxMs},
            {"maxFrame", MaxFrame}, {"startupMs", StartupMs ? Json(*StartupMs) : Json(nullptr)}};
}

void FrameStats::Start() {
    State& state = Stats();
    state.Recording = true;
    state.Costs.clear();
}

void FrameStats::Stop() {
    Stats().Recording = false;
}

bool FrameStats::Recording() {
    return Stats().Recording;
}

void FrameStats::FrameEnded(double seconds) {
    State& state = Stats();
    // Set once, whether or not a recording is on, so a later Start cannot change it.
    if (!state.StartupMs) {
        state.StartupMs = SinceProcessStartMs();
    }
    if (state.Recording) {
        state.Costs.push_back(seconds);
    }
}

double FrameStats::SinceProcessStartMs() {
    return std::chrono::duration<double, std::milli>(Clock::now() - ProcessStart).count();
}

FrameSummary FrameStats::Summary() {
    FrameSummary summary = Summarize(Stats().Costs);
    summary.StartupMs = Stats().StartupMs;
    return summary;
}

FrameSummary FrameStats::Summarize(const std::vector<double>& seconds) {
    FrameSummary summary;
    summary.Frames = seconds.size();
    // Without costs the figures stay 0; the indexing below needs at least one element.
    if (seconds.empty()) {
        return summary;
    }
    const auto largest = std::max_element(seconds.begin(), seconds.end());
    summary.MaxMs = *largest * 1000.0;
    // Among equal costs max_element gives the earliest: 0.01, 0.03, 0.03 yields frame 2.
    summary.MaxFrame = static_cast<std::uint64_t>(largest - seconds.begin()) + 1;
    // Sorts a copy, because the position in the original order is the frame number.
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // Five costs take sorted[2]; four take the mean of sorted[1] and sorted[2].
    summary.MedianMs =
        (n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0) * 1000.0;
    // For n = 200 the rank is 19899 / 100 = 198, so sorted[197] is taken. For n = 10 it is 10, the
    // largest cost, and for n = 1 it is 1, so the index stays in range.
    const size_t rank = (99 * n + 99) / 100;  // ceil(0.99 n), in whole numbers
    summary.P99Ms = sorted[rank - 1] * 1000.0;
    return summary;
}

bool FrameStats::Write(const std::string& file, std::string& error) {
    // An existing file is emptied on opening, before the summary is written.
    std::ofstream stream(file, std::ios::trunc);
    if (!stream) {
        error = "cannot write " + file;
        return false;
    }
    stream << Summary().ToJson().dump(1) << '\n';
    if (!stream) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace Engine
