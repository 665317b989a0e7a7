/*
 * Downloads small bodies from a test server through the SDK's downloader and checks what each
 * completion carries. Record subscribes before a download starts, completions gather in `seen`,
 * and frames are run until the expected number is there. Failures are checked for a missing body
 * and an error line in the log, and overlapping downloads for their order. The last test looks at
 * the engine objects that carry the downloader and the coroutine runner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelCoroutineRunner.h"
#include "sdk/CorvelDataDownloader.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using corvel::Corvel;
using corvel::CorvelDataDownloader;
using Data = CorvelDataDownloader::DownloadedData;

class DataDownloader : public Testing::SdkFixture {
protected:
    // Every completion the downloader announces, in order.
    void Record() {
        Corvel::DataDownloader()->OnDataDownloadCompleted.Add(
            [this](const Data& data) { seen.push_back(data); });
    }
    std::vector<Data> seen;
};

TEST_F(DataDownloader, SuccessfulDownloadHandsOverTheBodyWithItsDataId) {
    // The length is given because the body contains a zero byte; without it the string would end
    // after "PNG" and the test would miss a body cut short there.
    server.Serve("/file.bin", std::string("\x89PNG\0\x01", 6), 200, 0, "image/png");
    Record();
    Corvel::DataDownloader()->Download("asset_1", server.Url("/file.bin"));
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return seen.size() == 1; }));

    EXPECT_EQ("asset_1", seen[0].DataId);
    EXPECT_TRUE(seen[0].Success);
    // Stops the test before the next check dereferences the data.
    ASSERT_TRUE(seen[0].Data);
    EXPECT_EQ(std::string("\x89PNG\0\x01", 6),
              std::string(seen[0].Data->begin(), seen[0].Data->end()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                             Prefixed("Downloading from: " + server.Url("/file.bin"))));
}

TEST_F(DataDownloader, ErrorStatusAndRefusedConnectionAreFailuresWithoutData) {
    server.Serve("/missing", "<html>a friendly not-found page</html>", 404, 0, "text/html");
    Record();
    Corvel::DataDownloader()->Download("four-oh-four", server.Url("/missing"));
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ("four-oh-four", seen[0].DataId);
    EXPECT_FALSE(seen[0].Success);
    // The server did send a page along with the 404, but a failed download must not pass it on.
    EXPECT_FALSE(seen[0].Data);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             Prefixed("error occurred while downloading: The requested URL "
                                      "returned error: 404")));

    // The address is built while the server still runs; after the stop nothing accepts connections
    // there, which gives a failure without any HTTP status.
    const std::string refused = server.Url("/missing");
    server.Stop();
    Corvel::DataDownloader()->Download("refused", refused);
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ("refused", seen[1].DataId);
    EXPECT_FALSE(seen[1].Success);
    EXPECT_FALSE(seen[1].Data);
    size_t errorLines = 0;
    for (const auto& entry : log.Entries()) {
        // Only the common beginning is compared, because what follows it depends on the kind of
        // failure. Each match adds one.
        errorLines += entry.Level == Engine::LogLevel::Error &&
                      entry.Message.starts_with(Prefixed("error occurred while downloading: "));
    }
    EXPECT_EQ(2u, errorLines);
}

TEST_F(DataDownloader, TwoDownloadsWithOneIdReachEverySubscriberInFinishingOrder) {
    // The delay lets the second download overtake the first.
    server.Serve("/slow", "slow", 200, 300);
    server.Serve("/fast", "fast");
    std::vector<std::string> second;
    Record();
    Corvel::DataDownloader()->OnDataDownloadCompleted.Add([&](const Data& data) {
        // Both downloads succeed, so the data can be dereferenced without a check.
        second.push_back(std::string(data.Data->begin(), data.Data->end()));
    });

    Corvel::DataDownloader()->Download("same", server.Url("/slow"));
    Corvel::DataDownloader()->Download("same", server.Url("/fast"));
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return seen.size() == 2; }));

    EXPECT_EQ("same", seen[0].DataId);
    EXPECT_EQ("same", seen[1].DataId);
    // With the same id on both, only the body tells which download finished first.
    EXPECT_EQ("fast", std::string(seen[0].Data->begin(), seen[0].Data->end()));
    EXPECT_EQ((std::vector<std::string>{"fast", "slow"}), second);
}

TEST_F(DataDownloader, HostObjectsAreHiddenSurvivorsCreatedOnce) {
    CorvelDataDownloader* downloader = Corvel::DataDownloader();
    corvel::CorvelCoroutineRunner* runner = Corvel::CoroutineRunner();
    EXPECT_EQ(downloader, Corvel::DataDownloader());
    EXPECT_EQ(runner, Corvel::CoroutineRunner());

    // Resetting the scene is the real trial: a host that didn't survive it would take its
    // component along, and the accessor could no longer return the same pointer.
    Engine::Scene::Active().Reset();
    // The loop below uses the pointers taken before the reset, so the test ends here if the
    // downloader was replaced.
    ASSERT_EQ(downloader, Corvel::DataDownloader());
    for (auto [component, name] :
         {std::pair<Engine::Component*, const char*>{downloader, "[CorvelDataDownloader]"},
          {runner, "[CorvelCoroutineRunner]"}}) {
        Engine::GameObject* host = component->GetGameObject();
        EXPECT_EQ(name, host->Name());
        EXPECT_TRUE(host->IsHidden());
        EXPECT_TRUE(host->IsSurvivor());
        // Finding the host by name after the reset shows that it is still in the scene, and that
        // being hidden doesn't keep it from being found.
        EXPECT_EQ(host, Engine::Scene::Active().Find(name));
    }
}

}  // namespace
