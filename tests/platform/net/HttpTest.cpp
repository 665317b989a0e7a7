/*
 * Checks an asynchronous HTTP client from end to end, against a real server on the loopback
 * address and against local files. Each test puts paths on its own server, starts transfers with
 * Http::Get and then runs engine frames until the completions have been called, because results
 * are handed over only inside a frame. Most tests go through Fetch, which turns that into one
 * blocking call, while those that need several transfers at once, or a look at the state before
 * the first frame, call Http::Get themselves. The client's time-outs are shared by all requests,
 * so a test that changes them puts the saved values back before it checks its results.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/Http.h"
#include "tests/platform/net/Gzip.h"
#include "tests/platform/net/TestServer.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Http;
using Engine::HttpResponse;

class HttpGet : public Testing::EngineFixture {
protected:
    // Fetches one address and waits for its completion.
    HttpResponse Fetch(const std::string& url, size_t maxBodyBytes = Http::MaxBodyBytes,
                       long totalMs = 0) {
        bool done = false;
        HttpResponse result;
        Http::Get(
            url,
            [&](const HttpResponse& response) {
                result = response;
                done = true;
            },
            maxBodyBytes, totalMs);
        // This has to be EXPECT, since a fatal ASSERT can't be used in a function that returns a
        // value. When the wait of 10 seconds runs out, the test is marked as failed and the caller
        // gets a default response.
        EXPECT_TRUE(Testing::RunFramesUntil([&] { return done; }));
        return result;
    }

    static std::string Text(const HttpResponse& response) {
        // Built from the iterator range, so zero bytes inside the body are kept and count in
        // comparisons.
        return std::string(response.Body.begin(), response.Body.end());
    }

    // GoogleTest makes a new fixture object for each test, so each one has its own port and paths,
    // and stopping the server in one test can't disturb another.
    Testing::TestServer server;
};

TEST_F(HttpGet, DeliversTheWholeBodyOnTheMainLoopOnly) {
    // The explicit length keeps the bytes from the embedded zero onwards: 8 of JSON, the zero,
    // 0xff and the 5 of " tail" make 15. Without it the string would end after the closing brace.
    const std::string body("{\"a\": 1}\0\xff tail", 15);
    server.Serve("/doc", body);
    bool done = false;
    HttpResponse result;
    Http::Get(server.Url("/doc"), [&](const HttpResponse& response) {
        result = response;
        done = true;
    });
    // Finished or not, nothing is handed over outside a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    // The request counts as pending until its completion has been delivered, even if the transfer
    // itself is over by now.
    EXPECT_EQ(1u, Http::Pending());

    ASSERT_TRUE(Testing::RunFramesUntil([&] { return done; }));
    EXPECT_TRUE(result.Success);
    EXPECT_EQ(200, result.Status);
    EXPECT_EQ(body, Text(result));
    EXPECT_EQ("", result.Error);
    EXPECT_EQ(0u, Http::Pending());
}

TEST_F(HttpGet, ErrorStatusesFailWithTheClientsDescriptionAndNoBody) {
    for (int status : {400, 404, 500}) {
        const std::string path = "/status" + std::to_string(status);
        server.Serve(path, "an error page the client must not pass on", status);
        const HttpResponse result = Fetch(server.Url(path));
        EXPECT_FALSE(result.Success) << status;
        EXPECT_EQ(status, result.Status);
        EXPECT_EQ("The requested URL returned error: " + std::to_string(status), result.Error);
        EXPECT_TRUE(result.Body.empty()) << status;
    }
}

TEST_F(HttpGet, RefusedConnectionFailsWithADescription) {
    // The address is taken while the server runs, and its port has no listener after Stop(). The
    // fixture's destructor may call Stop() again, which does nothing once the thread is joined.
    const std::string url = server.Url("/doc");
    server.Stop();
    const HttpResponse result = Fetch(url);
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(0, result.Status);
    EXPECT_NE("", result.Error);
}

TEST_F(HttpGet, ReadsLocalFilesThroughFileAddresses) {
    // The space and the '#' are there to test the escaping: an unescaped '#' would start a
    // fragment and cut the path off after "a".
    const auto folder = std::filesystem::temp_directory_path() / "lugora net test" / "a#b";
    std::filesystem::create_directories(folder);
    const auto file = folder / "config 1.json";
    std::ofstream(file, std::ios::binary) << "local bytes";

    const std::string url = Http::FileUrl(file);
    EXPECT_EQ(0u, url.find("file:///"));
    EXPECT_EQ(std::string::npos, url.find(' '));
    const HttpResponse found = Fetch(url);
    EXPECT_TRUE(found.Success) << found.Error;
    EXPECT_EQ("local bytes", Text(found));

    const HttpResponse missing = Fetch(Http::FileUrl(folder / "missing.json"));
    EXPECT_FALSE(missing.Success);
    EXPECT_NE("", missing.Error);
    // The parent is "lugora net test", so this removes both folder levels along with the file.
    std::filesystem::remove_all(folder.parent_path());
}

TEST_F(HttpGet, CompletionsArriveInTheOrderTransfersFinish) {
    // The slow request starts first but is held for 400 ms, so the expected order is the reverse
    // of the starting order.
    server.Serve("/slow", "slow", 200, 400);
    server.Serve("/fast", "fast");
    std::vector<std::string> order;
    Http::Get(server.Url("/slow"), [&](const HttpResponse& r) { order.push_back(Text(r)); });
    Http::Get(server.Url("/fast"), [&](const HttpResponse& r) { order.push_back(Text(r)); });
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return order.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"fast", "slow"}), order);
}

TEST_F(HttpGet, RunsManyTransfersAtOnce) {
    // Every request is held until all of them have reached the server, which only happens
    // when the client runs them side by side.
    constexpr int count = 6;
    // Guards `arrived`, which the server's handlers change from their own threads. Waiting on the
    // condition releases the lock, which lets the next handler in to count itself.
    std::mutex mutex;
    std::condition_variable allArrived;
    int arrived = 0;
    server.Server().Get("/together", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        ++arrived;
        allArrived.notify_all();
        const bool together =
            allArrived.wait_for(lock, std::chrono::seconds(5), [&] { return arrived >= count; });
        // With only three transfers at a time, the first three would wait out their 5 seconds and
        // answer 503, and the next three would bring the count to six and answer 200. All would
        // finish, but `succeeded` would be 3.
        response.status = together ? 200 : 503;
        response.set_content("ok", "text/plain");
    });
    // These counters need no lock, unlike `arrived`: completions run inside the frames that this
    // thread pumps.
    int succeeded = 0;
    int finished = 0;
    for (int i = 0; i < count; ++i) {
        Http::Get(server.Url("/together"), [&](const HttpResponse& r) {
            ++finished;
            succeeded += r.Success ? 1 : 0;
        });
    }
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return finished == count; }, 15.0));
    EXPECT_EQ(count, succeeded);
}

TEST_F(HttpGet, StalledTransferTimesOut) {
    const Engine::HttpTimeouts saved = Http::Timeouts();
    Http::SetTimeouts({1000, 1000, 300000});
    // Seven bytes arrive and then silence, so the transfer has started properly and only a
    // time-out of the client can end it within the test's wait.
    server.ServeStalled("/stalled");
    const HttpResponse result = Fetch(server.Url("/stalled"));
    Http::SetTimeouts(saved);
    EXPECT_FALSE(result.Success);
    EXPECT_TRUE(result.Body.empty());
    EXPECT_NE("", result.Error);
}

// A server that keeps sending, only too little, holds no transfer beyond the stall window;
// and a request's own total time cuts a transfer that the client's total would let through.
TEST_F(HttpGet, TricklingTransferFailsInTheStallWindowAndARequestMayShortenItsTotal) {
    server.Server().Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "text/plain", [](size_t offset, httplib::DataSink& sink) {
                // `offset` is the number of bytes sent so far, so the body ends after 200 pieces
                // of 10 bytes.
                if (offset >= 2000) {
                    sink.done();
                    return true;
                }
                sink.write("0123456789", 10);  // 100 bytes a second
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return true;
            });
    });
    server.Serve("/late", "late", 200, 1500);
    const Engine::HttpTimeouts saved = Http::Timeouts();
    Http::SetTimeouts({1000, 1000, 300000, 512});
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse trickle = Fetch(server.Url("/trickle"));
    const auto took = std::chrono::steady_clock::now() - start;
    Http::SetTimeouts({1000, 10000, 300000, 1});
    // The server holds its answer for 1500 ms, so a total of 500 ms must cut this request. The
    // next one goes to the same path without a total of its own and must succeed, which shows that
    // the limit belonged to the request alone.
    const HttpResponse cut = Fetch(server.Url("/late"), Http::MaxBodyBytes, 500);
    const HttpResponse late = Fetch(server.Url("/late"));
    Http::SetTimeouts(saved);

    EXPECT_FALSE(trickle.Success);
    EXPECT_NE("", trickle.Error);
    // It would have taken 20 s to send it all.
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_FALSE(cut.Success);
    EXPECT_NE("", cut.Error);
    EXPECT_TRUE(late.Success) << late.Error;
}

TEST_F(HttpGet, FollowsWebRedirectsButNeverIntoLocalFilesOrOtherSchemes) {
    server.Serve("/target", "moved here");
    server.Server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/target");
    });
    server.Server().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("file:///etc/hostname");
    });
    const HttpResponse moved = Fetch(server.Url("/moved"));
    EXPECT_TRUE(moved.Success) << moved.Error;
    EXPECT_EQ("moved here", Text(moved));

    const HttpResponse toFile = Fetch(server.Url("/to-file"));
    EXPECT_FALSE(toFile.Success);
    EXPECT_TRUE(toFile.Body.empty());

    // The port is the test server's own and is open, so a refused connection can't be what makes
    // this fail.
    const HttpResponse ftp = Fetch("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x");
    EXPECT_FALSE(ftp.Success);
    EXPECT_NE("", ftp.Error);
}

// A caller's limit counts what the body would take in memory: its declared length, the
// bytes as they arrive when no length is declared, and a compressed body once inflated.
TEST_F(HttpGet, BodiesAboveTheCallersLimitFailHoweverTheyArrive) {
    // The two sides of the limit of 1000 used below: a body of exactly that size passes and one
    // more byte fails.
    server.Serve("/exact", std::string(1000, 'a'));
    server.Serve("/over", std::string(1001, 'a'));
    server.Server().Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain",
                                              [](size_t offset, httplib::DataSink& sink) {
                                                  // Six chunks of 500 bytes without a declared length.
                                                  // Two of them just fill the limit, and the third, at
                                                  // 1500, goes over it.
                                                  if (offset >= 3000) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const std::string chunk(500, 'c');
                                                  sink.write(chunk.data(), chunk.size());
                                                  return true;
                                              });
    });
    // Serves `inflated` compressed and returns the compressed size, so that the caller can check
    // how little travels.
    const auto serveGzip = [&](const std::string& path, const std::string& inflated) {
        const std::string body = Testing::Gzip(inflated);
        server.Server().Get(path, [body](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(body, "application/json");
        });
        return body.size();
    };
    // A bomb: 64 MiB of zeros that travel as some 64 KB.
    EXPECT_LT(serveGzip("/bomb", std::string(size_t{64} << 20, '0')), 100000u);
    serveGzip("/small", std::string(900, '0'));

    struct Case {
        const char* Path;
        bool Succeeds;
    };
    for (const Case& c : {Case{"/exact", true}, Case{"/over", false}, Case{"/chunked", false},
                          Case{"/bomb", false}, Case{"/small", true}}) {
        SCOPED_TRACE(c.Path);
        const HttpResponse result = Fetch(server.Url(c.Path), 1000);
        EXPECT_EQ(c.Succeeds, result.Success) << result.Error;
        if (c.Succeeds) {
            // Converting to std::string compares the characters, not the two pointers. The 900
            // expected for "/small" is its inflated size, so the body must arrive already
            // unpacked.
            EXPECT_EQ(c.Path == std::string("/exact") ? 1000u : 900u, result.Body.size());
        } else {
            // The message is the same whether the excess was declared, came in chunks or appeared
            // on inflating.
            EXPECT_EQ("the response is larger than 1000 bytes", result.Error);
            EXPECT_TRUE(result.Body.empty());
        }
    }
}

// A server that declares more than it sends and closes the connection.
TEST_F(HttpGet, BodyCutShortOfItsDeclaredLengthFails) {
    httplib::Server& raw = server.Server();
    raw.Get("/lying", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(1000, "application/json",
                                      [](size_t offset, size_t, httplib::DataSink& sink) {
                                          // The first call sends 14 of the 1000 declared bytes.
                                          // The next one comes with offset 14 and gives up.
                                          if (offset == 0) {
                                              sink.write("{\"app_id\": \"cut", 14);
                                              return true;
                                          }
                                          return false;  // drops the connection
                                      });
    });
    const HttpResponse result = Fetch(server.Url("/lying"));
    EXPECT_FALSE(result.Success);
    // The bytes that did arrive are not passed on, so a caller can't take a cut document for a
    // whole one.
    EXPECT_TRUE(result.Body.empty());
    EXPECT_NE("", result.Error);
}

}  // namespace
