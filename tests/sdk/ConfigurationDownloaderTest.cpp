#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelDataDownloader.h"
#include "sdk/CorvelSettings.h"
#include "sdk/config/ConfigurationDownloader.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using corvel::Config::ConfigurationDownloader;
using Result = ConfigurationDownloader::DownloadConfigResult;

constexpr const char* BackupKey = "_corvel_config_backup";
constexpr const char* TryingBackup = "Couldn't download config file, trying to reach a backup";

class ConfigDownload : public Testing::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        ConfigurationDownloader::OnDownloadConfigCompleted.Add(
            [this](const Result& result) { results.push_back(result); });
    }
    void TearDown() override {
        ConfigurationDownloader::OnDownloadConfigCompleted.Reset();
        SdkFixture::TearDown();
    }
    Result Await(size_t count = 1) {
        EXPECT_TRUE(Testing::RunFramesUntil([&] { return results.size() >= count; }));
        return results.empty() ? Result{} : results.back();
    }
    std::vector<Result> results;
};

// Unusual spacing and key order, so that a re-encoded backup would show.
const std::string Good =
    "{ \"meta\":[{\"key\":\"k\",\"value\":\"v\"}],\n\t\"app_id\" : \"fresh\" }";
const std::string OldBackup = R"({"app_id": "from backup"})";

TEST_F(ConfigDownload, DecodedDocumentBecomesTheBackupByteForByte) {
    server.Serve("/config.json", Good);
    ConfigurationDownloader::DownloadFromUrl(server.Url("/config.json"));
    const Result result = Await();

    EXPECT_TRUE(result.Success);
    EXPECT_EQ("fresh", result.ConfigurationJson.app_id);
    ASSERT_EQ(1u, result.ConfigurationJson.meta.size());
    EXPECT_EQ("v", result.ConfigurationJson.meta[0].value);
    EXPECT_EQ(Good, Engine::Prefs::GetString(BackupKey));
    EXPECT_FALSE(log.Contains(Prefixed(TryingBackup)));
}

TEST_F(ConfigDownload, FailedDownloadFallsBackToTheBackupOnly) {
    struct Case {
        const char* name;
        std::optional<std::string> backup;
        bool success;
        const char* appId;
    };
    for (const Case& c : {Case{"good backup", OldBackup, true, "from backup"},
                          Case{"no backup", std::nullopt, false, ""},
                          Case{"corrupt backup", std::string("{\"app_id\": "), false, ""}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        log.Clear();
        Engine::Prefs::DeleteKey(BackupKey);
        if (c.backup) {
            Engine::Prefs::SetString(BackupKey, *c.backup);
        }
        server.Serve("/gone.json", "{}", 404);
        ConfigurationDownloader::DownloadFromUrl(server.Url("/gone.json"));
        const Result result = Await();

        EXPECT_EQ(c.success, result.Success);
        EXPECT_EQ(c.appId, result.ConfigurationJson.app_id);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, Prefixed(TryingBackup)));
        // The backup is read, never rewritten; with none, none appears.
        EXPECT_EQ(c.backup.has_value(), Engine::Prefs::HasKey(BackupKey));
        if (c.backup) {
            EXPECT_EQ(*c.backup, Engine::Prefs::GetString(BackupKey));
        }
        const bool readerError =
            !log.Messages().empty() &&
            log.Messages().back().starts_with(Prefixed("[json.exception.parse_error"));
        EXPECT_EQ(std::string(c.name) == "corrupt backup", readerError);
    }
}

TEST_F(ConfigDownload, UndecodableDownloadFailsWithoutTouchingOrTryingTheBackup) {
    Engine::Prefs::SetString(BackupKey, OldBackup);
    for (const char* text : {"{\"app_id\": \"cut off", "[1, 2]", R"({"networks": {"a": 1}})"}) {
        SCOPED_TRACE(text);
        results.clear();
        log.Clear();
        server.Serve("/bad.json", text);
        ConfigurationDownloader::DownloadFromUrl(server.Url("/bad.json"));
        const Result result = Await();

        EXPECT_FALSE(result.Success);
        EXPECT_EQ("", result.ConfigurationJson.app_id);
        EXPECT_EQ(OldBackup, Engine::Prefs::GetString(BackupKey));
        EXPECT_FALSE(log.Contains(Prefixed(TryingBackup)));
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(Engine::LogLevel::Error, log.Entries().back().Level);
    }
}

TEST_F(ConfigDownload, DocumentThatDecodesButWillNotParseStillBecomesTheBackup) {
    const std::string unparsable = R"({"app_id": "x", "config_ts": "not a number"})";
    server.Serve("/config.json", unparsable);
    ConfigurationDownloader::DownloadFromUrl(server.Url("/config.json"));
    EXPECT_TRUE(Await().Success);
    EXPECT_EQ(unparsable, Engine::Prefs::GetString(BackupKey));
}

TEST_F(ConfigDownload, EveryDownloadGivesOneResultAndOtherIdsAreIgnored) {
    server.Serve("/a.json", R"({"app_id": "a"})", 200, 200);
    server.Serve("/b.json", R"({"app_id": "b"})");
    server.Serve("/asset.png", "png");
    auto* downloader = corvel::Corvel::DataDownloader();
    const size_t handlersBefore = downloader->OnDataDownloadCompleted.HandlerCount();

    ConfigurationDownloader::DownloadFromUrl(server.Url("/a.json"));
    ConfigurationDownloader::DownloadFromUrl(server.Url("/b.json"));
    bool assetDone = false;
    downloader->OnDataDownloadCompleted.Add(
        [&](const auto& data) { assetDone |= data.DataId == "promo"; });
    downloader->Download("promo", server.Url("/asset.png"));
    Await(2);
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return assetDone; }));
    Testing::EngineFixture::Frames(5);

    ASSERT_EQ(2u, results.size());
    EXPECT_EQ("b", results[0].ConfigurationJson.app_id);
    EXPECT_EQ("a", results[1].ConfigurationJson.app_id);
    // Done with both, the configuration download no longer listens; only the asset listener
    // added above remains beside the do-nothing handler.
    EXPECT_EQ(handlersBefore + 1, downloader->OnDataDownloadCompleted.HandlerCount());
}

TEST_F(ConfigDownload, DownloadNamesTheDocumentUnderTheKeyOnTheContentHost) {
    std::vector<std::string> requested;
    server.Server().Get(R"(/(.*))",
                        [&](const httplib::Request& request, httplib::Response& response) {
                            requested.push_back(request.path);
                            response.set_content(R"({"app_id": "served"})", "application/json");
                        });
    corvel::CorvelSettings::SetCdnHost(server.Root() + "/");
    ConfigurationDownloader::Download("0123456789abcdef0123456789abcdef");
    EXPECT_EQ("served", Await().ConfigurationJson.app_id);
    EXPECT_EQ((std::vector<std::string>{"/0123456789abcdef0123456789abcdef/config.json"}),
              requested);
}

TEST_F(ConfigDownload, DefaultHostIsTheSampleContentFolderThroughFileAddresses) {
    const std::string key = corvel::CorvelSettings::AppKey();
    ASSERT_EQ(32u, key.size());
    EXPECT_EQ(0u, corvel::CorvelSettings::ConfigUrlTemplate().find("file:///"));
    ConfigurationDownloader::Download(key);
    const Result result = Await();
    EXPECT_TRUE(result.Success);
    EXPECT_EQ(key, result.ConfigurationJson.app_id);
}

}  // namespace
