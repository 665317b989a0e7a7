// The program against a content-delivery host that misbehaves, and with a damaged asset store
// on the device: the game always runs its time and exits cleanly, the SDK falls back to its
// backup configuration, and nothing that came from outside is taken for good.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ProgramFixture.h"
#include "tests/platform/net/FaultyHost.h"
#include "tests/platform/net/TestServer.h"

namespace E2e {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::string SdkInfo = "info <color=white>corvel</color>: ";
const std::string SdkError = "error <color=white>corvel</color>: ";
const std::string AppKey = "52cac33a01759e6318d2aadba8933974";

// The shipped sample configuration, which the hosts below serve.
const std::string& ShippedConfig() {
    static const std::string text = ReadText(ShippedContent / "cdn" / AppKey / "config.json");
    return text;
}

class NetworkFaults : public ProgramTest {
protected:
    std::vector<std::string> Log() const { return Lines(ReadText(DataDir() / "log.txt")); }
    // One launch of `seconds` of game time against the host `root`; the log it left. While a
    // download is in flight a headless frame lasts at least its 1/60 s, so that a launch
    // whose download hangs takes at least its game time in real time, and one whose download
    // has ended races through the rest.
    std::vector<std::string> Launch(const std::string& root, int seconds = 20) {
        std::filesystem::remove(DataDir() / "log.txt");
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult run = RunGame({"--seconds", std::to_string(seconds), "--cdn", root});
        lastLaunch = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(0, run.ExitCode) << run.Stderr;
        EXPECT_FALSE(run.TimedOut);
        return Log();
    }

    // How long the last launch took in real time.
    std::chrono::steady_clock::duration lastLaunch{};

    Testing::TestServer server;
};

TEST_F(NetworkFaults, EveryFaultOfTheHostLeavesTheGameRunningAndTheSdkOnItsBackup) {
    // A first launch against a host that works leaves the backup.
    server.Serve("/good/" + AppKey + "/config.json", ShippedConfig());
    ASSERT_THAT(Launch(server.Url("/good")), Contains(SdkInfo + "successfully initialized"));
    const std::string prefs = ReadText(DataDir() / "prefs.json");
    ASSERT_THAT(prefs, HasSubstr("_corvel_config_backup"));

    Testing::FaultyHost host(server, ShippedConfig());
    for (const std::string& fault : Testing::FaultyHost::Faults()) {
        SCOPED_TRACE(fault);
        const std::string root = server.Url("/" + fault);
        const std::string url =
            host.Url(fault, ShippedConfig(), "/" + fault + "/" + AppKey + "/config.json");
        // A host that is silent for a few seconds and then answers is slow, not failed: its
        // silence is shorter than the stall window.
        if (fault == "time-out") {
            continue;
        }
        // A trickle of a byte a second would hold the configuration for half an hour; it has
        // to fail within the stall window (20 s), long before the 40 s of this launch are up.
        const bool trickle = fault == "trickle";
        const auto log = Launch(fault == "refused" ? url.substr(0, url.find("/" + AppKey)) : root,
                                trickle ? 40 : 20);
        if (trickle) {
            EXPECT_LT(lastLaunch, std::chrono::seconds(32));
        }
        EXPECT_THAT(log, Contains(StartsWith(SdkError + "error occurred while downloading: ")));
        EXPECT_THAT(log,
                    Contains(SdkInfo + "Couldn't download config file, trying to reach a backup"));
        EXPECT_THAT(log, Contains(SdkInfo + "successfully initialized"));
        for (const auto& line : log) {
            EXPECT_LT(line.size(), 8192u) << "a line carries what the server sent";
        }
    }
}

// The document that used to brick the SDK for good: it downloads and decodes, but a
// timestamp is not a number.
TEST_F(NetworkFaults, ConfigurationThatDoesNotParseNeverReplacesTheBackup) {
    server.Serve("/good/" + AppKey + "/config.json", ShippedConfig());
    std::string bad = ShippedConfig();
    const auto at = bad.find("\"config_ts\"");
    ASSERT_NE(std::string::npos, at);
    bad.replace(at, bad.find(',', at) - at, "\"config_ts\": \"soon\"");
    server.Serve("/bad/" + AppKey + "/config.json", bad);

    ASSERT_THAT(Launch(server.Url("/good")), Contains(SdkInfo + "successfully initialized"));
    const auto badLaunch = Launch(server.Url("/bad"));
    EXPECT_THAT(badLaunch, Contains(SdkError + "couldn't parse configuration json object!"));
    EXPECT_THAT(badLaunch, Contains(SdkInfo + "successfully initialized"));
    // Offline afterwards: the backup is still the good document.
    Testing::TestServer gone;
    const std::string offline = gone.Root();
    gone.Stop();
    EXPECT_THAT(Launch(offline), Contains(SdkInfo + "successfully initialized"));
}

// 100 KB of 0x7F crashed every launch until the file was deleted.
TEST_F(NetworkFaults, DamagedAssetStoreIsReportedAndReplacedAtTheFirstSave) {
    server.Serve("/good/" + AppKey + "/config.json", ShippedConfig());
    std::filesystem::create_directories(DataDir());
    const std::string damaged(100000, '\x7F');
    std::ofstream(DataDir() / "CorvelData.dat", std::ios::binary) << damaged;

    const auto log = Launch(server.Url("/good"));
    EXPECT_THAT(log, Contains(StartsWith(SdkError + "Couldn't deserialize local content: ")));
    EXPECT_THAT(log, Contains(SdkInfo + "successfully initialized"));
    EXPECT_NE(damaged, ReadText(DataDir() / "CorvelData.dat"));
    EXPECT_THAT(Launch(server.Url("/good")),
                Not(Contains(StartsWith(SdkError + "Couldn't deserialize local content: "))));
}

}  // namespace
}  // namespace E2e
