/*
 * Loads the shipped game scene and checks its screens: they reach their authored places and leave
 * again, authored calls name real methods, labels fit, and pieces keep apart and clear of a notch.
 * The base fixture sets screen size, language and consent, loads the scene and hides what the game
 * shows first, so tests begin with both master canvases empty. Derived fixtures choose another
 * screen size in their constructors. Layout tests keep one order: show a canvas, switch on pieces
 * it may hide, run frames until the animations are over, force a canvas update, then read
 * rectangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/presentation/ContinueButton.h"
#include "gameplay/presentation/PopupMessage.h"
#include "localization/LocalizationSystem.h"
#include "localization/LocalizedFontUIText.h"
#include "localization/LocalizedUIText.h"
#include "menu/gdpr/GDPRPages.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/media/Font.h"
#include "platform/media/TextImage.h"
#include "platform/render/Canvas.h"
#include "platform/render/GameArea.h"
#include "platform/render/Text.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/storage/Prefs.h"
#include "tests/ui/UIFixture.h"
#include "ui/UIEvent.h"

#include <SDL_ttf.h>

using namespace Gameplay::UI;

namespace {

// The game's screens as the scene holds them, in every language.
class ShippedScreens : public Testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The size has to be set before the scene loads. It comes from a field, so a derived
        // fixture can choose another in its constructor, which runs before SetUp.
        Engine::Screen::SetSize(screen.first, screen.second);
        Engine::Device::SetLanguageOverride(Engine::SystemLanguage::English);
        Localization::LocalizationSystem::Initialize();
        // A player who has answered the privacy questions: no consent window over the screens.
        Engine::Prefs::SetInt("lugora_shown_gdpr", 1);
        Engine::Max::MaxSdk::SetHasUserConsent(true);
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a scene that didn't load.
        ASSERT_TRUE(Engine::SceneLoader::LoadScene("scenes/Game.json", error)) << error;
        main = MasterAt("MasterCanvas");
        popups = MasterAt("PopupsCanvas");
        // The game root starts and shows its first screen; the tests begin from none.
        Frames(1);
        // Hiding is animated, so the canvases can stay visible for a while; the wait below gives
        // them up to 180 frames.
        main->HideAll();
        popups->HideAll();
        ASSERT_TRUE(FramesUntil(
            [&] { return !main->AnyCanvasVisible() && !popups->AnyCanvasVisible(); }, 180));
    }
    void TearDown() override {
        // The language override and the listeners are static and would carry over into the next
        // test in the same process.
        Engine::Device::ClearLanguageOverride();
        Localization::LocalizationSystem::OnLanguageChanged.Reset();
        UIFixture::TearDown();
    }

    std::vector<UICanvas*> AllCanvases() const {
        std::vector<UICanvas*> all;
        for (const UIMasterCanvas* master : {main, popups}) {
            for (const auto& canvas : master->Canvases()) {
                all.push_back(canvas.Get());
            }
        }
        return all;
    }
    static UIMasterCanvas* MasterOf(UICanvas* canvas) { return canvas->MasterCanvas.Get(); }

    // Set by SetUp and belonging to the scene; the fixture doesn't own them.
    UIMasterCanvas* main = nullptr;
    UIMasterCanvas* popups = nullptr;
    // The screen the scene is loaded on.
    std::pair<int, int> screen{1080, 1920};
};

// Splits at whitespace, so two texts compare equal here when they differ only in line breaks or
// repeated spaces.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> Names(const UIMasterCanvas* master) {
    std::vector<std::string> names;
    for (const auto& canvas : master->Canvases()) {
        names.push_back(canvas->CanvasName());
    }
    return names;
}

}  // namespace

TEST_F(ShippedScreens, EveryScreenTheGameShowsIsOnItsMasterCanvas) {
    // The lists are compared whole, so a new, missing or reordered canvas fails here.
    EXPECT_EQ(Names(main), (std::vector<std::string>{"Home", "Gameplay", "Levels"}));
    EXPECT_EQ(Names(popups), (std::vector<std::string>{"NeedHelp", "Settings"}));
    EXPECT_FALSE(main->AnyCanvasVisible());
    EXPECT_FALSE(popups->AnyCanvasVisible());
}

TEST_F(ShippedScreens, EachScreenComesInToItsRestingPlaceAndLeavesWithoutErrors) {
    Engine::LogCapture log;
    for (UICanvas* canvas : AllCanvases()) {
        const std::string name = canvas->CanvasName();
        MasterOf(canvas)->Show(name);
        int rested = 0;
        canvas->OnInAnimationEnd.AddListener([&] { ++rested; });
        // Waits for the end of the in animation as an event, not for a fixed number of frames,
        // since the screens may take different times; 180 frames is the limit.
        ASSERT_TRUE(FramesUntil([&] { return rested == 1; }, 180)) << name;
        EXPECT_GT(canvas->Elements().size(), 1u) << name;
        for (const auto& element : canvas->Elements()) {
            const std::string path = element->GetGameObject()->Path();
            // Every piece comes and goes, by itself or riding on the element it lies in.
            const Engine::GameObject* parent = element->GetGameObject()->Parent();
            // Starts the search at the parent, because the element would otherwise find itself and
            // seem to ride.
            const bool rides = parent && parent->GetComponentInParent<UIElement>();
            EXPECT_TRUE((element->EnableAnimationsIn && element->EnableAnimationsOut) || rides)
                << path;
            // An element that is still moving, or that has an idle animation, has no fixed resting
            // place to compare.
            if (element->ElementState != UIElement::State::Idle || element->EnableIdleAnimation) {
                continue;
            }
            EXPECT_NEAR(element->Rect()->AnchoredPosition().x, element->InitialAnchoredPosition.x,
                        1e-3f)
                << path;
            EXPECT_NEAR(element->Rect()->AnchoredPosition().y, element->InitialAnchoredPosition.y,
                        1e-3f)
                << path;
            EXPECT_NEAR(element->GetTransform().LocalScale().x, element->InitialScale.x, 1e-3f)
                << path;
        }
        // The canvas counts as gone once its own object is inactive; only then does the loop go on
        // to the next screen.
        MasterOf(canvas)->HideAll();
        ASSERT_TRUE(FramesUntil([&] { return !canvas->GetGameObject()->ActiveSelf(); }, 180))
            << name;
    }
    // The services around the game talk meanwhile; the screens themselves report nothing wrong.
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.Level, Engine::LogLevel::Error) << entry.Message;
    }
}

TEST_F(ShippedScreens, TheGameplayScreenLeavesTheBoardFreeForThePointer) {
    main->Show("Gameplay");
    Frames(60);
    Engine::Canvas::ForceUpdateCanvases();
    const auto width = static_cast<float>(Engine::Screen::Width());
    const auto height = static_cast<float>(Engine::Screen::Height());
    // Probes a grid over the middle of the screen, in fractions of its size: 5% steps across and
    // 2% steps in height. A null result means that no UI element takes the pointer there, so it is
    // left to the board.
    for (float y = 0.2f; y <= 0.82f; y += 0.02f) {
        for (float x = 0.05f; x <= 0.95f; x += 0.05f) {
            EXPECT_EQ(Engine::EventSystem::RaycastTop({x * width, y * height}), nullptr)
                << x << ", " << y;
        }
    }
}

TEST_F(ShippedScreens, EveryAuthoredCallNamesAMethodOfItsTarget) {
    std::vector<const UIEvent*> events;
    for (UIButton* button : Engine::Scene::Active().FindObjectsOfType<UIButton>(true)) {
        events.push_back(&button->OnClick);
    }
    for (UICanvas* canvas : Engine::Scene::Active().FindObjectsOfType<UICanvas>(true)) {
        // These point into the components themselves, so the scene must not change while the list
        // is in use.
        for (const UIEvent* e : {&canvas->OnInAnimationStart, &canvas->OnInAnimationEnd,
                                 &canvas->OnOutAnimationStart, &canvas->OnOutAnimationEnd}) {
            events.push_back(e);
        }
    }
    int calls = 0;
    for (const UIEvent* e : events) {
        for (const UICall& call : e->Calls) {
            ++calls;
            // Fatal, since the next line dereferences the target.
            ASSERT_TRUE(call.Target) << call.Method;
            // Calls are authored as text, which the compiler can't check, so the method is looked
            // up by the target's type name.
            EXPECT_NE(UIMethods::Find(call.Target->TypeName(), call.Method), nullptr)
                << call.Target->TypeName() << "." << call.Method;
        }
    }
    // Without this the test would pass on a scene in which no calls were found.
    EXPECT_GT(calls, 0);
}

// Each label's text, laid out as it is drawn (in its font, at the pixel size of the screen),
// wraps between words and fits its rectangle, in every language, on the desktop window,
// 9:16 phones, 9:19.5 phones (one with a notch) and 3:4 tablets.
TEST_F(ShippedScreens, EveryLabelFitsItsRectangleInEveryLanguage) {
    // Switched on directly rather than by Show, so that all are active at once and the labels can
    // be gathered in one list before the measuring starts.
    for (UICanvas* canvas : AllCanvases()) {
        canvas->GetGameObject()->SetActive(true);
    }
    // The consent window with every page, and the privacy reminders, are screens too.
    for (const char* path :
         {"GDPRCanvas/GDPRView", "GDPRCanvas/GDPRView/Window/Pages/Welcome",
          "GDPRCanvas/GDPRView/Window/Pages/About", "GDPRCanvas/GDPRView/Window/Pages/Choices",
          "GDPRCanvas/GDPRView/Window/Pages/Declined", "MasterCanvas/Home/GdprMessage/Message",
          "MasterCanvas/Gameplay/GdprMessage/Message"}) {
        Engine::GameObject* object = Engine::Scene::Active().Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->SetActive(true);
    }
    auto texts = Engine::Scene::Active().FindObjectsOfType<Engine::Text>();
    ASSERT_GT(texts.size(), 10u);
    // Labels that grow in from nothing (the level-completed caption) are measured at their
    // full size.
    for (Engine::Text* text : texts) {
        // A zero scale would make the pixel size of the rectangle and of the font zero as well,
        // and nothing could be measured.
        if (text->GetTransform().LocalScale() == Engine::Vector3{}) {
            text->GetTransform().SetLocalScale(Engine::Vector3::One());
        }
    }
    for (auto* label : Engine::Scene::Active().FindObjectsOfType<Localization::LocalizedUIText>()) {
        // Reads the key out of the component's described fields. A lookup that hands back the key
        // itself is taken as a missing text.
        Engine::Json fields;
        Engine::FieldVisitor dump(fields);
        label->Fields(dump);
        const std::string key = fields["_key"];
        EXPECT_NE(Localization::LocalizationSystem::GetTextValue(key), key)
            << label->GetGameObject()->Path();
    }
    // 540 x 960 and 1080 x 1920 have the same shape, but rounding font size and width to whole
    // pixels can wrap a text differently.
    const std::pair<int, int> screens[] = {{540, 960},   {1080, 1920}, {1125, 2436},
                                           {1170, 2532}, {1536, 2048}, {768, 1024}};
    for (const auto* table : Localization::LocalizationSystem::Tables()) {
        // The labels were gathered once and are measured again for each language and size; the
        // canvases are updated after each change of size, before any rectangle is read.
        Localization::LocalizationSystem::SetLanguage(table);
        const char* language = Engine::FieldTraits<Engine::SystemLanguage>::NameOf(table->Language);
        for (const auto& [width, height] : screens) {
            Engine::Screen::SetSize(width, height);
            Engine::Canvas::ForceUpdateCanvases();
            for (Engine::Text* text : texts) {
                // The labels whose text code sets are the level labels: try the longest one.
                if (text->GetGameObject()->GetComponent<Localization::LocalizedFontUIText>()) {
                    // Set again for each language, as the prefix is translated: the text is the
                    // "lvl" entry followed by 200.
                    text->SetText(Localization::LocalizationSystem::GetTextValue("lvl") + " 200");
                }
                const std::string where = std::string(language) + " " + std::to_string(width) +
                                          "x" + std::to_string(height) + " " +
                                          text->GetGameObject()->Path() + ": \"" + text->GetText() +
                                          "\"";
                Engine::Font font = text->Font ? text->Font : Engine::Font::Default();
                // Records the failure and goes on measuring with the fallback font, so size
                // problems of the same label show in the same run.
                if (!font.HasGlyphs(text->GetText())) {
                    ADD_FAILURE() << where << " needs the fallback font";
                    font = Engine::Font::Fallback();
                }
                // Converts canvas units into screen pixels; the absolute value keeps mirrored
                // labels positive.
                const float scale = std::abs(text->GetTransform().LossyScale().y);
                const Engine::Rect rect = text->Rect().GetRect();
                const int available = std::max(1, static_cast<int>(rect.width * scale));
                const int room = std::max(1, static_cast<int>(rect.height * scale));
                const int outline = static_cast<int>(std::lround(text->OutlineWidth * scale));
                TTF_Font* face = font.Face(
                    static_cast<int>(std::lround(static_cast<float>(text->FontSize) * scale)));
                ASSERT_NE(face, nullptr) << where;
                const bool wrap = text->HorizontalOverflow == Engine::HorizontalWrapMode::Wrap;
                // A rectangle 300 wide at scale 1.5 gives 450 pixels; an outline of 2 takes 3 on
                // each side and leaves 444 to wrap in. Width 0 asks for no wrapping, so a wrapping
                // label is kept at 1 or more.
                const auto lines = Engine::TextLayout::WrapLines(
                    face, text->GetText(), wrap ? std::max(1, available - 2 * outline) : 0);
                std::string joined;
                int widest = 0;
                for (const auto& line : lines) {
                    // Joins the lines with spaces, so a word broken over two lines counts as two
                    // words and no longer matches the original text.
                    joined += line + " ";
                    widest = std::max(widest, Engine::TextLayout::LineWidth(face, line));
                }
                EXPECT_EQ(Words(joined), Words(text->GetText()))
                    << where << " breaks inside a word";
                // Counts the outline on both sides and allows one pixel, since the available width
                // was cut down to a whole number.
                EXPECT_LE(widest + 2 * outline, available + 1) << where << " is too wide";
                // One full font height plus a step for each further line: three lines with a step
                // of 30 and a height of 28 need 88 pixels.
                const float step = static_cast<float>(TTF_FontLineSkip(face)) * text->LineSpacing;
                const int block =
                    static_cast<int>(std::ceil(step * static_cast<float>(lines.size() - 1))) +
                    TTF_FontHeight(face);
                EXPECT_LE(block, room) << where << " is too tall (" << lines.size() << " lines)";
            }
        }
    }
}

TEST_F(ShippedScreens, TheUITemplatesBuildWithoutErrors) {
    Engine::LogCapture log;
    for (const auto& path : Engine::Content::List("templates/UI", ".json")) {
        std::string error;
        EXPECT_NE(Engine::SceneLoader::Instantiate(path, nullptr, error), nullptr)
            << path << ": " << error;
    }
    // Guards the loop above, which would pass on an empty listing.
    EXPECT_GE(Engine::Content::List("templates/UI", ".json").size(), 4u);
    // No log entry is accepted, whatever its level. The message is built only on failure, when
    // there is a first entry to read.
    EXPECT_TRUE(log.Entries().empty()) << log.Messages().front();
}

namespace {

// The shipped screens on a phone with a notch and a home indicator (1170 x 2532, 9:19.5).
class ShippedScreensOnANotchedPhone : public ShippedScreens {
protected:
    ShippedScreensOnANotchedPhone() { screen = {1170, 2532}; }
};

}  // namespace

// The notch covers about the top 141 pixels of such a phone: the gameplay screen's buttons and
// level label lie below it once they have come in.
TEST_F(ShippedScreensOnANotchedPhone, TheGameplayControlsKeepClearOfTheNotch) {
    main->Show("Gameplay");
    Frames(120);
    Engine::Canvas::ForceUpdateCanvases();
    // World y grows upwards here, so lying below the notch means at most 2391, and the top half
    // starts at 1266.
    const float notchBottom = 2532.0f - 141.0f;
    for (const char* path : {"MasterCanvas/Gameplay/HomeButton", "MasterCanvas/Gameplay/LevelLabel",
                             "MasterCanvas/Gameplay/RestartButton"}) {
        Engine::GameObject* object = Engine::Scene::Active().Find(path);
        ASSERT_NE(object, nullptr) << path;
        Engine::Vector3 corners[4];
        object->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
        for (const Engine::Vector3& corner : corners) {
            EXPECT_LE(corner.y, notchBottom) << path;
            EXPECT_GE(corner.y, 2532.0f / 2.0f) << path << " stays in the top half";
        }
    }
}

namespace {

struct ScreenShape {
    const char* Name;
    int Width;
    int Height;
};

// Found by the test framework when it prints a parameter, so failures name the shape instead of
// listing its bytes.
void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.Name;
}

// The screens' pieces at rest on each screen shape the game is laid out for, and in a
// landscape window, which shows the 9:16 game between bars.
class ScreenLayout : public ShippedScreens, public ::testing::WithParamInterface<ScreenShape> {
protected:
    ScreenLayout() {
        // The game is laid out for the area it fills, not for the window: a 1920 x 1080 window
        // gives a 9:16 area 1080 high and about 608 wide. The test parameter is already available
        // in the constructor.
        const Engine::PixelArea area = Engine::GameArea::Fit(GetParam().Width, GetParam().Height);
        screen = {area.Width, area.Height};
    }

    // The piece's rectangle on screen, in pixels; fails the test when there is no such piece.
    static Engine::Rect OnScreen(const std::string& path) {
        Engine::GameObject* object = Engine::Scene::Active().Find(path);
        // Not fatal, because the fatal macros need a function returning void; the empty rectangle
        // lets the caller go on after the failure.
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) {
            return {};
        }
        Engine::Vector3 corners[4];
        object->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
        // Takes the extremes of all four corners, so neither their order nor a rotation of the
        // piece matters.
        Engine::Vector2 min = corners[0].XY();
        Engine::Vector2 max = corners[0].XY();
        for (const Engine::Vector3& corner : corners) {
            min = {std::min(min.x, corner.x), std::min(min.y, corner.y)};
            max = {std::max(max.x, corner.x), std::max(max.y, corner.y)};
        }
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    // Whether two rectangles share more than an edge.
    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
        // The comparisons are strict: a piece ending at x 100 doesn't overlap one starting at x
        // 100.
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
    // The part of the screen that neither a notch nor a home indicator covers: on a 9:19.5
    // phone about the top 141 and the bottom 102 of its 2532 pixels.
    Engine::Rect SafeArea() const {
        const auto width = static_cast<float>(screen.first);
        const auto height = static_cast<float>(screen.second);
        // 1170 / 2532 is 0.4621 against 0.4615 for 9:19.5 and passes the tolerance of 0.01; 9:16,
        // at 0.5625, doesn't, and gets the whole screen.
        if (std::abs(width / height - 9.0f / 19.5f) > 0.01f) {
            return {0, 0, width, height};
        }
        const float top = height * 141.0f / 2532.0f;
        const float bottom = height * 102.0f / 2532.0f;
        // y counts from the bottom, so at 1170 x 2532 the area starts at 102 and ends at 2391.
        return {0, bottom, width, height - top - bottom};
    }
    static std::string Describe(const Engine::Rect& r) {
        std::ostringstream out;
        out << "(" << r.x << ", " << r.y << " to " << r.xMax() << ", " << r.yMax() << ")";
        return out.str();
    }
    static bool Inside(const Engine::Rect& piece, const Engine::Rect& area) {
        return piece.x >= area.x && piece.y >= area.y && piece.xMax() <= area.xMax() &&
               piece.yMax() <= area.yMax();
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Every piece lies in the safe area, and no two of them share more than an edge, but for
    // the pairs that lie on one another by design.
    void ExpectApartAndSafe(const std::string& root, const std::vector<std::string>& pieces,
                            const Pairs& resting = {}) {
        const Engine::Rect safe = SafeArea();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Engine::Rect rect = OnScreen(root + pieces[i]);
            EXPECT_TRUE(Inside(rect, safe))
                << root << pieces[i] << " " << Describe(rect) << " leaves the safe area";
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                // Matched in the order of the pieces list: a resting pair has to name the earlier
                // piece first, or it isn't recognised.
                if (std::find(resting.begin(), resting.end(), std::pair(pieces[i], pieces[j])) !=
                    resting.end()) {
                    continue;
                }
                const Engine::Rect other = OnScreen(root + pieces[j]);
                EXPECT_FALSE(Overlap(rect, other))
                    << root << pieces[i] << " " << Describe(rect) << " covers " << pieces[j] << " "
                    << Describe(other);
            }
        }
    }
};

class GameplayLayout : public ScreenLayout {};
class MenuLayout : public ScreenLayout {};

const auto LaidOutShapes = ::testing::Values(
    ScreenShape{"NineBySixteen", 1080, 1920}, ScreenShape{"NotchedPhone", 1170, 2532},
    ScreenShape{"Tablet", 1536, 2048}, ScreenShape{"LandscapeWindow", 1920, 1080});
// The framework puts this into the test's name, so it must be unique among the shapes and hold
// only letters, digits and underscores.
std::string ShapeName(const ::testing::TestParamInfo<ScreenShape>& info) {
    return info.param.Name;
}

}  // namespace

// Everything that shows at once during play, at the end of a level and while last-minute items
// are announced: at rest, no piece covers another that shows with it, and each lies in the safe
// area.
TEST_P(GameplayLayout, PiecesThatShowTogetherNeverOverlap) {
    main->Show("Gameplay");
    const std::string gameplay = "MasterCanvas/Gameplay/";
    // Switched on here without playing a level, so pieces from different moments of play can be
    // measured in one pass.
    Engine::Scene::Active().Find(gameplay + "DustBin")->SetActive(true);
    Engine::Scene::Active().Find(gameplay + "LastMinuteItems/Banner")->SetActive(true);
    Engine::Scene::Active()
        .Find(gameplay + "PopupMessage")
        ->GetComponent<Gameplay::UI::PopupMessage>()
        ->Show("Some things are already packed. Fit the rest around them!", 5.0f);
    Engine::Scene::Active()
        .Find(gameplay + "ContinueButton")
        ->GetComponent<Gameplay::UI::ContinueButton>()
        ->Show();
    Frames(120);
    Engine::Canvas::ForceUpdateCanvases();

    const char* const top[] = {"HomeButton", "LevelLabel", "RestartButton"};
    struct Pair {
        const char* A;
        const char* B;
    };
    // Lists pairs to keep apart, not all combinations; the loop below adds 15 more, each of the
    // three top controls against five pieces, which makes 19.
    std::vector<Pair> apart = {
        {"HintButton", "DustBin"},
        {"HintButton", "ContinueButton"},
        {"LevelCompleted", "ProgressBar"},
        {"PopupMessage/Window", "BottomBar"},
    };
    for (const char* control : top) {
        for (const char* other : {"PopupMessage/Window", "LevelCompleted", "ProgressBar",
                                  "LastMinuteItems/Banner/Panel", "BottomBar"}) {
            apart.push_back({control, other});
        }
    }
    for (const Pair& pair : apart) {
        EXPECT_FALSE(Overlap(OnScreen(gameplay + pair.A), OnScreen(gameplay + pair.B)))
            << pair.A << " covers " << pair.B;
    }

    // BottomBar is compared with other pieces above but isn't held to the safe area here.
    for (const char* piece : {"HomeButton", "LevelLabel", "RestartButton", "HintButton", "DustBin",
                              "PopupMessage/Window", "LevelCompleted", "ProgressBar",
                              "ContinueButton", "LastMinuteItems/Banner/Panel"}) {
        const Engine::Rect rect = OnScreen(gameplay + piece);
        EXPECT_TRUE(Inside(rect, SafeArea()))
            << piece << " " << Describe(rect) << " leaves the safe area";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameplayLayout, LaidOutShapes, ShapeName);

// The home screen with the privacy reminder up, and the levels view with both world arrows.
TEST_P(MenuLayout, TheMainScreensKeepTheirPiecesApartAndClearOfTheNotch) {
    struct Screen {
        const char* Canvas;
        std::vector<std::string> Shown;  // pieces hidden until the player's state asks for them
        std::vector<std::string> Pieces;
        Pairs Resting;
    };
    const Screen screens[] = {
        {"Home",
         {"GdprMessage/Message"},
         {"Settings", "Leaderboard", "Logo", "Destination", "Destination/Sticker",
          "GdprMessage/Message", "Play", "Music", "Sound", "Language"},
         {{"Destination", "Destination/Sticker"}}},  // the sticker is pinned to the card's corner
        {"Levels",
         {"PreviousWorld", "NextWorld"},
         {"BackButton", "Title", "Sticker", "WorldTitle", "Board", "PreviousWorld", "NextWorld"},
         {{"Board", "PreviousWorld"}, {"Board", "NextWorld"}}},  // on the rim, beside the grid
    };
    for (const Screen& s : screens) {
        const std::string root = std::string("MasterCanvas/") + s.Canvas + "/";
        main->Show(s.Canvas);
        // The extra pieces are switched on one frame after the show, and then all of them get 120
        // frames to reach their resting places.
        Frames(1);
        for (const std::string& piece : s.Shown) {
            Engine::Scene::Active().Find(root + piece)->SetActive(true);
        }
        Frames(120);
        Engine::Canvas::ForceUpdateCanvases();
        ExpectApartAndSafe(root, s.Pieces, s.Resting);
    }
}

// The settings and help popups, and each page of the privacy consent window, with every
// control the window can show (the privacy button of a consent region included).
TEST_P(MenuLayout, ThePopupsAndTheConsentPagesKeepTheirPiecesApartInsideTheirPanels) {
    struct Popup {
        const char* Canvas;
        std::vector<std::string> Pieces;
    };
    const Popup popups[] = {
        {"Settings",
         {"Title", "Close", "Music", "Sounds", "Language", "Leaderboards", "Privacy", "Version"}},
        {"NeedHelp", {"Title", "Icon", "Message", "ShowMe", "NoThanks"}},
    };
    for (const Popup& p : popups) {
        const std::string panel = std::string("PopupsCanvas/") + p.Canvas + "/Panel";
        // Needs this->, as the local array of the same name hides the fixture's member.
        this->popups->Show(p.Canvas);
        Frames(1);
        for (const std::string& piece : p.Pieces) {
            // Shows each listed control whatever the player's region or state, so the fullest
            // layout of the popup is the one measured.
            Engine::Scene::Active().Find(panel + "/" + piece)->SetActive(true);
        }
        Frames(120);
        Engine::Canvas::ForceUpdateCanvases();
        ExpectApartAndSafe(panel + "/", p.Pieces);
        EXPECT_TRUE(Inside(OnScreen(panel), SafeArea())) << panel;
        // Clears the popup away, so the next one is shown and measured alone.
        this->popups->HideAll();
        Frames(60);
    }

    const std::string window = "GDPRCanvas/GDPRView/Window";
    Engine::Scene::Active().Find("GDPRCanvas/GDPRView")->SetActive(true);
    auto* pages =
        Engine::Scene::Active().Find(window + "/Pages")->GetComponent<Main::GDPR::GDPRPages>();
    const std::vector<std::string> pageNames = {"Welcome", "About", "Choices", "Declined"};
    // The names are indexed by page number, so their order has to follow that of the pages. Fatal,
    // because more pages than names would read past the end.
    ASSERT_EQ(pages->PageCount(), static_cast<int>(pageNames.size()));
    for (int page = 0; page < pages->PageCount(); ++page) {
        pages->SetPage(page);
        Frames(2);
        Engine::Canvas::ForceUpdateCanvases();
        const std::string root = window + "/Pages/" + pageNames[page] + "/";
        std::vector<std::string> pieces;
        // The trailing slash suits the joined piece paths, but has to go for finding the page
        // itself.
        Engine::GameObject* pageObject =
            Engine::Scene::Active().Find(root.substr(0, root.size() - 1));
        // Takes the direct children from the scene itself, so a piece added to a page later is
        // checked without being listed here.
        for (Engine::Transform* child : pageObject->GetTransform().Children()) {
            pieces.push_back(child->GetGameObject()->Name());
        }
        ExpectApartAndSafe(root, pieces);
    }
    EXPECT_TRUE(Inside(OnScreen(window), SafeArea()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayout, LaidOutShapes, ShapeName);
