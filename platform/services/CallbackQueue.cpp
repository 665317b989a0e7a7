#include "platform/services/CallbackQueue.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"

namespace Engine::Services {
namespace {

struct Entry {
    const void* owner;
    double dueTime;
    std::uint64_t postedFrame;
    std::function<void()> callback;
};

struct Queue {
    std::vector<Entry> entries;
    bool stageAdded = false;
};

Queue& State() {
    static Queue queue;
    return queue;
}

bool Due(const Entry& e) {
    // The tolerance absorbs the rounding of a clock summed from 1/60 s steps.
    return Time::FrameCount() > e.postedFrame && Time::GameTimeDouble() + 1e-6 >= e.dueTime;
}

void Deliver() {
    // One at a time, taken out before it runs: a callback may post again (for a later
    // frame) or cancel entries that were due too.
    auto& entries = State().entries;
    for (auto it = std::find_if(entries.begin(), entries.end(), Due); it != entries.end();
         it = std::find_if(entries.begin(), entries.end(), Due)) {
        auto callback = std::move(it->callback);
        entries.erase(it);
        callback();
    }
}

}  // namespace

void CallbackQueue::Post(const void* owner, float delaySeconds, std::function<void()> callback) {
    auto& s = State();
    if (!s.stageAdded) {
        s.stageAdded = true;
        FrameLoop::AddStage(FrameStage::Input, Deliver);
    }
    s.entries.push_back(
        {owner, Time::GameTimeDouble() + delaySeconds, Time::FrameCount(), std::move(callback)});
}

void CallbackQueue::Cancel(const void* owner) {
    std::erase_if(State().entries, [&](const Entry& e) { return e.owner == owner; });
}

std::size_t CallbackQueue::Pending() {
    return State().entries.size();
}

}  // namespace Engine::Services
