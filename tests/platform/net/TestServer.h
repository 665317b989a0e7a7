// A real HTTP server on 127.0.0.1 with an ephemeral port, serving what a test puts on it,
// and frame pumping that waits for downloads in real time.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/FrameLoop.h"

namespace Testing {

class TestServer {
public:
    TestServer() {
        // One request per connection: a kept-alive connection would hold the server's
        // shutdown until its read time-out.
        _server.set_keep_alive_max_count(1);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() does nothing before the server runs, so Stop() must not come earlier.
        while (!_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TestServer() { Stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Stops listening; later requests to Url() are refused.
    void Stop() {
        _stopping = true;
        if (_thread.joinable()) {
            _server.stop();
            _thread.join();
        }
    }

    int Port() const { return _port; }
    std::string Root() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::string Url(const std::string& path) const { return Root() + path; }

    // Answers GET `path` with `body` and `status` (after `delayMs`, which ends early when the
    // server stops). Serving a path again replaces its answer.
    void Serve(const std::string& path, std::string body, int status = 200, int delayMs = 0,
               std::string contentType = "application/json") {
        std::lock_guard lock(_mutex);
        const bool known = _replies.count(path) > 0;
        _replies[path] = {std::move(body), status, delayMs, std::move(contentType)};
        if (known) {
            return;
        }
        _server.Get(path, [this, path](const httplib::Request&, httplib::Response& response) {
            Reply reply;
            {
                std::lock_guard lock(_mutex);
                reply = _replies[path];
            }
            Sleep(reply.DelayMs);
            response.status = reply.Status;
            response.set_content(reply.Body, reply.ContentType.c_str());
        });
    }
    // Sends the first bytes of a body and then nothing more until the server stops.
    void ServeStalled(const std::string& path) {
        _server.Get(path, [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain",
                                                  [this](size_t offset, httplib::DataSink& sink) {
                                                      if (offset == 0) {
                                                          sink.write("partial", 7);
                                                          return true;
                                                      }
                                                      Sleep(60000);
                                                      return false;
                                                  });
        });
    }
    httplib::Server& Server() { return _server; }

private:
    struct Reply {
        std::string Body;
        int Status = 200;
        int DelayMs = 0;
        std::string ContentType;
    };

    void Sleep(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!_stopping && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    httplib::Server _server;
    std::thread _thread;
    std::atomic<bool> _stopping = false;
    std::mutex _mutex;
    std::map<std::string, Reply> _replies;
    int _port = 0;
};

// Runs frames until `done` holds, sleeping a little between them so that transfers have
// real time to finish; false when `seconds` of wall-clock time pass first.
inline bool RunFramesUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        Engine::FrameLoop::RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Testing
