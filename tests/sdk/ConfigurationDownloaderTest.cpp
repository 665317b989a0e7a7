/*
 * Runs configuration downloads against a test server and checks both the announced result and the
 * backup kept in the preferences. The fixture listens to the completion event and collects each
 * result, and Await runs engine frames until enough have arrived. A document that decodes and
 * parses replaces the backup; after a failed download or a bad document the backup is read instead
 * and left as it was. Log lines show which way was taken. The last tests cover overlapping
 * downloads and how the address is put together from host and key.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// Tests plant and read the backup directly under this name, so it has to equal the key the
// downloader uses.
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
        // The event is static while its handler captures this fixture. Left in place, it would
        // push results into a destroyed vector during a later test.
        ConfigurationDownloader::OnDownloadConfigCompleted.Reset();
        SdkFixture::TearDown();
    }
    // `count` is the total collected so far, not the number of new results: a second download in
    // the same test needs Await(2) unless `results` was cleared. If the frames run out, the
    // expectation fails and the caller gets the latest result or an empty one, so the test goes on
    // without reading from an empty vector.
    Result Await(size_t count = 1) {
        EXPECT_TRUE(Testing::RunFramesUntil([&] { return results.size() >= count; }));
        return results.empty() ? Result{} : results.back();
    }
    std::vector<Result> results;
};

// A document that parses, under this application id.
std::string Parsable(const std::string& appId) {
    // The four timestamps have to be there for parsing to succeed; the lists may be left out.
    return R"({"app_id": ")" + appId +
           R"(", "config_ts": "1", "adn_ts": "2", "cdn_ts": "3", "meta_ts": "4"})";
}

// Unusual spacing and key order, so that a re-encoded backup would show.
const std::string Good =
    "{ \"meta\":[{\"key\":\"k\",\"value\":\"v\"}],\n\t\"app_id\" : \"fresh\", "
    "\"config_ts\":\"1\",\"adn_ts\":\"1\",  \"cdn_ts\":\"1\",\"meta_ts\":\"1\" }";
const std::string OldBackup = Parsable("from backup");

TEST_F(ConfigDownload, DecodedDocumentBecomesTheBackupByteForByte) {
    server.Serve("/config.json", Good);
    ConfigurationDownloader::DownloadFromUrl(server.Url("/config.json"));
    const Result result = Await();

    EXPECT_TRUE(result.Success);
    EXPECT_EQ("fresh", result.ConfigurationJson.app_id);
    ASSERT_EQ(1u, result.ConfigurationJson.meta.size());
    EXPECT_EQ("v", result.ConfigurationJson.meta[0].value);
    EXPECT_EQ(Good, Engine::Prefs::GetString(BackupKey));
    // The fall-back line must be absent, which shows that the result came from the download
    // itself.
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
        // Await() is satisfied by any one result, so one left over from the previous case would be
        // taken for this one's.
        results.clear();
        log.Clear();
        Engine::Prefs::DeleteKey(BackupKey);
        if (c.backup) {
            Engine::Prefs::SetString(BackupKey, *c.backup);
        }
        // The body is readable JSON, so it is the 404 status that makes this download fail.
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
        // back() needs a non-empty log, hence the first check. With no backup there is nothing to
        // decode, so only the corrupt one may end in a reader error.
        const bool readerError =
            !log.Messages().empty() &&
            log.Messages().back().starts_with(Prefixed("[json.exception.parse_error"));
        EXPECT_EQ(std::string(c.name) == "corrupt backup", readerError);
    }
}

// One bad document on the host must not brick the SDK: it is refused like a failed download,
// the backup is used and kept, and the next offline launch still has it.
TEST_F(ConfigDownload, DownloadedDocumentThatDoesNotDecodeOrParseFallsBackToTheKeptBackup) {
    const std::string unparsable = Prefixed("couldn't parse configuration json object!");
    struct Case {
        const char* text;
        std::string failure;  // the line that says why; empty: the reader's own description
    };
    // The first three texts fail in decoding: one is cut short, one is an array instead of an
    // object, one has networks that are no list. The other three decode, but have a timestamp that
    // is no number, no timestamps at all, or the network id "1.0", which is no whole number, so
    // the parser's own line is expected.
    const std::vector<Case> cases = {
        {"{\"app_id\": \"cut off", ""},
        {"[1, 2]", ""},
        {R"({"networks": {"a": 1}})", ""},
        {R"({"app_id": "x", "config_ts": "soon", "adn_ts": "2", "cdn_ts": "3", "meta_ts": "4"})",
         unparsable},
        {R"({"app_id": "x"})", unparsable},
        {R"({"app_id": "x", "config_ts": "1", "adn_ts": "2", "cdn_ts": "3", "meta_ts": "4",
             "networks": [{"network_id": "1.0", "type_id": "1", "weight": "1"}]})",
         unparsable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each document is tried both ways, because a refusal must end in success with a backup
        // and in failure without one.
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
            results.clear();
            log.Clear();
            Engine::Prefs::DeleteKey(BackupKey);
            if (withBackup) {
                Engine::Prefs::SetString(BackupKey, OldBackup);
            }
            server.Serve("/bad.json", c.text);
            ConfigurationDownloader::DownloadFromUrl(server.Url("/bad.json"));
            const Result result = Await();

            EXPECT_EQ(withBackup, result.Success);
            EXPECT_EQ(withBackup, result.Parsed);
            // The raw document and the parsed configuration must both come from the backup or both
            // be empty; an "x" here would mean that part of the refused document got through.
            EXPECT_EQ(withBackup ? "from backup" : "", result.ConfigurationJson.app_id);
            EXPECT_EQ(withBackup ? "from backup" : "", result.Configuration.ApplicationKey);
            EXPECT_EQ(withBackup, Engine::Prefs::HasKey(BackupKey));
            if (withBackup) {
                EXPECT_EQ(OldBackup, Engine::Prefs::GetString(BackupKey));
            }
            const auto& entries = log.Entries();
            const auto tried = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
                return entry.Message == Prefixed(TryingBackup);
            });
            // The next check searches only the entries before `tried`. Were the line missing,
            // `tried` would be the end and the search would cover the whole log, proving nothing
            // about the order, so the test stops here.
            ASSERT_NE(entries.end(), tried);
            // The reason comes first, as an error, then the fall-back.
            EXPECT_TRUE(std::any_of(entries.begin(), tried, [&](const auto& entry) {
                return entry.Level == Engine::LogLevel::Error &&
                       (c.failure.empty() || entry.Message == c.failure);
            }));
        }
    }
}

TEST_F(ConfigDownload, OnlyADocumentThatParsedReplacesTheBackup) {
    Engine::Prefs::SetString(BackupKey, OldBackup);
    // This text decodes and even has an application id; only the timestamp is wrong. Decoding
    // alone is therefore not enough to replace the backup.
    server.Serve("/config.json", R"({"app_id": "x", "config_ts": "not a number"})");
    ConfigurationDownloader::DownloadFromUrl(server.Url("/config.json"));
    EXPECT_EQ("from backup", Await().ConfigurationJson.app_id);
    EXPECT_EQ(OldBackup, Engine::Prefs::GetString(BackupKey));

    server.Serve("/config.json", Parsable("next"));
    ConfigurationDownloader::DownloadFromUrl(server.Url("/config.json"));
    // The result of the first download is still in the list, so the wait is for a total of two.
    EXPECT_EQ("next", Await(2).Configuration.ApplicationKey);
    EXPECT_EQ(Parsable("next"), Engine::Prefs::GetString(BackupKey));
}

TEST_F(ConfigDownload, EveryDownloadGivesOneResultAndOtherIdsAreIgnored) {
    // The delay makes "a" finish after "b" although it starts first, so the results below arrive
    // in the opposite order to the calls.
    server.Serve("/a.json", Parsable("a"), 200, 200);
    server.Serve("/b.json", Parsable("b"));
    server.Serve("/asset.png", "png");
    auto* downloader = corvel::Corvel::DataDownloader();
    // Taken before any download starts, so that handlers the configuration downloads leave behind
    // would show in the final count.
    const size_t handlersBefore = downloader->OnDataDownloadCompleted.HandlerCount();

    ConfigurationDownloader::DownloadFromUrl(server.Url("/a.json"));
    ConfigurationDownloader::DownloadFromUrl(server.Url("/b.json"));
    bool assetDone = false;
    downloader->OnDataDownloadCompleted.Add(
        [&](const auto& data) { assetDone |= data.DataId == "promo"; });
    // The asset goes through the same downloader and event as the documents, so its completion
    // also reaches the configuration handlers, which must pass over an id that isn't theirs.
    downloader->Download("promo", server.Url("/asset.png"));
    Await(2);
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return assetDone; }));
    // A few more frames give a surplus result time to arrive before the results are counted.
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
    // The pattern matches any path, so a wrongly built address is still answered and shows up in
    // the comparison at the end.
    server.Server().Get(R"(/(.*))",
                        [&](const httplib::Request& request, httplib::Response& response) {
                            requested.push_back(request.path);
                            response.set_content(Parsable("served"), "application/json");
                        });
    // The host ends in a slash, and the expected path has just one slash in front of the key.
    corvel::CorvelSettings::SetCdnHost(server.Root() + "/");
    ConfigurationDownloader::Download("0123456789abcdef0123456789abcdef");
    EXPECT_EQ("served", Await().ConfigurationJson.app_id);
    EXPECT_EQ((std::vector<std::string>{"/0123456789abcdef0123456789abcdef/config.json"}),
              requested);
}

TEST_F(ConfigDownload, DefaultHostIsTheSampleContentFolderThroughFileAddresses) {
    const std::string key = corvel::CorvelSettings::AppKey();
    ASSERT_EQ(32u, key.size());
    // A position of 0 means that the template starts with this prefix, so no server takes part in
    // this test.
    EXPECT_EQ(0u, corvel::CorvelSettings::ConfigUrlTemplate().find("file:///"));
    ConfigurationDownloader::Download(key);
    const Result result = Await();
    EXPECT_TRUE(result.Success);
    // The sample document has its own key as application id, which shows that the file found
    // belongs to the requested key.
    EXPECT_EQ(key, result.ConfigurationJson.app_id);
}

}  // namespace
