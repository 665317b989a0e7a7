// The program against a content-delivery host that misbehaves, and with a damaged asset store
// on the device: the game always runs its time and exits cleanly, the SDK falls back to its
// backup configuration, and nothing that came from outside is taken for good.
#include <gmock/gmock.h>

#include <algorithm>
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

    // A launch of twenty seconds against `root` with frame statistics; its log, and its most
    // expensive frame in milliseconds.
    double WorstFrameOfLaunch(const std::string& root, std::vector<std::string>& log) {
        const auto stats = Work() / "stats.json";
        std::filesystem::remove(DataDir() / "log.txt");
        const ProcessResult run =
            RunGame({"--seconds", "20", "--cdn", root, "--stats", stats.string()});
        EXPECT_EQ(0, run.ExitCode) << run.Stderr;
        log = Log();
        const Json summary = ReadJson(stats);
        return summary.is_object() ? summary["maxMs"].get<double>() : 1e9;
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
        // A host that is silent for a few seconds and then answers is slow, not failed: its
        // silence is shorter than the stall window, and its document is taken.
        if (fault == "time-out") {
            const auto log = Launch(root);
            EXPECT_THAT(log, Not(Contains(SdkInfo + "Couldn't download config file, trying to "
                                                    "reach a backup")));
            EXPECT_THAT(log, Contains(SdkInfo + "successfully initialized"));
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

// A configuration on the host `root` of about `bytes` (its metadata padded out), listing one
// promotional picture of `fileBytes` at promo/banner.png, which the host serves as well.
void ServeDownloads(Testing::TestServer& server, const std::string& root, size_t bytes,
                    size_t fileBytes) {
    Json config = Json::parse(ShippedConfig());
    config["content"] = Json::array({{{"name", "banner"},
                                      {"type", "image"},
                                      {"file", "promo/banner.png"},
                                      {"validto", "0"},
                                      {"limit", "0"},
                                      {"url", "https://lugora.example.com"},
                                      {"metats", "1"},
                                      {"filets", "1"}}});
    // Entries of one size, so that the document grows by the same with each.
    const auto entry = [](size_t i) {
        return Json{{"key", "padding_" + std::to_string(100000 + i)},
                    {"value", std::string(40, 'v')}};
    };
    const size_t entryBytes = entry(0).dump().size() + 1;  // with its comma
    const size_t unpadded = config.dump().size();
    for (size_t i = 0; unpadded + (i + 1) * entryBytes <= bytes; ++i) {
        config["meta"].push_back(entry(i));
    }
    server.Serve(root + "/" + AppKey + "/config.json", config.dump());
    server.Serve(root + "/promo/banner.png", std::string(fileBytes, 'b'), 200, 0, "image/png");
}

// The largest configuration and file the SDK takes, and a body far too large, are read,
// parsed, stored and refused away from the frames. Unoptimized and sanitized builds make
// every frame slower, the first one most, so the bound is what the downloads add: no launch
// with them has a frame 50 ms dearer than the dearest frame of the same launches with a
// small configuration and file. An optimized build is held to 50 ms outright as well.
TEST_F(NetworkFaults, TheLargestDownloadsAndAnOversizedOneAddLessThan50MsToAnyFrame) {
    constexpr double BoundMs = 50.0;
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    constexpr bool optimized = true;
#else
    constexpr bool optimized = false;
#endif
    ServeDownloads(server, "/small", ShippedConfig().size(), 1000);
    const size_t largestConfig =
        ReadJson(ShippedContent / "settings.json")["corvel"]["maxConfigBytes"].get<size_t>();
    const size_t largestFile =
        ReadJson(ShippedContent / "settings.json")["corvel"]["maxAssetBytes"].get<size_t>();
    ServeDownloads(server, "/large", largestConfig - 64, largestFile);
    Testing::FaultyHost host(server, ShippedConfig());
    host.Url("oversized", ShippedConfig(), "/oversized/" + AppKey + "/config.json");

    // A frame is also long when the machine gives the program no time (tests run side by
    // side): that comes and goes from launch to launch, while what the downloads cost comes
    // back in every one. So each kind of launch counts with its best of a few rounds.
    constexpr double Unmeasured = 1e9;
    double plain = Unmeasured;      // a first and a second launch on small downloads
    double first = Unmeasured;      // a first launch on the largest: downloads and stores
    double second = Unmeasured;     // a second one: reads what was stored
    double oversized = Unmeasured;  // a far too large configuration, with the large backup
    const auto withinBound = [&](double worstMs) {
        return worstMs < plain + BoundMs && (!optimized || worstMs < BoundMs);
    };
    std::vector<std::string> log;
    for (int round = 0; round < 3; ++round) {
        std::filesystem::remove_all(DataDir());
        double plainRound = 0.0;
        for (int launch = 0; launch < 2; ++launch) {
            plainRound = std::max(plainRound, WorstFrameOfLaunch(server.Url("/small"), log));
            ASSERT_THAT(log, Contains(SdkInfo + "successfully initialized"));
        }
        plain = std::min(plain, plainRound);

        std::filesystem::remove_all(DataDir());
        first = std::min(first, WorstFrameOfLaunch(server.Url("/large"), log));
        ASSERT_THAT(log, Contains(SdkInfo + "successfully initialized"));
        ASSERT_THAT(log,
                    Contains(SdkInfo + "Downloaded " + std::to_string(largestFile) + " bytes"));
        second = std::min(second, WorstFrameOfLaunch(server.Url("/large"), log));
        ASSERT_THAT(log, Contains(SdkInfo + "successfully initialized"));
        ASSERT_THAT(log, Contains(SdkInfo + "Asset bytes count: " + std::to_string(largestFile)));
        // Refused as it shows, while the backup of the largest size and the store are read.
        oversized = std::min(oversized, WorstFrameOfLaunch(server.Url("/oversized"), log));
        ASSERT_THAT(log, Contains(SdkError +
                                  "error occurred while downloading: the response is larger "
                                  "than " +
                                  std::to_string(largestConfig) + " bytes"));
        ASSERT_THAT(log, Contains(SdkInfo + "successfully initialized"));
        if (withinBound(first) && withinBound(second) && withinBound(oversized)) {
            break;
        }
    }
    for (const auto& [launch, worstMs] : {std::pair{"first launch", first},
                                          {"second launch", second},
                                          {"oversized configuration", oversized}}) {
        EXPECT_TRUE(withinBound(worstMs))
            << launch << ": " << worstMs << " ms; the dearest frame of a plain launch: " << plain
            << " ms";
    }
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
