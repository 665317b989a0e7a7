// A web host that misbehaves in each way seen in the field, one path per fault, beside a
// test server's ordinary paths: a refused connection, error statuses, silence, a body cut
// short of its declared length, a body far too large (plain, or as a compression bomb), a
// redirect into a local file and a trickle of one byte a second. Needs nothing of the game,
// so that tests of the built program can use it as well.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/net/Gzip.h"
#include "tests/platform/net/TestServer.h"

namespace Testing {

class FaultyHost {
public:
    // `localFile` is what the redirect points at: a file a client must never read.
    FaultyHost(TestServer& server, const std::string& localFile) : _server(server) {
        _closed.Stop();
        // A plain absolute path, which is its own file address.
        _localFile = std::filesystem::absolute(std::filesystem::temp_directory_path()) /
                     ("lugora-fault-" + std::to_string(::getpid()) + ".txt");
        std::ofstream(_localFile) << localFile;
    }
    ~FaultyHost() { std::filesystem::remove(_localFile); }
    FaultyHost(const FaultyHost&) = delete;
    FaultyHost& operator=(const FaultyHost&) = delete;

    static const std::vector<std::string>& Faults() {
        static const std::vector<std::string> faults = {
            "refused",   "not-found", "server-error",  "time-out", "lying-length",
            "oversized", "gzip-bomb", "file-redirect", "trickle"};
        return faults;
    }

    // Bytes that every "too large" fault sends at least.
    static constexpr size_t OversizedBytes = size_t{50} << 20;

    // Transfer limits (milliseconds) short enough for tests: the silent server and the
    // trickle, far below any low-speed limit, both fail within the stall window.
    static constexpr long ShortStallMs = 2000;
    static constexpr long ShortTotalMs = 2500;

    // The address of the fault `name` at `path` (by default a path of its own), serving
    // `body` as what the server means to send.
    std::string Url(const std::string& name, const std::string& body, std::string path = "") {
        if (path.empty()) {
            path = "/fault/" + name;
        }
        httplib::Server& raw = _server.Server();
        if (name == "refused") {
            return _closed.Url(path);
        } else if (name == "not-found") {
            _server.Serve(path, body, 404);
        } else if (name == "server-error") {
            _server.Serve(path, body, 500);
        } else if (name == "time-out") {
            _server.Serve(path, body, 200, 5000);
        } else if (name == "lying-length") {
            raw.Get(path, [body](const httplib::Request&, httplib::Response& response) {
                response.set_content_provider(
                    body.size() * 2, "application/json",
                    [body](size_t offset, size_t, httplib::DataSink& sink) {
                        if (offset == 0) {
                            sink.write(body.data(), body.size());
                            return true;
                        }
                        return false;  // the connection drops half-way
                    });
            });
        } else if (name == "oversized") {
            // Sent as it goes, declared in full up front, as a large file is.
            raw.Get(path, [body](const httplib::Request&, httplib::Response& response) {
                response.set_content_provider(
                    body.size() + OversizedBytes, "application/json",
                    [body](size_t offset, size_t length, httplib::DataSink& sink) {
                        if (offset < body.size()) {
                            sink.write(body.data() + offset, body.size() - offset);
                            return true;
                        }
                        const std::string spaces(std::min<size_t>(length, 65536), ' ');
                        sink.write(spaces.data(), spaces.size());
                        return true;
                    });
            });
        } else if (name == "gzip-bomb") {
            const std::string bomb = Gzip(Oversized(body));
            raw.Get(path, [bomb](const httplib::Request&, httplib::Response& response) {
                response.set_header("Content-Encoding", "gzip");
                response.set_content(bomb, "application/json");
            });
        } else if (name == "file-redirect") {
            const std::string target = "file://" + _localFile.string();
            raw.Get(path, [target](const httplib::Request&, httplib::Response& response) {
                response.set_redirect(target);
            });
        } else if (name == "trickle") {
            raw.Get(path, [body](const httplib::Request&, httplib::Response& response) {
                response.set_chunked_content_provider(
                    "application/json", [body](size_t offset, httplib::DataSink& sink) {
                        if (offset >= body.size()) {
                            sink.done();
                            return true;
                        }
                        sink.write(body.data() + offset, 1);
                        for (int i = 0; i < 100 && sink.is_writable(); ++i) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        }
                        return true;
                    });
            });
        }
        return _server.Url(path);
    }

private:
    // `body` padded with white space: for a document still the same document, and far too
    // large for anything.
    static std::string Oversized(const std::string& body) {
        return body + std::string(OversizedBytes, ' ');
    }

    TestServer& _server;
    TestServer _closed;
    std::filesystem::path _localFile;
};

}  // namespace Testing
