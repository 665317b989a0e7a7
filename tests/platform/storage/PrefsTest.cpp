#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Prefs.h"

using namespace Engine;

namespace {

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The process id keeps apart runs of the same test from other checkouts at once.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("prefs-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "prefs.json").string();
    }
    void TearDown() override { Prefs::UseMemory(); }
    std::filesystem::path dir;
    std::string file;
};

}  // namespace

TEST_F(PrefsFile, ValuesRoundTripThroughTheFileFlushedAtTheEndOfTheFrame) {
    Prefs::UseFile(file);
    Prefs::SetInt("CurrentLevelIndex", 7);
    Prefs::SetString("Localization_Language", "French");
    Prefs::SetBool("MuteMusic", true);
    EXPECT_FALSE(std::filesystem::exists(file));
    FrameLoop::RunFrame();
    EXPECT_FALSE(Prefs::Dirty());  // the frame's write, in the background, has landed
    EXPECT_TRUE(std::filesystem::exists(file));

    Prefs::UseFile(file);
    EXPECT_EQ(Prefs::GetInt("CurrentLevelIndex"), 7);
    EXPECT_EQ(Prefs::GetString("Localization_Language"), "French");
    EXPECT_TRUE(Prefs::GetBool("MuteMusic"));
    EXPECT_EQ(Prefs::GetInt("Localization_Language", -1), -1);  // another type reads the default
    EXPECT_TRUE(Prefs::HasKey("MuteMusic"));
    Prefs::DeleteKey("MuteMusic");
    Prefs::Save();
    Prefs::UseFile(file);
    EXPECT_FALSE(Prefs::HasKey("MuteMusic"));
}

TEST_F(PrefsFile, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    Prefs::UseFile(file);
    Prefs::SetInt("CurrentLevelIndex", 3);
    Prefs::Save();
    // What a crash between writing the temporary file and renaming it leaves behind.
    std::ofstream(file + ".tmp") << "{\"CurrentLevelIndex\": 9, \"trunc";
    Prefs::UseFile(file);
    EXPECT_EQ(Prefs::GetInt("CurrentLevelIndex"), 3);

    // A target that cannot be replaced keeps its bytes and reports the failure.
    std::string error;
    std::filesystem::create_directories(dir / "blocked");
    EXPECT_FALSE(AtomicFile::Write((dir / "blocked").string(), "x", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PrefsFile, AFailingWriteIsLoggedOncePerStreakAndRetriedAtGrowingIntervals) {
    // The folder is missing, so every write fails until it appears.
    const auto folder = dir / "not-yet";
    const std::string path = (folder / "prefs.json").string();
    Prefs::UseFile(path);
    LogCapture log;
    Prefs::SetInt("CurrentLevelIndex", 4);
    FrameLoop::RunFrame();
    const double firstFailure = Time::GameTimeDouble();
    // Failures at +0, +1 and +3 s; the next try is at +7 s, long after the folder is back.
    while (Time::GameTimeDouble() < firstFailure + 3.5) {
        FrameLoop::RunFrame();
    }
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return std::filesystem::exists(path); }, 60 * 20));
    EXPECT_NEAR(Time::GameTimeDouble() - firstFailure, 7.0, 1.5 / 60.0);
    EXPECT_FALSE(Prefs::Dirty());
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"Preferences not saved: cannot create " + path +
                                            ".tmp: No such file or directory",
                                        "Preferences saved after 3 failed attempts"}));

    // A new streak logs again, and an explicit save does not wait for the retry.
    std::filesystem::remove_all(folder);
    Prefs::SetInt("CurrentLevelIndex", 5);
    FrameLoop::RunFrame();
    EXPECT_TRUE(Prefs::Dirty());  // the frame's write has failed and waits for its retry
    EXPECT_EQ(log.Count("Preferences not saved: cannot create " + path +
                        ".tmp: No such file or directory"),
              2u);
    std::filesystem::create_directories(folder);
    Prefs::Save();
    EXPECT_FALSE(Prefs::Dirty());
}

