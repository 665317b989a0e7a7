// The SDK against a content host that misbehaves in every way seen in the field: refused
// connections, error statuses, time-outs, bodies cut short of their declared length, bodies
// too large (plain or as a compression bomb), redirects into local files and a trickle of one
// byte a second. A configuration download that fails starts the SDK from the backup, which
// stays as it was; an asset download that fails leaves the asset out and start-up goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Http.h"
#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "tests/platform/net/Gzip.h"
#include "tests/sdk/content/ContentFixture.h"

namespace {

using corvel::Corvel;
using corvel::CorvelSettings;
using Strings = std::vector<std::string>;

constexpr const char* BackupKey = "_corvel_config_backup";

// Every fault, by the name of the path that shows it.
const Strings Faults = {"refused",   "not-found", "server-error",  "time-out", "lying-length",
                        "oversized", "gzip-bomb", "file-redirect", "trickle"};

class NetworkFaults : public Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        _savedTimeouts = Engine::Http::Timeouts();
        // Short limits keep the test short: the silent server runs into the stall limit, and
        // the trickle, which never stalls that long, into the total time of a transfer.
        Engine::Http::SetTimeouts({1000, 2000, 2500});
        _localFile = std::filesystem::temp_directory_path() /
                     ("lugora-fault-" + std::to_string(::getpid()) + ".json");
        std::ofstream(_localFile) << Document("[]", "[]", "local file");
        _closed.Stop();
    }
    void TearDown() override {
        Engine::Http::SetTimeouts(_savedTimeouts);
        std::filesystem::remove(_localFile);
        ContentFixture::TearDown();
    }

    // The address of the fault `name`, served with `body` as what the server means to send.
    std::string Fault(const std::string& name, const std::string& body) {
        const std::string path = "/fault/" + name;
        httplib::Server& raw = server.Server();
        if (name == "refused") {
            return _closed.Url(path);
        } else if (name == "not-found") {
            server.Serve(path, body, 404);
        } else if (name == "server-error") {
            server.Serve(path, body, 500);
        } else if (name == "time-out") {
            server.Serve(path, body, 200, 5000);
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
            server.Serve(path, Oversized(body));
        } else if (name == "gzip-bomb") {
            const std::string bomb = Testing::Gzip(Oversized(body));
            raw.Get(path, [bomb](const httplib::Request&, httplib::Response& response) {
                response.set_header("Content-Encoding", "gzip");
                response.set_content(bomb, "application/json");
            });
        } else if (name == "file-redirect") {
            const std::string target = Engine::Http::FileUrl(_localFile);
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
        return server.Url(path);
    }

    // `body` padded with white space to 50 MB: still the same document, and far too large.
    static std::string Oversized(const std::string& body) {
        return body + std::string(50u << 20, ' ');
    }

    std::string BackupDocument() const { return Document("[]", "[]", "backup"); }

private:
    Testing::TestServer _closed;
    Engine::HttpTimeouts _savedTimeouts;
    std::filesystem::path _localFile;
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
        Launch(WithContent("[" + Entry("broken", "image", file) + ", " +
                           Entry("ok", "image", "promo/ok.png") + "]"));

        EXPECT_EQ((Strings{"initialized", "content", "crosspromo"}), events);
        EXPECT_EQ(1u, log.Count(Prefixed("Failed while downloading file")));
        EXPECT_EQ((Strings{"ok"}),
                  Ids(Stored().value_or(std::vector<corvel::Content::ContentAsset>{})));
    }
}

// The configuration and the files have limits of their own, both settings.
TEST_F(NetworkFaults, DownloadsStopAtTheirSettingsLimits) {
    EXPECT_EQ(size_t{1} << 20, CorvelSettings::MaxConfigBytes());
    EXPECT_EQ(size_t{16} << 20, CorvelSettings::MaxAssetBytes());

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
    Launch(WithContent("[" + Entry("big", "image", "promo/big.png") + ", " +
                       Entry("huge", "image", "promo/huge.png") + "]"));
    EXPECT_EQ((Strings{"big"}),
              Ids(Stored().value_or(std::vector<corvel::Content::ContentAsset>{})));
    EXPECT_TRUE(
        log.Contains(Prefixed("error occurred while downloading: the response is larger "
                              "than 16777216 bytes")));
}

}  // namespace
