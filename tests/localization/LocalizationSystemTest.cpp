/*
 * Checks how the localization system picks its language, steps through the languages and looks up
 * texts. Most tests write a few small tables into a temporary content folder with UseTables,
 * override the device language, call Initialize and then ask the system for its current language
 * or a text. That order is needed because Initialize is where the tables, the saved preference and
 * the device language are read. The system is static, so what one test sets has to be undone
 * before the next. The last test runs on the content that ships with the game and compares all its
 * tables with the English one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "localization/LocalizationSystem.h"
#include "tests/support/EngineFixture.h"

using namespace Localization;
using Engine::SystemLanguage;

namespace {

class Languages : public Testing::EngineFixture {
protected:
    void TearDown() override {
        Engine::Device::ClearLanguageOverride();
        // Handlers added by a test capture its local variables by reference, so they must be gone
        // before another test can raise the event.
        LocalizationSystem::OnLanguageChanged.Reset();
        EngineFixture::TearDown();
    }
    // A content folder holding one table per (file name, language, elements).
    void UseTables(
        std::initializer_list<std::tuple<const char*, const char*, Engine::Json>> tables) {
        // The folder carries the test's name, so tests do not see each other's tables; removing it
        // first also clears what an earlier run left there.
        auto root =
            std::filesystem::path(::testing::TempDir()) /
            ("loc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Localization");
        for (const auto& [file, language, elements] : tables) {
            Engine::Json record = {
                {"type", "LocalizationData"}, {"Language", language}, {"Elements", elements}};
            // The stream is a temporary that closes at the end of the statement, so the whole file
            // is on disk before anything reads it.
            std::ofstream(root / "Localization" / file) << record.dump();
        }
        Engine::Content::SetRoot(root);
    }
    static Engine::Json Entry(const char* key, const char* value) {
        return {{"Key", key}, {"Value", value}};
    }
};

}  // namespace

TEST_F(Languages, StartingLanguageComesFromTheSavedChoiceThenTheDeviceThenEnglish) {
    struct Case {
        const char* name;
        int saved;  // -1: no preference
        SystemLanguage device;
        SystemLanguage expected;
    };
    // The saved numbers are SystemLanguage values: 14 is French, which has a table here, while 30
    // is a language that has none.
    const Case cases[] = {
        {"device without a table falls back to English", -1, SystemLanguage::German,
         SystemLanguage::English},
        {"device with a table", -1, SystemLanguage::French, SystemLanguage::French},
        {"saved choice wins over the device", 14, SystemLanguage::English, SystemLanguage::French},
        {"saved language without a table uses the device", 30, SystemLanguage::French,
         SystemLanguage::French},
        {"saved and device without tables give English", 30, SystemLanguage::German,
         SystemLanguage::English},
    };
    UseTables({{"a_en.json", "English", Engine::Json::array({Entry("lvl", "Level")})},
               {"b_fr.json", "French", Engine::Json::array({Entry("lvl", "Niveau")})}});
    for (const auto& c : cases) {
        // Every case starts from empty preferences; otherwise the language stored by the case
        // before would count as a saved choice and win over the device.
        Engine::Prefs::UseMemory();
        if (c.saved >= 0) {
            Engine::Prefs::SetInt("Localization_Language", c.saved);
        }
        Engine::Device::SetLanguageOverride(c.device);
        LocalizationSystem::Initialize();
        ASSERT_NE(LocalizationSystem::Current(), nullptr) << c.name;
        EXPECT_EQ(LocalizationSystem::Current()->Language, c.expected) << c.name;
        // The language settled on is written back even if it was not the saved one: with 30 saved
        // and a French device, the preference becomes 14.
        EXPECT_EQ(Engine::Prefs::GetInt("Localization_Language"), static_cast<int>(c.expected))
            << c.name;
    }
}

// Starts on German, the last of the three, so one step forward has to wrap to English and one step
// back has to wrap to German again.
TEST_F(Languages, NextAndPreviousWrapAroundAndRaiseTheChange) {
    UseTables({{"a.json", "English", Engine::Json::array()},
               {"b.json", "French", Engine::Json::array()},
               {"c.json", "German", Engine::Json::array()}});
    Engine::Device::SetLanguageOverride(SystemLanguage::German);
    LocalizationSystem::Initialize();
    int changes = 0;
    // Subscribed after Initialize, so the count of two comes from the two steps alone.
    LocalizationSystem::OnLanguageChanged += [&] { ++changes; };
    LocalizationSystem::Next();
    EXPECT_EQ(LocalizationSystem::Current()->Language, SystemLanguage::English);
    LocalizationSystem::Previous();
    EXPECT_EQ(LocalizationSystem::Current()->Language, SystemLanguage::German);
    EXPECT_EQ(changes, 2);
}

// One key for each stage: "lvl" is in French, "only_en" only in English, and "nowhere" in neither,
// so it comes back as its own text.
TEST_F(Languages, MissingKeysFallBackToEnglishThenToTheKeyItself) {
    UseTables({{"en.json", "English",
                Engine::Json::array({Entry("lvl", "Level"), Entry("only_en", "Only")})},
               {"fr.json", "French", Engine::Json::array({Entry("lvl", "Niveau")})}});
    Engine::Device::SetLanguageOverride(SystemLanguage::French);
    LocalizationSystem::Initialize();
    EXPECT_EQ(LocalizationSystem::GetTextValue("lvl"), "Niveau");
    EXPECT_EQ(LocalizationSystem::GetTextValue("only_en"), "Only");
    EXPECT_EQ(LocalizationSystem::GetTextValue("nowhere"), "nowhere");
}

TEST_F(Languages, NoTablesLeavesNoLanguageAndTextsShowTheirKeys) {
    UseTables({});
    // Has to exist before Initialize, whose error message it is meant to catch.
    Engine::LogCapture log;
    LocalizationSystem::Initialize();
    EXPECT_EQ(LocalizationSystem::Current(), nullptr);
    EXPECT_EQ(LocalizationSystem::GetTextValue("lvl"), "lvl");
    LocalizationSystem::Next();  // nothing to step through
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "No localization tables in the content folder \"Localization\""));
}

TEST_F(Languages, AFileWhoseTypeIsNotANameIsSkippedAsAnotherRecord) {
    UseTables({{"en.json", "English", Engine::Json::array({Entry("lvl", "Level")})}});
    // Written after UseTables, which empties the folder and sets the content root that Resolve
    // builds on.
    std::ofstream(Engine::Content::Resolve("Localization/odd.json")) << R"({"type": 5})";
    LocalizationSystem::Initialize();
    ASSERT_NE(LocalizationSystem::Current(), nullptr);
    EXPECT_EQ(LocalizationSystem::GetTextValue("lvl"), "Level");
    std::string error;
    // Scanning the folder passes over the file, but loading it by name as a table must fail and
    // say why.
    EXPECT_EQ(Engine::Records::Load<LocalizationData>("Localization/odd.json", error), nullptr);
    EXPECT_EQ(error, "Localization/odd.json: type: expected \"LocalizationData\"");
}

TEST_F(Languages, EveryShippedTableLoadsAndHasTheEnglishKeys) {
    Engine::LogCapture log;
    LocalizationSystem::Initialize();
    // The streamed message is evaluated only if the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Messages().front();
    const auto& tables = LocalizationSystem::Tables();
    ASSERT_GE(tables.size(), 8u);
    const LocalizationData* english = nullptr;
    for (const auto* t : tables) {
        if (t->Language == SystemLanguage::English) {
            english = t;
        }
    }
    ASSERT_NE(english, nullptr);
    // Sets make the comparison independent of the order in the files, and a key listed twice
    // counts once.
    std::set<std::string> keys;
    for (const auto& e : english->Elements) {
        keys.insert(e.Key);
    }
    for (const auto* t : tables) {
        std::set<std::string> own;
        for (const auto& e : t->Elements) {
            EXPECT_FALSE(e.Value.empty()) << e.Key;
            own.insert(e.Key);
        }
        // Equality works both ways: a key missing from a translation fails, and so does one that
        // English does not have.
        EXPECT_EQ(own, keys) << Engine::FieldTraits<SystemLanguage>::NameOf(t->Language);
        EXPECT_TRUE(Engine::Content::Exists(t->FlagSprite)) << t->FlagSprite;
    }
}
