/*
 * Checks the small helpers under the SDK with tables of inputs and expected results: log switching
 * and excerpts, Unix time, random list items and the parsing of numbers and flags. Only the logger
 * switch test needs the SDK fixture, with its captured log and loaded settings; the others call
 * static functions directly. The parsing tests also hold the helpers to leaving the caller's value
 * alone on failure, and the list test to leaving the shared random generator alone on an empty
 * list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ListExtensions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "sdk/utils/Invariant.h"
#include "sdk/utils/Logger.h"
#include "sdk/utils/TimeUtils.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using namespace corvel::Utils;
using Engine::ListExtensions;

class SdkUtils : public Testing::SdkFixture {};

// Five lines are written and three arrive. Turning information off must not affect errors, which
// is why an error is logged between the two switches.
TEST_F(SdkUtils, LoggerPrefixesLinesAndSwitchesEachLevelOnItsOwn) {
    Logger::Info("hello");
    Logger::Error("oops");
    Logger::EnableInfos = false;
    Logger::Info("hidden");
    Logger::Error("still shown");
    Logger::EnableErrors = false;
    Logger::Error("hidden too");
    ASSERT_EQ(3u, log.Entries().size());
    EXPECT_EQ("<color=white>corvel</color>: hello", log.Entries()[0].Message);
    EXPECT_EQ(Engine::LogLevel::Info, log.Entries()[0].Level);
    EXPECT_EQ("<color=white>corvel</color>: oops", log.Entries()[1].Message);
    EXPECT_EQ(Engine::LogLevel::Error, log.Entries()[1].Level);
    EXPECT_EQ("<color=white>corvel</color>: still shown", log.Entries()[2].Message);
}

TEST(TimeUtils, UnixSecondsDropTheFractionAndStopAtThe32BitEnd) {
    using namespace std::chrono;
    const system_clock::time_point epoch{};
    EXPECT_EQ(0, TimeUtils::ToUnixSeconds(epoch + milliseconds(900)));
    // The fraction is dropped towards zero and not downwards: 0.9 s before the epoch gives 0,
    // where rounding down would give -1.
    EXPECT_EQ(0, TimeUtils::ToUnixSeconds(epoch - milliseconds(900)));
    EXPECT_EQ(1700000000,
              TimeUtils::ToUnixSeconds(epoch + seconds(1700000000) + milliseconds(999)));
    // 2^33 seconds is 8589934592, beyond the 32-bit maximum of 2147483647, so the result stops at
    // that maximum instead of wrapping.
    EXPECT_EQ(INT32_MAX, TimeUtils::ToUnixSeconds(epoch + seconds(std::int64_t{1} << 33)));
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // The two clock readings happen at different moments and may straddle a second, hence the
    // tolerance of 2 s.
    EXPECT_NEAR(static_cast<double>(now), TimeUtils::NowSeconds(), 2.0);
}

TEST(ListExtensions, RandomItemIsUniformAndLeavesTheGeneratorAloneWhenEmpty) {
    // A fixed seed makes the draws repeatable, so the distribution check below cannot fail by
    // chance from run to run.
    Engine::Random::InitState(7);
    const auto before = Engine::Random::GetState();
    // An empty list gives the element type's empty value: 0, a null pointer or an empty string.
    EXPECT_EQ(0, ListExtensions::RandomItem(std::vector<int>{}));
    EXPECT_EQ(nullptr, ListExtensions::RandomItem(std::vector<const char*>{}));
    EXPECT_EQ("", ListExtensions::RandomItem(std::vector<std::string>{}));
    const auto after = Engine::Random::GetState();
    // Equal state words before and after show that no number was drawn, so an empty list does not
    // shift later random results.
    EXPECT_EQ(before.s0, after.s0);
    EXPECT_EQ(before.s3, after.s3);

    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(42, ListExtensions::RandomItem(std::vector<int>{42}));
    }
    std::vector<int> counts(4, 0);
    // Each of the four values is expected 5000 times. The standard deviation of a share is about
    // 0.003, so the 0.015 allowed below is roughly five deviations.
    for (int i = 0; i < 20000; ++i) {
        ++counts[ListExtensions::RandomItem(std::vector<int>{0, 1, 2, 3})];
    }
    for (int count : counts) {
        EXPECT_NEAR(0.25, count / 20000.0, 0.015);
    }
}

TEST(Invariant, IntegersAreSignedDigitsWithOptionalSurroundingWhiteSpace) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // The limits are exact: 2147483647 is accepted and one more is refused, not clamped. White
    // space may surround the number but not split it, and a lone sign, two signs, a fraction,
    // hexadecimal or an exponent fails.
    for (const Case& c :
         {Case{"7", true, 7}, Case{"7 ", true, 7}, Case{" \t-12\n", true, -12}, Case{"+4", true, 4},
          Case{"2147483647", true, INT32_MAX}, Case{"2147483648", false, 0}, Case{"7.5", false, 0},
          Case{"", false, 0}, Case{" ", false, 0}, Case{"-", false, 0}, Case{"1 2", false, 0},
          Case{"0x10", false, 0}, Case{"1e3", false, 0}, Case{"+-1", false, 0}}) {
        // A starting value that no case expects makes a write on failure visible: a refused text
        // must leave -99 in place.
        std::int32_t value = -99;
        std::string error;
        EXPECT_EQ(c.ok, Invariant::TryParse(c.text, value, error)) << '"' << c.text << '"';
        EXPECT_EQ(c.ok ? c.value : -99, value) << '"' << c.text << '"';
        EXPECT_EQ(c.ok, error.empty()) << '"' << c.text << '"';
    }
}

TEST(Invariant, NumbersUseAPointAndMustBeFinite) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A comma is no decimal sign, whatever the locale. "1e999" is well formed but too large for a
    // double, so it is refused along with the spelled-out infinity and nan.
    for (const Case& c :
         {Case{"0.25", true, 0.25}, Case{" 10 ", true, 10.0}, Case{"-1.5e2", true, -150.0},
          Case{"+.5", true, 0.5}, Case{"0,25", false, 0}, Case{"nan", false, 0},
          Case{"inf", false, 0}, Case{"1e999", false, 0}, Case{"0x1p3", false, 0},
          Case{"", false, 0}, Case{"1.2.3", false, 0}}) {
        double value = -99;
        std::string error;
        EXPECT_EQ(c.ok, Invariant::TryParse(c.text, value, error)) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(c.ok ? c.value : -99, value) << '"' << c.text << '"';
    }
    bool flag = false;
    std::string error;
    // Flags allow outer white space and a capital letter, but a number does not count as a flag.
    EXPECT_TRUE(Invariant::TryParse(" True ", flag, error));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(Invariant::TryParse("1", flag, error));
}

// A document in the log is cut to its first 4 KB, never inside a character.
TEST(LoggerExcerpt, LongTextKeepsItsFirstFourKilobytesAndSaysHowMuchWasLeftOut) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    struct Case {
        const char* Name;
        std::string Text;
        std::string Expected;
    };
    // In the case across the cut, the three-byte character would end at byte 4098, so it is left
    // out whole: 4095 bytes stay and 3 + 2 = 5 are reported. For fifty megabytes, 52428800 - 4096
    // = 52424704.
    const std::vector<Case> cases = {
        {"short", "{\"a\": 1}", "{\"a\": 1}"},
        {"exactly the limit", std::string(4096, 'x'), std::string(4096, 'x')},
        {"one byte over", std::string(4097, 'x'), std::string(4096, 'x') + "\n... (1 more bytes)"},
        {"a character across the cut", std::string(4095, 'x') + euro + "yz",
         std::string(4095, 'x') + "\n... (5 more bytes)"},
        {"fifty megabytes", std::string(50 * 1024 * 1024, 'x'),
         std::string(4096, 'x') + "\n... (52424704 more bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Expected, Logger::Excerpt(c.Text));
    }
}

}  // namespace