TEST_F(PrefsFile, AtomicFilesWriteBareNamesAndNeverReadAFolderAsAnEmptyFile) {
    // A bare name lives in the working folder, which is the one synced after the rename.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::string error;
    const bool written = AtomicFile::Write("bare.json", "{}", error);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(written) << error;
    EXPECT_TRUE(std::filesystem::exists(dir / "bare.json"));

    std::string text = "untouched";
    EXPECT_FALSE(AtomicFile::Read(dir.string(), text));
    EXPECT_FALSE(AtomicFile::Read((dir / "missing.json").string(), text));
    EXPECT_TRUE(AtomicFile::Read((dir / "bare.json").string(), text));
    EXPECT_EQ(text, "{}");
}

TEST_F(PrefsFile, ACorruptFileIsSetAsideAndPlayStartsFresh) {
    std::ofstream(file) << "{not json";
    LogCapture log;
    Prefs::UseFile(file);
    EXPECT_FALSE(Prefs::HasKey("CurrentLevelIndex"));
    EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
    Prefs::SetInt("CurrentLevelIndex", 1);
    Prefs::Save();
    Prefs::UseFile(file);
    EXPECT_EQ(Prefs::GetInt("CurrentLevelIndex"), 1);
}

// The file is written as the JSON library writes it, long plain-ASCII strings included, which
// take a faster way.
TEST_F(PrefsFile, TheFileIsTheLibrarysOwnTextForEveryKindOfValue) {
    std::mt19937 random(20261224);
    nlohmann::json expected = nlohmann::json::object();
    Prefs::UseFile(file);
    for (int i = 0; i < 40; ++i) {
        std::string text(random() % 300, ' ');
        for (char& c : text) {
            c = static_cast<char>(random() % 0x80);  // control characters, quotes, backslashes
        }
        const std::string key = "key \"" + std::to_string(i) + "\"\n";
        Prefs::SetString(key, text);
        expected[key] = text;
    }
    Prefs::SetString("non-ascii", "caf\xc3\xa9 \xe2\x80\x99 \x7f");
    expected["non-ascii"] = "caf\xc3\xa9 \xe2\x80\x99 \x7f";
    Prefs::SetString("empty", "");
    expected["empty"] = "";
    Prefs::SetInt("CurrentLevelIndex", -12);
    expected["CurrentLevelIndex"] = -12;
    Prefs::SetBool("MuteMusic", false);
    expected["MuteMusic"] = false;
    Prefs::Save();

    std::string text;
    ASSERT_TRUE(AtomicFile::Read(file, text));
    EXPECT_EQ(expected.dump(1), text);
}

// What waits for a background save runs on the main loop once the file on disk holds every
// change made before the save was asked for, including saves asked for while another write is
// under way; with nothing left to write it runs at once.
TEST_F(PrefsFile, WhatWaitsForABackgroundSaveRunsOnceTheFileHoldsItsChanges) {
    Prefs::UseFile(file);
    const auto savedLevel = [&] {
        std::string text;
        return AtomicFile::Read(file, text) ? nlohmann::json::parse(text).value("Level", -1) : -1;
    };
    std::vector<std::pair<int, int>> ran;  // the level each waiter waited for, and what it found
    for (int level = 1; level <= 3; ++level) {
        Prefs::SetInt("Level", level);
        Prefs::SaveInBackground([&, level] { ran.emplace_back(level, savedLevel()); });
    }
    EXPECT_TRUE(ran.empty());   // none ran in the frame that asked
    Prefs::SetInt("Level", 4);  // a later change that no waiter waits for
    // The frame flush waits for a write only once it has taken a second of game time.
    EXPECT_TRUE(FrameLoop::RunUntil([&] { return ran.size() == 3; }, 600));
    EXPECT_FALSE(Prefs::Dirty());
    ASSERT_EQ(ran.size(), 3u);
    for (const auto& [level, found] : ran) {
        EXPECT_GE(found, level);
    }
    EXPECT_EQ(savedLevel(), 4);

    bool atOnce = false;
    Prefs::SaveInBackground([&] { atOnce = true; });
    EXPECT_TRUE(atOnce);

    // A failed write releases its waiters as a save in place goes on after a failure: the
    // failure is logged and the frame flush retries.
    LogCapture log;
    Prefs::UseFile((dir / "missing" / "prefs.json").string());
    Prefs::SetInt("Level", 5);
    bool afterFailure = false;
    Prefs::SaveInBackground([&] { afterFailure = true; });
    EXPECT_TRUE(Prefs::Dirty());
    EXPECT_TRUE(afterFailure);
    EXPECT_EQ(log.Entries().size(), 1u);
}
