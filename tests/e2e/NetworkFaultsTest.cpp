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
    // One launch of twenty seconds of game time (a second or two headless) against the host `root`;
    // the log it left.
    std::vector<std::string> Launch(const std::string& root) {
        std::filesystem::remove(DataDir() / "log.txt");
        const ProcessResult run = RunGame({"--seconds", "20", "--cdn", root});
        EXPECT_EQ(0, run.ExitCode) << run.Stderr;
        EXPECT_FALSE(run.TimedOut);
        return Log();
    }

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
        const auto log = Launch(fault == "refused" ? url.substr(0, url.find("/" + AppKey)) : root);
        // The silent and the trickling host are still sending when the game's time is up;
        // the others have failed by then, and the backup has taken over.
        if (fault == "time-out" || fault == "trickle") {
            continue;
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
