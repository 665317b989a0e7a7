// HTTP(S) and file:// GET. Transfers run on a background thread; their completions are
// queued and handed to their callers on the main loop, at the start of a frame, in the
// order the transfers finished.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct HttpResponse {
    // True when the transfer completed without a network error and without a status of 400
    // or above.
    bool Success = false;
    // The HTTP status of the last response, 0 when there was none (file://, no connection).
    long Status = 0;
    // The whole body; empty on failure.
    std::vector<unsigned char> Body;
    // The client's description of what went wrong; empty on success.
    std::string Error;
};

struct HttpTimeouts {
    long ConnectMs = 10000;
    // A transfer that moves fewer than MinBytesPerSecond on average for this long is given up:
    // a server that has gone silent and one that only trickles fail alike, long before a
    // player would give up on them, while a slow phone line keeps well above the rate.
    long StallMs = 20000;
    // No transfer takes longer than this, however steadily it moves, unless its request
    // gives a total time of its own.
    long TotalMs = 300000;
    long MinBytesPerSecond = 512;
};

class Http {
public:
    // Takes the response over, body and all: a large body is handed on without a copy.
    using Completion = std::function<void(HttpResponse)>;

    // Bodies above this size fail the transfer instead of filling memory.
    static constexpr size_t MaxBodyBytes = size_t{256} * 1024 * 1024;

    // Starts a GET and returns at once; `done` runs later on the main loop, exactly once. A
    // body larger than `maxBodyBytes` (at most MaxBodyBytes) fails the transfer as soon as
    // it shows: a compressed body counts with its inflated size. `totalMs`, when above 0, is
    // this transfer's total time in place of the time-outs' TotalMs.
    static void Get(const std::string& url, Completion done, size_t maxBodyBytes = MaxBodyBytes,
                    long totalMs = 0);

    // Hands every finished transfer to its caller, in finishing order. The frame loop runs it
    // at the start of every frame; a program without a frame loop may call it itself.
    static void DeliverCompleted();
    // Transfers started whose completion has not been delivered yet.
    static size_t Pending();

    // Applies to transfers started afterwards.
    static void SetTimeouts(const HttpTimeouts& timeouts);
    static HttpTimeouts Timeouts();

    // The file:// address of a local file or folder (made absolute, unsafe bytes escaped).
    static std::string FileUrl(const std::filesystem::path& path);
};

}  // namespace Engine
