#include "sdk/utils/BackgroundWork.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/ProcessState.h"

namespace corvel::Utils {
namespace {

struct Job {
    std::function<void()> Work;
    std::function<void()> Deliver;
};

// One thread takes the jobs in turn; only the work runs on it, never a delivery.
class Worker {
public:
    Worker() : _thread([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Submit(Job job) {
        {
            std::lock_guard lock(_mutex);
            _queued.push_back(std::move(job));
            ++_pending;
        }
        _wake.notify_one();
    }

    std::vector<Job> TakeFinished() {
        std::lock_guard lock(_mutex);
        _pending -= _finished.size();
        return std::exchange(_finished, {});
    }

    std::size_t Pending() {
        std::lock_guard lock(_mutex);
        return _pending;
    }

    void FinishWork() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _queued.empty() && !_working; });
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_queued.empty(); });
            if (_queued.empty()) {
                return;  // stopping, with nothing left to do
            }
            Job job = std::move(_queued.front());
            _queued.pop_front();
            _working = true;
            lock.unlock();
            job.Work();
            lock.lock();
            _working = false;
            _finished.push_back(std::move(job));
            _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    bool _stopping = false;      // guarded by _mutex
    bool _working = false;       // guarded by _mutex
    std::deque<Job> _queued;     // guarded by _mutex
    std::vector<Job> _finished;  // guarded by _mutex
    std::size_t _pending = 0;    // guarded by _mutex
    std::thread _thread;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// A relaunch starts once the last launch's work is done, its results dropped: nothing of it
// may still be writing into the data folder then.
[[maybe_unused]] const bool stateRegistered =
    Engine::ProcessState::Register(Engine::StateScope::Sdk, "Sdk.BackgroundWork", [] {
        TheWorker().FinishWork();
        TheWorker().TakeFinished();
    });

}  // namespace

void BackgroundWork::Start(std::function<void()> work, std::function<void()> deliver) {
    static const bool stageAdded = [] {
        Engine::FrameLoop::AddStage(Engine::FrameStage::Input, [] { DeliverFinished(); });
        return true;
    }();
    (void)stageAdded;
    TheWorker().Submit({std::move(work), std::move(deliver)});
}

void BackgroundWork::FinishWork() {
    TheWorker().FinishWork();
}

std::size_t BackgroundWork::Pending() {
    return TheWorker().Pending();
}

void BackgroundWork::DeliverFinished() {
    for (auto& job : TheWorker().TakeFinished()) {
        job.Deliver();
    }
}

}  // namespace corvel::Utils
