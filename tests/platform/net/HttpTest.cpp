#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/Http.h"
#include "tests/platform/net/TestServer.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Http;
using Engine::HttpResponse;

class HttpGet : public Testing::EngineFixture {
protected:
    // Fetches one address and waits for its completion.
    HttpResponse Fetch(const std::string& url) {
        bool done = false;
        HttpResponse result;
        Http::Get(url, [&](const HttpResponse& response) {
            result = response;
            done = true;
        });
        EXPECT_TRUE(Testing::RunFramesUntil([&] { return done; }));
        return result;
    }

    static std::string Text(const HttpResponse& response) {
        return std::string(response.Body.begin(), response.Body.end());
    }

    Testing::TestServer server;
};

TEST_F(HttpGet, DeliversTheWholeBodyOnTheMainLoopOnly) {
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
    const std::string url = server.Url("/doc");
    server.Stop();
    const HttpResponse result = Fetch(url);
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(0, result.Status);
    EXPECT_NE("", result.Error);
}

TEST_F(HttpGet, ReadsLocalFilesThroughFileAddresses) {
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
    std::filesystem::remove_all(folder.parent_path());
}

TEST_F(HttpGet, CompletionsArriveInTheOrderTransfersFinish) {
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
    std::mutex mutex;
    std::condition_variable allArrived;
    int arrived = 0;
    server.Server().Get("/together", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        ++arrived;
        allArrived.notify_all();
        const bool together =
            allArrived.wait_for(lock, std::chrono::seconds(5), [&] { return arrived >= count; });
        response.status = together ? 200 : 503;
        response.set_content("ok", "text/plain");
    });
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
    server.ServeStalled("/stalled");
    const HttpResponse result = Fetch(server.Url("/stalled"));
    Http::SetTimeouts(saved);
    EXPECT_FALSE(result.Success);
    EXPECT_TRUE(result.Body.empty());
    EXPECT_NE("", result.Error);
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

    const HttpResponse ftp = Fetch("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x");
    EXPECT_FALSE(ftp.Success);
    EXPECT_NE("", ftp.Error);
}

}  // namespace
