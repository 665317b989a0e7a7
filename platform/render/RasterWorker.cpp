/*
 * Runs queued jobs one at a time, in order of submission, on one thread. A ticket moves from
 * _queued to _running to _finished, with the shared state guarded by _mutex and changes announced
 * through _changed. An image leaves by either TakeFinished or Wait, whichever comes first.
 */
#include "platform/render/RasterWorker.h"

#include <algorithm>

namespace Engine {

RasterWorker::~RasterWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _queued.clear();
    }
    _changed.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::uint64_t RasterWorker::Submit(Job job) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(_mutex);
        // Counting up before use makes the first ticket 1, which leaves 0 free to mean that no job
        // is running.
        ticket = ++_nextTicket;
        _queued.emplace_back(ticket, std::move(job));
        // Checked under the lock, so two submitters cannot both start the thread.
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Run(); });
        }
    }
    _changed.notify_all();
    return ticket;
}

std::vector<std::pair<std::uint64_t, SurfacePtr>> RasterWorker::TakeFinished() {
    std::lock_guard lock(_mutex);
    std::vector<std::pair<std::uint64_t, SurfacePtr>> out;
    for (auto& [ticket, image] : _finished) {
        out.emplace_back(ticket, std::move(image));
    }
    _finished.clear();
    return out;
}

SurfacePtr RasterWorker::Wait(std::uint64_t ticket) {
    std::unique_lock lock(_mutex);
    auto queued = std::find_if(_queued.begin(), _queued.end(),
                               [&](const auto& entry) { return entry.first == ticket; });
    if (queued != _queued.end()) {
        // Not started: waiting behind other jobs would cost more than making it here.
        Job job = std::move(queued->second);
        _queued.erase(queued);
        lock.unlock();
        return job();
    }
    // The ticket is not queued, so it is being made, already finished or gone; only the first
    // needs waiting for.
    _changed.wait(lock, [&] { return _running != ticket; });
    auto finished = _finished.find(ticket);
    if (finished == _finished.end()) {
        return nullptr;
    }
    SurfacePtr image = std::move(finished->second);
    _finished.erase(finished);
    return image;
}

void RasterWorker::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [&] { return _stopping || !_queued.empty(); });
        if (_stopping) {
            return;
        }
        auto [ticket, job] = std::move(_queued.front());
        _queued.pop_front();
        _running = ticket;
        // The job runs unlocked, so the frame loop can submit and collect meanwhile.
        lock.unlock();
        SurfacePtr image = job();
        lock.lock();
        // The image is stored before _running is cleared, under one lock, so a woken Wait finds
        // it.
        _finished[ticket] = std::move(image);
        _running = 0;
        _changed.notify_all();
    }
}

}  // namespace Engine
