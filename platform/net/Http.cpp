/*
 * Runs GETs through libcurl's multi interface on one background thread and hands the results back
 * on the main loop. Http::Get stores the callback under a new id and queues a Request; the worker
 * turns it into a Transfer, collects the body through WriteBody and publishes a Finished record
 * with the same id; DeliverCompleted matches that id to its callback and runs it. The two queues
 * and the stop flag are shared under the mutex, while callbacks and time-outs have no lock and so
 * belong to the main loop alone.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/FrameLoop.h"

namespace Engine {
namespace {

struct Request {
    std::uint64_t Id;
    std::string Url;
    HttpTimeouts Timeouts;
    size_t MaxBodyBytes;
};

struct Finished {
    std::uint64_t Id;
    HttpResponse Response;
};

// The curl handle keeps raw pointers to this object and its ErrorBuffer, so it sits on the heap at
// a fixed address and may be freed only after curl_easy_cleanup.
struct Transfer {
    std::uint64_t Id = 0;
    HttpResponse Response;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    size_t MaxBodyBytes = Http::MaxBodyBytes;
    bool TooLarge = false;
};

// Runs on the worker thread, inside curl_multi_perform. With a limit of 10 bytes and 8 already
// held, a piece of 2 still fits, while a piece of 3 makes 11 and is refused whole.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The client hands the body over inflated, so this also stops a compressed body that
    // would inflate beyond the limit, however small it was on the wire.
    if (transfer->Response.Body.size() + bytes > transfer->MaxBodyBytes) {
        // The abort reaches Finish as a general write error; this flag lets it report the size
        // instead.
        transfer->TooLarge = true;
        return 0;  // any count other than `bytes` makes the client abort the transfer
    }
    transfer->Response.Body.insert(transfer->Response.Body.end(), data, data + bytes);
    return bytes;
}

// Owns the client and its thread: requests go in through a locked queue, finished transfers
// come out through another; the thread never touches the callers' callbacks.
class Worker {
public:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        _thread = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        curl_multi_wakeup(_multi);
        _thread.join();
        // The join comes first because _active belongs to the worker thread. The Transfers are
        // still alive here, as the map is destroyed after this body.
        for (auto& [easy, transfer] : _active) {
            curl_multi_remove_handle(_multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(_multi);
        curl_global_cleanup();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Submit(Request request) {
        {
            std::lock_guard lock(_mutex);
            _incoming.push_back(std::move(request));
        }
        // libcurl allows this call from another thread. A wake-up sent while nobody polls makes
        // the next poll return at once, so a request queued just after Run emptied the queue does
        // not wait out the poll.
        curl_multi_wakeup(_multi);
    }

    // Takes the whole batch in one exchange, so the lock is not held while callbacks run.
    std::vector<Finished> TakeFinished() {
        std::lock_guard lock(_mutex);
        return std::exchange(_finished, {});
    }

private:
    void Run() {
        for (;;) {
            std::vector<Request> incoming;
            {
                std::lock_guard lock(_mutex);
                if (_stopping) {
                    return;
                }
                incoming.swap(_incoming);
            }
            for (auto& request : incoming) {
                Start(request);
            }
            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    // Finish removes the handle, which invalidates the message, so its fields are
                    // passed by value and it is not read again.
                    Finish(message->easy_handle, message->data.result);
                }
            }
            curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
    }

    void Start(const Request& request) {
        auto transfer = std::make_unique<Transfer>();
        transfer->Id = request.Id;
        transfer->MaxBodyBytes = request.MaxBodyBytes;
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            // There is no handle to track in _active; publishing the error at once still brings
            // the caller its completion.
            transfer->Response.Error = "could not create a transfer";
            Publish(std::move(transfer));
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps curl from using signals for time-outs, which do not suit a process with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Lugora");
        // Only web and local files; a redirect may never turn a web address into a local file.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.Timeouts.ConnectMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.Timeouts.TotalMs);
        // The client counts the stall window in whole seconds.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                         std::max(1L, request.Timeouts.MinBytesPerSecond));
        // Rounded up: 1500 ms gives 2499 / 1000 = 2 seconds. A zero in either low-speed option
        // would switch the check off, hence the floor of 1 in both.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                         std::max(1L, (request.Timeouts.StallMs + 999) / 1000));
        // A declared length above the limit is refused before any of the body arrives.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.MaxBodyBytes));
        curl_multi_add_handle(_multi, easy);
        _active[easy] = std::move(transfer);
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = _active.find(easy);
        if (it == _active.end()) {
            return;
        }
        // Out of the map but held here until the handle is cleaned up, since curl still points
        // into it.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        _active.erase(it);
        HttpResponse& response = transfer->Response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.Status);
        if (transfer->TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response.Error =
                "the response is larger than " + std::to_string(transfer->MaxBodyBytes) + " bytes";
        } else if (result != CURLE_OK) {
            response.Error = transfer->ErrorBuffer[0] != '\0' ? transfer->ErrorBuffer
                                                              : curl_easy_strerror(result);
        } else if (response.Status >= 400) {
            // CURLOPT_FAILONERROR normally turns such a status into a failed result above; this
            // catches those that slip through, as 401 and 407 can.
            response.Error = "The requested URL returned error: " + std::to_string(response.Status);
        } else {
            response.Success = true;
        }
        if (!response.Success) {
            response.Body.clear();
        }
        curl_multi_remove_handle(_multi, easy);
        curl_easy_cleanup(easy);
        Publish(std::move(transfer));
    }

    void Publish(std::unique_ptr<Transfer> transfer) {
        std::lock_guard lock(_mutex);
        _finished.push_back({transfer->Id, std::move(transfer->Response)});
    }

    CURLM* _multi = nullptr;
    // Started in the constructor body, when the members declared below it are ready too.
    std::thread _thread;
    std::mutex _mutex;
    bool _stopping = false;                              // guarded by _mutex
    std::vector<Request> _incoming;                      // guarded by _mutex
    std::vector<Finished> _finished;                     // guarded by _mutex
    std::map<CURL*, std::unique_ptr<Transfer>> _active;  // worker thread only
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// Main-loop state: the callers' callbacks by request id.
struct MainState {
    std::map<std::uint64_t, Http::Completion> Callbacks;
    std::uint64_t NextId = 0;
    bool StageAdded = false;
    HttpTimeouts Timeouts;
};

MainState& Main() {
    static MainState state;
    return state;
}

}  // namespace

void Http::Get(const std::string& url, Completion done, size_t maxBodyBytes, long totalMs) {
    MainState& state = Main();
    if (!state.StageAdded) {
        // Set once for the whole run; a second stage would repeat the delivery in each frame.
        state.StageAdded = true;
        FrameLoop::AddStage(FrameStage::Input, [] { Http::DeliverCompleted(); });
    }
    const std::uint64_t id = ++state.NextId;
    state.Callbacks[id] = std::move(done);
    HttpTimeouts timeouts = state.Timeouts;
    if (totalMs > 0) {
        timeouts.TotalMs = totalMs;
    }
    TheWorker().Submit({id, url, timeouts, std::min(maxBodyBytes, MaxBodyBytes)});
}

void Http::DeliverCompleted() {
    MainState& state = Main();
    // Nothing is lost by leaving early, as a finished response still has its entry in the map. It
    // also keeps a program that made no request from starting the worker thread.
    if (state.Callbacks.empty()) {
        return;
    }
    for (auto& finished : TheWorker().TakeFinished()) {
        auto it = state.Callbacks.find(finished.Id);
        if (it == state.Callbacks.end()) {
            continue;
        }
        // The entry goes before the call because the callback may itself call Get, which changes
        // the map. A transfer started there is delivered by a later call, since this batch is
        // already taken.
        Completion done = std::move(it->second);
        state.Callbacks.erase(it);
        if (done) {
            done(std::move(finished.Response));
        }
    }
}

size_t Http::Pending() {
    return Main().Callbacks.size();
}

void Http::SetTimeouts(const HttpTimeouts& timeouts) {
    Main().Timeouts = timeouts;
}

HttpTimeouts Http::Timeouts() {
    return Main().Timeouts;
}

std::string Http::FileUrl(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        absolute = path;
    }
    static const char* hex = "0123456789ABCDEF";
    std::string text = absolute.lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();  // a folder's address is joined with "/name" by its users
    }
    std::string url = "file://";
    // Unsigned, so that bytes from 0x80 up give table indices of 0 to 15: 0xC3 becomes "%C3". A
    // percent sign in the name is escaped too, as "%25".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    return url;
}

}  // namespace Engine
