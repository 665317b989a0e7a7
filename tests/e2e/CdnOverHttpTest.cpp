// The publisher SDK fetching its configuration and promotional files from a real web host: the
// content-delivery dev server on 127.0.0.1, given to the program with --cdn.
#include <gmock/gmock.h>

#include <regex>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr auto ServerWait = std::chrono::seconds(10);
constexpr auto ServerStop = std::chrono::seconds(5);
const std::string SdkLine = "info <color=white>corvel</color>: ";

class CdnOverHttp : public ProgramTest {};

TEST_F(CdnOverHttp, TheSdkDownloadsItsConfigurationFromTheGivenHost) {
    BackgroundProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(CdnServerProgram,
                             {"--root", (ShippedContent / "cdn").string(), "--port", "0"}, error))
        << error;
    // Port 0 lets the server pick a free one; it says which before it serves.
    const std::optional<std::string> banner = server.ReadLine(ServerWait);
    ASSERT_TRUE(banner) << "the server did not start";
    std::smatch match;
    ASSERT_TRUE(std::regex_search(*banner, match, std::regex(R"(http://127\.0\.0\.1:(\d+))")))
        << *banner;
    const std::string host = match[0];

    // Game time passes much faster than real time headless; a few seconds of it leave the
    // downloads, which take milliseconds on this machine, ample room.
    const ProcessResult run = RunGame({"--seconds", "6", "--cdn", host});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;

    const auto log = Lines(ReadText(DataDir() / "log.txt"));
    EXPECT_THAT(log, Contains(AllOf(StartsWith(SdkLine + "Downloading from: " + host + "/"),
                                    EndsWith("/config.json"))));
    EXPECT_THAT(log, Contains(SdkLine + "successfully initialized"));
    EXPECT_THAT(log, Not(Contains(HasSubstr("Downloading from: file://"))))
        << "the shipped file host was used instead";
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(DataDir() / "CorvelData.dat", ec), 0u)
        << "no promotional asset store";

    EXPECT_EQ(server.Stop(ServerStop), 0) << "the server did not end when asked";
    std::vector<std::string> requests;
    while (auto line = server.ReadLine(std::chrono::milliseconds(0))) {
        requests.push_back(*line);
    }
    EXPECT_THAT(requests, Contains(AllOf(StartsWith("200 GET /"), EndsWith("/config.json"))));
}

}  // namespace
}  // namespace E2e
