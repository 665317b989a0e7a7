// Work too slow for a frame (decoding a downloaded picture) done on one worker thread, with
// its result handed back on the main loop at the start of a later frame, in finishing order.
// The work itself must not touch the scene or anything else of the main loop. Work already
// started is done before the program ends, so that a save asked for is never lost.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace corvel::Utils {

class BackgroundWork {
public:
    template <typename Result>
    static void Run(std::function<Result()> work, std::function<void(Result)> done) {
        auto result = std::make_shared<Result>();
        Start([work = std::move(work), result] { *result = work(); },
              [done = std::move(done), result] { done(std::move(*result)); });
    }

    // Jobs started whose result has not been handed back yet.
    static std::size_t Pending();
    // Blocks until the work of every job started so far is done; the results are still
    // handed back by DeliverFinished. For a reader that must see what earlier jobs wrote.
    static void FinishWork();
    // Hands back every finished job's result; the frame loop calls it at the start of every
    // frame.
    static void DeliverFinished();

private:
    static void Start(std::function<void()> work, std::function<void()> deliver);
};

}  // namespace corvel::Utils
