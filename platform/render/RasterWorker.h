// Makes images on a background thread, so that big rasters wanted a few frames from now (the
// view about to zoom when a level starts) cost the frame loop nothing. A job is a pure
// function of what it was given: its image is the one the frame loop would have made itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/media/SdlHandles.h"

namespace Engine {

class RasterWorker {
public:
    using Job = std::function<SurfacePtr()>;

    RasterWorker() = default;
    // Waits for the job being made; jobs not started are dropped.
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    // Queues a job (the thread starts with the first); its ticket claims the image.
    std::uint64_t Submit(Job job);
    // The images of the jobs finished so far, by ticket.
    std::vector<std::pair<std::uint64_t, SurfacePtr>> TakeFinished();
    // The image of one job: made here at once when it has not started, else waited for.
    // Null for a job that made nothing or a ticket already taken.
    SurfacePtr Wait(std::uint64_t ticket);

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::pair<std::uint64_t, Job>> _queued;
    std::uint64_t _running = 0;  // the ticket being made, 0 for none
    std::map<std::uint64_t, SurfacePtr> _finished;
    std::uint64_t _nextTicket = 0;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace Engine
