// The SDK against a content host that misbehaves in every way seen in the field: refused
// connections, error statuses, time-outs, bodies cut short of their declared length, bodies
// too large (plain or as a compression bomb), redirects into local files and a trickle of one
// byte a second. A configuration download that fails starts the SDK from the backup, which
// stays as it was; an asset download that fails leaves the asset out and start-up goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/Http.h"
#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "tests/platform/net/FaultyHost.h"
#include "tests/sdk/content/ContentFixture.h"

namespace {

using corvel::Corvel;
using corvel::CorvelSettings;
using Strings = std::vector<std::string>;

constexpr const char* BackupKey = "_corvel_config_backup";

class NetworkFaults : public Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        _savedTimeouts = Engine::Http::Timeouts();
        Engine::Http::SetTimeouts(
            {1000, Testing::FaultyHost::ShortStallMs, Testing::FaultyHost::ShortTotalMs});
    }
    void TearDown() override {
        Engine::Http::SetTimeouts(_savedTimeouts);
        ContentFixture::TearDown();
    }

    std::string Fault(const std::string& name, const std::string& body) {
        return _host.Url(name, body);
    }
    std::string BackupDocument() const { return Document("[]", "[]", "backup"); }

    const Strings& Faults = Testing::FaultyHost::Faults();

private:
    Testing::FaultyHost _host{server, Document("[]", "[]", "local file")};
    Engine::HttpTimeouts _savedTimeouts;
};

TEST_F(NetworkFaults, FailedConfigurationDownloadStartsFromTheBackupAndKeepsIt) {
    const std::string good = Document("[]", R"([{"key": "k", "value": "1"}])", "fresh");
    for (const std::string& fault : Faults) {
        SCOPED_TRACE(fault);
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
            Corvel::ResetState();
            Engine::Prefs::DeleteKey(BackupKey);
            if (withBackup) {
                Engine::Prefs::SetString(BackupKey, BackupDocument());
            }
            log.Clear();
            Corvel::Initialize(Fault(fault, good), true);
            ASSERT_EQ(std::optional<bool>(withBackup), AwaitStartUp());

            EXPECT_EQ(withBackup ? "backup" : "", Corvel::AppKey());
            EXPECT_FALSE(Corvel::HasMetadataKey("k"));
            EXPECT_TRUE(
                log.Contains(Prefixed("Couldn't download config file, trying to reach a backup")));
            EXPECT_EQ(withBackup,
                      !log.Contains(
                          Prefixed("couldn't download any config. default behaviour is enabled.")));
            EXPECT_EQ(withBackup, Engine::Prefs::HasKey(BackupKey));
            if (withBackup) {
                EXPECT_EQ(BackupDocument(), Engine::Prefs::GetString(BackupKey));
            }
            // No line carries more than a few kilobytes of what the server sent.
            for (const auto& line : log.Messages()) {
                EXPECT_LT(line.size(), 8192u);
            }
        }
    }
}

TEST_F(NetworkFaults, FailedAssetDownloadLeavesTheAssetOutAndStartUpGoesOn) {
    for (const std::string& fault : Faults) {
        if (fault == "refused") {
            continue;  // files come from the configuration's own host
        }
        SCOPED_TRACE(fault);
        std::filesystem::remove(StorePath());
        const std::string file = Fault(fault, "image bytes").substr(server.Root().size() + 1);
        server.Serve("/promo/ok.png", "fine");
        Launch(WithContent(
            Entries({Entry("broken", "image", file), Entry("ok", "image", "promo/ok.png")})));

        EXPECT_EQ((Strings{"initialized", "content", "crosspromo"}), events);
        EXPECT_EQ(1u, log.Count(Prefixed("Failed while downloading file")));
        std::string trail;
        for (const auto& line : log.Messages()) {
            trail += line.substr(0, 120) + "\n";
        }
        EXPECT_EQ((Strings{"ok"}),
                  Ids(Stored().value_or(std::vector<corvel::Content::ContentAsset>{})))
            << trail;
    }
}

// The configuration and the files have limits of their own, both settings.
TEST_F(NetworkFaults, DownloadsStopAtTheirSettingsLimits) {
    // Megabytes take their time on a busy machine: only the size limits may stop these.
    Engine::Http::SetTimeouts(Engine::HttpTimeouts{});
    EXPECT_EQ(size_t{1} << 20, CorvelSettings::MaxConfigBytes());
    EXPECT_EQ(size_t{16} << 20, CorvelSettings::MaxAssetBytes());
    EXPECT_EQ(60, CorvelSettings::MaxConfigSeconds());
    EXPECT_EQ(1200, CorvelSettings::MaxAssetSeconds());

    // A configuration just under its limit is taken; an asset of 2 MiB, above it, is too.
    const std::string meta = R"([{"key": "k", "value": "1"}])";
    const std::string document = Document("[]", meta, "large");
    server.Serve("/large.json",
                 document + std::string(CorvelSettings::MaxConfigBytes() - document.size(), ' '));
    Corvel::Initialize(server.Url("/large.json"), true);
    ASSERT_EQ(std::optional<bool>(true), AwaitStartUp());
    EXPECT_EQ("large", Corvel::AppKey());

    Corvel::ResetState();
    Engine::Prefs::DeleteKey(BackupKey);
    server.Serve("/larger.json", document + std::string(CorvelSettings::MaxConfigBytes(), ' '));
    Corvel::Initialize(server.Url("/larger.json"), true);
    ASSERT_EQ(std::optional<bool>(false), AwaitStartUp());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             Prefixed("error occurred while downloading: the response is larger "
                                      "than 1048576 bytes")));

    server.Serve("/promo/big.png", std::string(size_t{2} << 20, 'p'));
    server.Serve("/promo/huge.png", std::string((size_t{16} << 20) + 1, 'p'));
    Launch(WithContent(Entries(
        {Entry("big", "image", "promo/big.png"), Entry("huge", "image", "promo/huge.png")})));
    EXPECT_EQ((Strings{"big"}),
              Ids(Stored().value_or(std::vector<corvel::Content::ContentAsset>{})));
    EXPECT_TRUE(
        log.Contains(Prefixed("error occurred while downloading: the response is larger "
                              "than 16777216 bytes")));
}

}  // namespace
