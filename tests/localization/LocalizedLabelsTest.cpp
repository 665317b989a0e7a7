/*
 * Checks how text labels follow the chosen language, using real label components on objects loaded
 * from JSON. The fixture writes two language tables into a folder of its own, makes that folder
 * the content root, fixes the device language to English and only then initializes the
 * localization system. A test then builds a label, switches the language through
 * LocalizationSystem and reads the Text component on the same object, which holds the visible
 * result. The language and its event are static state, so teardown clears the override and the
 * listeners.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "localization/LocalizationSystem.h"
#include "localization/LocalizedFontUIText.h"
#include "localization/LocalizedUIText.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Text.h"
#include "tests/support/EngineFixture.h"

using namespace Localization;
using Engine::SystemLanguage;

namespace {

// English and Russian tables with their own fonts; "play" exists in both, "only_en" only in
// English.
class Labels : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A folder per test: ctest runs the tests of this file in parallel processes.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto root = std::filesystem::path(::testing::TempDir()) /
                    (std::string("lugora-labels-") + info->name());
        // A folder left by an earlier run would still hold its old tables and font link, so it is
        // cleared first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Localization");
        std::error_code ec;
        // With an error_code the call reports a failure through ec instead of throwing, so SetUp
        // carries on without the link.
        std::filesystem::create_directory_symlink(LUGORA_SOURCE_DIR "/content/Fonts",
                                                  root / "Fonts", ec);
        auto table = [&](const char* file, const char* language, const char* font,
                         Engine::Json elements) {
            Engine::Json record = {{"type", "LocalizationData"},
                                   {"Language", language},
                                   {"LocalizedFont", font},
                                   {"Elements", elements}};
            std::ofstream(root / "Localization" / file) << record.dump();
        };
        table("en.json", "English", "Fonts/Nunito-ExtraBold.ttf",
              {{{"Key", "play"}, {"Value", "Play"}},
               {{"Key", "only_en"}, {"Value", "Only in English"}}});
        table("ru.json", "Russian", "Fonts/NotoSans-Bold.ttf",
              {{{"Key", "play"}, {"Value", "Играть"}}});
        // The root and the language override are set before Initialize, so that it starts from
        // these tables and in English on any machine.
        Engine::Content::SetRoot(root);
        Engine::Device::SetLanguageOverride(SystemLanguage::English);
        LocalizationSystem::Initialize();
    }
    void TearDown() override {
        Engine::Device::ClearLanguageOverride();
        // The event is static: a listener left on it could be called in a later test, after its
        // label is gone.
        LocalizationSystem::OnLanguageChanged.Reset();
        EngineFixture::TearDown();
    }

    // A label object as screens author it: a text set by code, and the label component.
    template <typename Label>
    static Label* MakeLabel(Engine::Json label) {
        Engine::Json object = {
            {"name", "Label"},
            {"components",
             Engine::Json::array({{{"type", "Text"}, {"Text", "set by code"}}, label})}};
        std::string error;
        // The ASSERT macros of gtest can only be used in a function returning void, so a failed
        // load is reported with EXPECT here.
        EXPECT_TRUE(Engine::SceneLoader::LoadSceneJson({{"objects", {object}}}, "test.json", error))
            << error;
        return Engine::Scene::Active().Roots().back()->GetComponent<Label>();
    }
    static LocalizedUIText* KeyLabel(const char* key) {
        return MakeLabel<LocalizedUIText>({{"type", "LocalizedUIText"}, {"_key", key}});
    }
    static Engine::Text* TextOf(Engine::Component* label) {
        return label->GetGameObject()->GetComponent<Engine::Text>();
    }
    static void SetLanguage(SystemLanguage language) { LocalizationSystem::SetLanguage(language); }
};

}  // namespace

TEST_F(Labels, ALabelFollowsTheLanguageWhileEnabledAndCatchesUpWhenEnabledAgain) {
    auto* label = KeyLabel("play");
    Engine::Text* text = TextOf(label);
    EXPECT_EQ(text->GetText(), "Play");
    EXPECT_EQ(text->Font.Path(), "Fonts/Nunito-ExtraBold.ttf");

    SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(text->GetText(), "Играть");
    EXPECT_EQ(text->Font.Path(), "Fonts/NotoSans-Bold.ttf");

    // While its object is inactive the label misses the switch to English and keeps the Russian
    // text; enabling it again must refresh it without a further language change.
    label->GetGameObject()->SetActive(false);
    SetLanguage(SystemLanguage::English);
    EXPECT_EQ(text->GetText(), "Играть");
    label->GetGameObject()->SetActive(true);
    EXPECT_EQ(text->GetText(), "Play");
}

TEST_F(Labels, AKeyOnlyInEnglishShowsTheEnglishTextInAnotherLanguage) {
    // The language changes before the label exists, so this covers the label's first fill. The
    // value falls back to English, while the font stays that of the current language.
    SetLanguage(SystemLanguage::Russian);
    auto* label = KeyLabel("only_en");
    EXPECT_EQ(TextOf(label)->GetText(), "Only in English");
    EXPECT_EQ(TextOf(label)->Font.Path(), "Fonts/NotoSans-Bold.ttf");
}

TEST_F(Labels, AFontLabelKeepsItsTextAndChangesOnlyItsFont) {
    auto* label = MakeLabel<LocalizedFontUIText>({{"type", "LocalizedFontUIText"}});
    SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(TextOf(label)->GetText(), "set by code");
    EXPECT_EQ(TextOf(label)->Font.Path(), "Fonts/NotoSans-Bold.ttf");
}

TEST_F(Labels, ALabelWithoutATextReportsItAndChangesNothing) {
    Engine::LogCapture log;
    {
        Engine::SceneBatch batch;
        Engine::GameObject::Create("Bare")->AddComponent<LocalizedUIText>();
        Engine::GameObject::Create("BareFont")->AddComponent<LocalizedFontUIText>();
    }
    EXPECT_EQ(log.Count("Text component is null"), 2u);
    // Count adds up over the whole capture: two reports when the labels are enabled, then two more
    // for the language change, which shows that labels without a text still listen.
    SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(log.Count("Text component is null"), 4u);
}
