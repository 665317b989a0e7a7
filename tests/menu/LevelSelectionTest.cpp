/*
 * Checks the path from the home screen to a started level: world tiles, the levels screen with its
 * button grid, the home label and its hidden taps, and the plain scrolling page. The fixture
 * writes levels, worlds, sprites and language tables into a content folder, and LoadMenus builds
 * the screens in JSON with references by object path. Progress is a single number, the current
 * level index, from which the screens work out what is completed, open or locked. Tests therefore
 * set it before loading, and after Restart they make the content folder and the localization
 * active again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameData.h"
#include "gameplay/GameRoot.h"
#include "gameplay/levels/LevelsManager.h"
#include "localization/LocalizationSystem.h"
#include "menu/Home.h"
#include "menu/LevelSelectButton.h"
#include "menu/LevelsButtonsSpawner.h"
#include "menu/LevelsView.h"
#include "menu/ScrollRectUtils.h"
#include "menu/WorldSelector.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/ScrollRect.h"
#include "platform/render/Text.h"
#include "platform/services/Haptics.h"
#include "platform/services/applovin/MaxSdk.h"
#include "tests/support/ContentFixture.h"
#include "tests/ui/UIFixture.h"

using Menu::LevelSelector::LevelSelectButton;

namespace {

// A root for menus under test: the master canvas, the level store and the levels view from
// the scene, and the levels it was asked to start.
class TestRoot : public Main::GameRoot {
public:
    // Level indices in the order they were requested; tests compare the whole list, so a start
    // that should not happen shows up as well.
    std::vector<int> Started;
    void StartLastLevel() override { Started.push_back(Main::GameData::CurrentLevelIndex()); }
    void StartLevel(int index) override { Started.push_back(index); }
    // Menu code that goes through GameRoot's Instance reaches this recorder instead of a real
    // game.
    void OnEnable() override { Instance = this; }
    void OnDestroy() override {
        // Clears the pointer only if it is still this root, so that destroying an old root does
        // not unset a newer one.
        if (Instance == this) {
            Instance = nullptr;
        }
    }
    // Binds just the three references the menus need; the members themselves are inherited from
    // GameRoot.
    void Fields(Engine::FieldVisitor& v) override {
        v.Field("_masterCanvas", _masterCanvas);
        v.Field("_levelsManager", _levelsManager);
        v.Field("_levelsView", _levelsView);
    }
};
// Registration lets the scene JSON below create the component by its type name "TestRoot".
LUGORA_REGISTER_COMPONENT(TestRoot);

// Two worlds of ten levels each: "Near" holds levels 0-9, "Far" levels 10-19. Only "Far" has
// a look of its own (backgrounds and a card picture); "Near" wears the screens' authored art.
class LevelSelection : public Testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        for (int i = 0; i < 20; ++i) {
            // The file number is the level index plus 100, so Level_112.json holds LevelIndex 12.
            content.Write("Levels/Level_" + std::to_string(100 + i) + ".json",
                          R"({"type": "Level", "LevelIndex": )" + std::to_string(i) + "}");
        }
        auto world = [&](const std::string& name, int index, const std::string& look) {
            // World 1 starts at 1 * 10 = 10 and lists levels 10 to 19, which are the files
            // Level_110.json to Level_119.json.
            const int first = index * 10;
            std::string levels;
            for (int i = first; i < first + 10; ++i) {
                levels += std::string(levels.empty() ? "" : ", ") + "\"Levels/Level_" +
                          std::to_string(100 + i) + ".json\"";
            }
            // The name goes into both the file name and the localization key: "far" gives
            // World_far.json and world_far. The look is pasted in just before "Levels", so it must
            // be empty or end with a comma to keep the JSON valid.
            content.Write(
                "Levels/World_" + name + ".json",
                R"({"type": "World", "WorldIndex": )" + std::to_string(index) +
                    R"(, "WorldNameLocalizationKey": "world_)" + name +
                    R"(", "StickerMonochromatic": "Sprites/mono.svg", "StickerColor": "Sprites/colour.svg", "TitleLabelFull": "Sprites/full.svg", "TitleLabelEmpty": "Sprites/empty.svg", )" +
                    look + R"("Levels": [)" + levels + "]}");
        };
        world("near", 0, "");
        world(
            "far", 1,
            R"("HomeBackground": "Sprites/far_home.svg", "LevelsBackground": "Sprites/far_levels.svg", "CardPicture": "Sprites/far_card.svg", "AccentColor": "#FF0000", )");
        // The tests compare sprite paths and not pixels, so one plain square serves for every icon
        // and face.
        for (const char* sprite : {"mono", "colour", "full", "empty", "done0", "done1", "done2",
                                   "done3", "active", "locked", "card", "far_card"}) {
            content.Write(
                std::string("Sprites/") + sprite + ".svg",
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100"/></svg>)");
        }
        for (const char* background : {"home", "levels", "far_home", "far_levels"}) {
            content.Write(
                std::string("Sprites/") + background + ".svg",
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160"><rect width="90" height="160"/></svg>)");
        }
        content.Write("Localization/en.json",
                      R"({"type": "LocalizationData", "Language": "English", "Elements": [
                          {"Key": "lvl", "Value": "Level"}, {"Key": "world_near", "Value": "Near"},
                          {"Key": "world_far", "Value": "Far"}]})");
        // French has no world_far entry, which the language test relies on to see the fallback to
        // English.
        content.Write("Localization/fr.json",
                      R"({"type": "LocalizationData", "Language": "French", "Elements": [
                          {"Key": "lvl", "Value": "Niveau"}, {"Key": "world_near", "Value": "Proche"}]})");
        content.Write("templates/LevelButton.json", ButtonTemplate().dump());
        // The folder becomes the active content once its files are written, and the localization
        // is initialized after that so that it finds the tables.
        content.Use();
        Localization::LocalizationSystem::Initialize();
    }

    // The template for one level button, used by both the grid spawner and the plain page.
    // References start at the template's own root, "LevelButton", and not at the place where a
    // button is later put.
    static Json ButtonTemplate() {
        auto ref = [](const std::string& path, const char* component) {
            return Json{{"ref", path}, {"component", component}};
        };
        // The position in this list is the face number that PatternFor returns, so done0 to done3
        // must stay in this order.
        Json faces = Json::array();
        for (int i = 0; i < 4; ++i) {
            faces.push_back("Sprites/done" + std::to_string(i) + ".svg");
        }
        return {
            {"name", "LevelButton"},
            {"components", Json::array({Rect(),
                                        {{"type", "Image"}},
                                        {{"type", "Button"}},
                                        {{"type", "LevelSelectButton"},
                                         {"_levelIndexText", ref("LevelButton/Number", "Text")},
                                         {"_image", ref("LevelButton", "Image")},
                                         {"_incompleteSprite", "Sprites/locked.svg"},
                                         {"_levelActive", "Sprites/active.svg"},
                                         {"_completeSprites", faces},
                                         {"_completeSign", ref("LevelButton/Done", "Image")},
                                         {"_levelLocked", ref("LevelButton/Lock", "Image")}}})},
            {"children",
             Json::array(
                 {{{"name", "Number"}, {"components", Json::array({Rect(), {{"type", "Text"}}})}},
                  {{"name", "Done"}, {"components", Json::array({Rect(), {{"type", "Image"}}})}},
                  {{"name", "Lock"},
                   {"components", Json::array({Rect(), {{"type", "Image"}}})}}})}};
    }

    // The root, a "Home" screen with its background, a world selector with both tiles and the
    // tile that follows the player ("current"), and the "Levels" screen.
    void LoadMenus() {
        // A reference names an object by its full path from the scene root, plus the component
        // wanted on it; renaming an object here means changing the paths that lead to it.
        auto ref = [](const std::string& path, const char* component) {
            return Json{{"ref", path}, {"component", component}};
        };
        // The path is that of the screen; the component refers to the Image on its own object, and
        // the sprite given is the authored art shown for a world without its own background.
        auto background = [&](const std::string& path, const char* sprite) {
            return Json{
                {"name", "Background"},
                {"components", Json::array({Stretch(),
                                            {{"type", "Image"}, {"Sprite", sprite}},
                                            {{"type", "ScreenBackground"},
                                             {"_image", ref(path + "/Background", "Image")}}})}};
        };
        // A button drawn in greys for an accent, authored green.
        auto accented = [&](const std::string& path, const char* name) {
            return Json{
                {"name", name},
                {"components", Json::array({Rect(),
                                            {{"type", "Image"}, {"Color", "#00FF00"}},
                                            {{"type", "AccentTint"},
                                             {"_image", ref(path + "/" + name, "Image")}}})}};
        };
        // The name serves three times: as the object's name, inside the reference paths and in the
        // world's file name. A tile that is not named after a world needs its _world replaced, as
        // "current" does below.
        auto tile = [&](const std::string& name) {
            const std::string path = "Screens/Home/" + name;
            return Json{
                {"name", name},
                {"components",
                 Json::array({Rect(),
                              {{"type", "Image"}},
                              {{"type", "Button"}},
                              {{"type", "WorldSelector"},
                               {"_iconMono", ref(path + "/Mono", "Image")},
                               {"_iconColorFill", ref(path + "/Colour", "Image")},
                               {"_levelsUnlockedText", ref(path + "/Progress", "Text")},
                               {"_worldName", ref(path + "/Name", "Text")},
                               {"_button", ref(path, "Button")},
                               {"_world", "Levels/World_" + name + ".json"},
                               {"_lockIcon", ref(path + "/Lock", "Image")}}})},
                {"children",
                 Json::array(
                     {{{"name", "Mono"},
                       {"components", Json::array({Rect(), {{"type", "Image"}}})}},
                      {{"name", "Colour"},
                       {"components",
                        Json::array({Rect(), {{"type", "Image"}, {"Type", "Filled"}}})}},
                      {{"name", "Progress"},
                       {"components", Json::array({Rect(), {{"type", "Text"}}})}},
                      {{"name", "Name"}, {"components", Json::array({Rect(), {{"type", "Text"}}})}},
                      {{"name", "Lock"},
                       {"components", Json::array({Rect(), {{"type", "Image"}}})}}})}};
        };
        Json current = tile("current");
        // Index 3 is the WorldSelector, fourth in the tile's component list after the rectangle,
        // the image and the button. Reordering that list would make these lines change another
        // component.
        Json& selector = current["components"][3];
        // No World_current.json is written, so the tile gets a real world to start from;
        // _followsCurrentWorld then makes it show the world of the current level.
        selector["_world"] = "Levels/World_near.json";
        selector["_followsCurrentWorld"] = true;
        // Only this tile has a card picture, so the plain "near" and "far" tiles are also a check
        // that the selector works without one.
        selector["_picture"] = ref("Screens/Home/current/Picture", "Image");
        current["children"].push_back(
            {{"name", "Picture"},
             {"components",
              Json::array({Rect(), {{"type", "Image"}, {"Sprite", "Sprites/card.svg"}}})}});
        Json home = Canvas(
            "Home", Json::array({background("Screens/Home", "Sprites/home.svg"),
                                 accented("Screens/Home", "Settings"),
                                 tile("near"),
                                 tile("far"),
                                 current,
                                 {{"name", "Label"},
                                  {"components", Json::array({Rect(), {{"type", "Text"}}})}}}));
        // The Home component sits on the canvas object itself and refers down to its label,
        // background and accented button.
        home["components"].push_back(
            {{"type", "Home"},
             {"_levelIndexText", ref("Screens/Home/Label", "Text")},
             {"_background", ref("Screens/Home/Background", "ScreenBackground")},
             {"_accents", {ref("Screens/Home/Settings", "AccentTint")}}});
        // The levels screen. Its name label starts with the key world_near, so a test that sees
        // "Far" there knows the view replaced the key. Fill and StickerColour are Filled images,
        // as the view shows progress through their fill amount.
        Json levels = Canvas(
            "Levels",
            Json::array(
                {background("Screens/Levels", "Sprites/levels.svg"),
                 accented("Screens/Levels", "Back"),
                 {{"name", "Border"}, {"components", Json::array({Rect(), {{"type", "Image"}}})}},
                 {{"name", "Previous"}, {"components", Json::array({Rect()})}},
                 {{"name", "Next"}, {"components", Json::array({Rect()})}},
                 {{"name", "Name"},
                  {"components",
                   Json::array({Rect(),
                                {{"type", "Text"}},
                                {{"type", "LocalizedUIText"}, {"_key", "world_near"}}})}},
                 {{"name", "Fill"},
                  {"components", Json::array({Rect(), {{"type", "Image"}, {"Type", "Filled"}}})}},
                 {{"name", "Sticker"}, {"components", Json::array({Rect(), {{"type", "Image"}}})}},
                 {{"name", "StickerColour"},
                  {"components", Json::array({Rect(), {{"type", "Image"}, {"Type", "Filled"}}})}},
                 {{"name", "Grid"},
                  {"components",
                   Json::array({Rect(),
                                {{"type", "LevelsButtonsSpawner"},
                                 {"_buttonTemplate", "templates/LevelButton.json"}}})}}}));
        // The two arrows are referenced as bare objects without a component, since the view only
        // switches them on and off; the tests page by calling the view's methods.
        levels["components"].push_back(
            {{"type", "LevelsView"},
             {"_worldTextBorder", ref("Screens/Levels/Border", "Image")},
             {"_worldTextFill", ref("Screens/Levels/Fill", "Image")},
             {"_sticker", ref("Screens/Levels/Sticker", "Image")},
             {"_stickerColorFill", ref("Screens/Levels/StickerColour", "Image")},
             {"_levelsButtonsSpawner", ref("Screens/Levels/Grid", "LevelsButtonsSpawner")},
             {"_worldName", ref("Screens/Levels/Name", "LocalizedUIText")},
             {"_previousWorldButton", {{"ref", "Screens/Levels/Previous"}}},
             {"_nextWorldButton", {{"ref", "Screens/Levels/Next"}}},
             {"_background", ref("Screens/Levels/Background", "ScreenBackground")},
             {"_accents", {ref("Screens/Levels/Back", "AccentTint")}}});
        // Three root objects: the level store, the master canvas holding both screens, and the
        // root that ties them together by path.
        Load(Json::array(
            {{{"name", "Levels"}, {"components", Json::array({{{"type", "LevelsManager"}}})}},
             Master("Screens", Json::array({home, levels})),
             {{"name", "Root"},
              {"components",
               Json::array({{{"type", "TestRoot"},
                             {"_masterCanvas", ref("Screens", "UIMasterCanvas")},
                             {"_levelsManager", ref("Levels", "LevelsManager")},
                             {"_levelsView", ref("Screens/Levels", "LevelsView")}}})}}}));
        // Fetched again at each load, because Restart does away with the scene that the previous
        // pointer belonged to.
        root = Find<TestRoot>("Root");
        MasterAt("Screens")->Show("Home");
        // Gives the screen change and the first layout time to finish before a test looks at the
        // result.
        Frames(2);
    }
    static std::string TextAt(const std::string& path) {
        return Find<Engine::Text>(path)->GetText();
    }
    // Lists the grid's buttons in child order, which the tests take to be level order. The
    // pointers hold only until the grid is rebuilt, so the list is fetched again after another
    // world is picked.
    static std::vector<LevelSelectButton*> Buttons() {
        std::vector<LevelSelectButton*> out;
        for (Engine::Transform* child :
             Engine::Scene::Active().Find("Screens/Levels/Grid")->GetTransform().Children()) {
            // Inactive children are passed over, so that the count covers just the buttons on
            // show.
            if (child->GetGameObject()->ActiveSelf()) {
                out.push_back(child->GetGameObject()->GetComponent<LevelSelectButton>());
            }
        }
        return out;
    }
    static Menu::Home* HomeScreen() { return Find<Menu::Home>("Screens/Home"); }

    // Kept for the whole test, so the files survive a Restart and only need Use to become active
    // again.
    Testing::ContentFolder content;
    // Set by LoadMenus and not owned here; it stays null in tests that load a scene without that
    // call.
    TestRoot* root = nullptr;
};

}  // namespace

TEST_F(LevelSelection, WorldTilesShowTheirProgressAndLockTheWorldsNotYetReached) {
    struct Tile {
        const char* World;
        const char* Progress;
        // The coloured icon is either empty or full: it tells whether the world is reached, not
        // how far the player is in it, so 5/10 still goes with 1.0.
        float Fill;
        bool Locked;
    };
    struct Case {
        int Current;
        Tile Near;
        Tile Far;
    };
    // Progress is the current index less the world's first level, held between 0 and 10. At 12
    // "near" has 10/10 and "far" 12 - 10 = 2/10; at 5 "far" would come to -5, so it shows 0/10 and
    // is locked. At 20, one past the last level, both are full.
    const Case cases[] = {
        {5, {"near", "5/10", 1.0f, false}, {"far", "0/10", 0.0f, true}},
        {12, {"near", "10/10", 1.0f, false}, {"far", "2/10", 1.0f, false}},
        {20, {"near", "10/10", 1.0f, false}, {"far", "10/10", 1.0f, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Current);
        // Each case needs a fresh scene, as the tiles are compared right after loading. Restart
        // also makes it necessary to select the content and initialize the localization again.
        Restart();
        content.Use();
        Localization::LocalizationSystem::Initialize();
        Main::GameData::SetCurrentLevelIndex(c.Current);
        LoadMenus();
        for (const Tile& t : {c.Near, c.Far}) {
            SCOPED_TRACE(t.World);
            const std::string path = std::string("Screens/Home/") + t.World;
            EXPECT_EQ(TextAt(path + "/Progress"), t.Progress);
            EXPECT_EQ(Find<Engine::Image>(path + "/Colour")->FillAmount, t.Fill);
            EXPECT_EQ(Find<Engine::Button>(path)->Interactable, !t.Locked);
            EXPECT_EQ(Engine::Scene::Active().Find(path + "/Lock")->ActiveSelf(), t.Locked);
            EXPECT_EQ(TextAt(path + "/Name"), std::string(t.World) == "near" ? "Near" : "Far");
            EXPECT_EQ(Find<Engine::Image>(path + "/Mono")->Sprite.Path(), "Sprites/mono.svg");
        }
    }
}

TEST_F(LevelSelection, PickingAWorldFillsTheLevelsScreenWithItsButtonsAndFaces) {
    Main::GameData::SetCurrentLevelIndex(5);
    LoadMenus();
    // The handler is called directly, so this test does not depend on where the tile lies on the
    // screen.
    Find<Menu::LevelSelector::WorldSelector>("Screens/Home/near")->HandleButtonClick();
    Frames(1);
    // The change of screen takes a varying number of frames, so the test waits for the levels
    // screen instead of counting them. ASSERT stops here if it does not appear, as the checks
    // below would make no sense.
    ASSERT_TRUE(
        FramesUntil([] { return Engine::Scene::Active().Find("Screens/Levels")->ActiveSelf(); }));
    EXPECT_FALSE(Engine::Scene::Active().Find("Screens/Home")->ActiveSelf());
    // Levels 0 to 4 are completed when the current level is 5, so the title is filled to 5 / 10 =
    // 0.5, while the coloured sticker is full because the world is open.
    EXPECT_FLOAT_EQ(Find<Engine::Image>("Screens/Levels/Fill")->FillAmount, 0.5f);
    EXPECT_EQ(Find<Engine::Image>("Screens/Levels/Fill")->Sprite.Path(), "Sprites/full.svg");
    EXPECT_EQ(Find<Engine::Image>("Screens/Levels/Border")->Sprite.Path(), "Sprites/empty.svg");
    EXPECT_EQ(Find<Engine::Image>("Screens/Levels/StickerColour")->FillAmount, 1.0f);

    std::vector<LevelSelectButton*> buttons = Buttons();
    // A wrong count has to end the test here, since the loop below indexes ten buttons.
    ASSERT_EQ(buttons.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        LevelSelectButton* button = buttons[static_cast<size_t>(i)];
        Engine::GameObject* object = button->GetGameObject();
        EXPECT_EQ(button->LevelIndex, i);
        // Players count from one: the button for level index 0 reads "1".
        EXPECT_EQ(object->GetComponentInChildren<Engine::Text>()->GetText(), std::to_string(i + 1));
        const std::string face = object->GetComponent<Engine::Image>()->Sprite.Path();
        // Below the current level a button wears its completed face, at it the active one, above
        // it the locked one. Level 3 has pattern 1 and so shows done1.svg, level 5 shows
        // active.svg and level 6 locked.svg.
        EXPECT_EQ(face,
                  i < 5 ? "Sprites/done" + std::to_string(LevelSelectButton::PatternFor(i)) + ".svg"
                  : i == 5 ? std::string("Sprites/active.svg")
                           : std::string("Sprites/locked.svg"));
        EXPECT_EQ(object->GetTransform().Find("Done")->GetGameObject()->ActiveSelf(), i < 5);
        EXPECT_EQ(object->GetTransform().Find("Lock")->GetGameObject()->ActiveSelf(), i > 5);
        EXPECT_EQ(button->Locked, i > 5);
    }

    // Locked levels ignore taps; open ones start their level.
    buttons[7]->HandleButtonClick();
    buttons[3]->HandleButtonClick();
    buttons[5]->HandleButtonClick();
    // The tap on level 7 leaves no entry because it is locked. Level 3 is completed and can be
    // played again, and level 5 is the current one.
    EXPECT_EQ(root->Started, (std::vector<int>{3, 5}));

    // Picking the other world rebuilds the grid from scratch.
    Find<Menu::LevelSelector::WorldSelector>("Screens/Home/far")->HandleButtonClick();
    Frames(1);
    // The earlier pointers belong to the first world's buttons, so the list is read anew. The new
    // grid starts at level 10, which is locked while the current level is 5.
    buttons = Buttons();
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_EQ(buttons.front()->LevelIndex, 10);
    EXPECT_TRUE(buttons.front()->Locked);
}

// The home screen shows the destination the player is at, in its own look (background, card,
// accent); the levels view takes the look and name of the world picked, and the authored art
// returns for a world without a look of its own.
TEST_F(LevelSelection, TheHomeScreenAndTheLevelsViewWearTheLookOfTheirDestination) {
    struct Case {
        int Current;
        const char* Name;
        const char* HomeBackground;
        const char* Card;
        const char* LevelsBackground;
        Engine::Color Accent;
    };
    // Red is the AccentColor in the "far" world file; the other is the green that the accented
    // buttons are authored with.
    const Engine::Color red{1, 0, 0, 1}, authored{0, 1, 0, 1};
    // Levels 12 and 5 lie inside "Far" and "Near". Index 25 is beyond the last authored level, 19,
    // and the player stays at the last world instead of having none.
    const Case cases[] = {
        {12, "Far", "Sprites/far_home.svg", "Sprites/far_card.svg", "Sprites/far_levels.svg", red},
        {5, "Near", "Sprites/home.svg", "Sprites/card.svg", "Sprites/levels.svg", authored},
        {25, "Far", "Sprites/far_home.svg", "Sprites/far_card.svg", "Sprites/far_levels.svg", red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Current);
        Restart();
        content.Use();
        Localization::LocalizationSystem::Initialize();
        Main::GameData::SetCurrentLevelIndex(c.Current);
        LoadMenus();
        EXPECT_EQ(Find<Engine::Image>("Screens/Home/Background")->Sprite.Path(), c.HomeBackground);
        EXPECT_EQ(TextAt("Screens/Home/current/Name"), c.Name);
        EXPECT_EQ(Find<Engine::Image>("Screens/Home/current/Picture")->Sprite.Path(), c.Card);
        EXPECT_EQ(Find<Engine::Image>("Screens/Home/Settings")->Color, c.Accent);
        // The tile is authored with the "near" world, so opening the levels of "Far" from it shows
        // that a click uses the world it follows.
        Find<Menu::LevelSelector::WorldSelector>("Screens/Home/current")->HandleButtonClick();
        Frames(1);
        EXPECT_EQ(TextAt("Screens/Levels/Name"), c.Name);
        EXPECT_EQ(Find<Engine::Image>("Screens/Levels/Background")->Sprite.Path(),
                  c.LevelsBackground);
        EXPECT_EQ(Find<Engine::Image>("Screens/Levels/Back")->Color, c.Accent);
        // The first button tells which world was opened: "Far" begins at level 10 and "Near" at 0.
        EXPECT_EQ(Buttons().front()->LevelIndex, std::string(c.Name) == "Far" ? 10 : 0);
    }
    // The last case leaves the levels view dressed as "Far". Without a restart, picking "Near" has
    // to bring the authored background and accent back, so the view must remember them after
    // replacing them.
    Find<Menu::LevelSelector::WorldSelector>("Screens/Home/near")->HandleButtonClick();
    Frames(1);
    EXPECT_EQ(Find<Engine::Image>("Screens/Levels/Background")->Sprite.Path(),
              "Sprites/levels.svg");
    EXPECT_EQ(Find<Engine::Image>("Screens/Levels/Back")->Color, authored);
    EXPECT_EQ(TextAt("Screens/Levels/Name"), "Near");
}

// The levels view pages through every destination in order, a world not reached yet included
// (its levels all locked); each arrow hides where there is no world beyond it.
TEST_F(LevelSelection, TheArrowsPageThroughTheDestinationsInTheirOrder) {
    Main::GameData::SetCurrentLevelIndex(5);
    LoadMenus();
    auto* view = Find<Menu::LevelSelector::LevelsView>("Screens/Levels");
    auto shown = [](const char* arrow) {
        return Engine::Scene::Active().Find(std::string("Screens/Levels/") + arrow)->ActiveSelf();
    };
    // The view has no world until one is picked, so the test enters through the first tile and
    // pages on from there.
    Find<Menu::LevelSelector::WorldSelector>("Screens/Home/near")->HandleButtonClick();
    Frames(1);
    EXPECT_FALSE(shown("Previous"));
    EXPECT_TRUE(shown("Next"));
    // No frame runs after this call: the name must be unchanged at once, with the view still at
    // the first world.
    view->ShowPreviousWorld();  // nothing before the first world
    EXPECT_EQ(TextAt("Screens/Levels/Name"), "Near");

    view->ShowNextWorld();
    Frames(1);
    EXPECT_EQ(TextAt("Screens/Levels/Name"), "Far");
    EXPECT_EQ(Find<Engine::Image>("Screens/Levels/Background")->Sprite.Path(),
              "Sprites/far_levels.svg");
    std::vector<LevelSelectButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_EQ(buttons.front()->LevelIndex, 10);
    // Paging is not tied to progress. The "Far" tile is locked at level 5, yet the arrow leads to
    // its levels, shown locked.
    EXPECT_TRUE(buttons.front()->Locked);
    EXPECT_TRUE(shown("Previous"));
    // "Far" is the last world, so its next arrow is hidden; the call below checks that the method
    // itself stops there too, even without the arrow.
    EXPECT_FALSE(shown("Next"));
    view->ShowNextWorld();  // nothing after the last one
    EXPECT_EQ(TextAt("Screens/Levels/Name"), "Far");

    // Going back restores the first level index as well as the name, so the grid is rebuilt in
    // this direction too.
    view->ShowPreviousWorld();
    Frames(1);
    EXPECT_EQ(TextAt("Screens/Levels/Name"), "Near");
    EXPECT_EQ(Buttons().front()->LevelIndex, 0);
}

TEST_F(LevelSelection, CompletedFacesFollowTheFixedPatternAndCompletedWinsOverLocked) {
    struct Case {
        int Index;
        int Face;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{3, 1}, Case{4, 2}, Case{11, 2}, Case{12, 3},
                          Case{13, 2}, Case{22, 1}, Case{35, 2}}) {
        // The same index must give the same face each time, or a completed level would change its
        // look between visits. The samples cover faces 1, 2 and 3.
        EXPECT_EQ(LevelSelectButton::PatternFor(c.Index), c.Face) << c.Index;
    }
    // A bare parent is enough: CreateButton is static and needs no spawner component in the scene.
    Load(Json::array({{{"name", "Holder"}, {"components", Json::array({Rect()})}}}));
    auto* button = Menu::LevelSelector::LevelsButtonsSpawner::CreateButton(
        {"templates/LevelButton.json"}, Engine::Scene::Active().Find("Holder"), 13);
    ASSERT_NE(button, nullptr);
    // Both flags are on, a mix that the screens above do not show: there a button is either
    // completed or locked. The face then comes from the pattern, 13 giving done2.svg, while the
    // Done and Lock signs are both switched on.
    button->Initialize(13, true, true);
    EXPECT_EQ(button->GetGameObject()->GetComponent<Engine::Image>()->Sprite.Path(),
              "Sprites/done2.svg");
    EXPECT_TRUE(
        button->GetGameObject()->GetTransform().Find("Done")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(
        button->GetGameObject()->GetTransform().Find("Lock")->GetGameObject()->ActiveSelf());
}

TEST_F(LevelSelection, TheHomeLabelNeverShowsALevelPastTheHighestAuthoredOne) {
    struct Case {
        int Current;
        const char* Label;
    };
    // The label shows the index plus one, held to the highest authored level. With indices 0 to 19
    // on disk, 7 gives "Level 8", 19 gives "Level 20", and both 20 and 199 stay at "Level 20".
    for (const Case& c : {Case{0, "Level 1"}, Case{7, "Level 8"}, Case{19, "Level 20"},
                          Case{20, "Level 20"}, Case{199, "Level 20"}}) {
        SCOPED_TRACE(c.Current);
        Restart();
        content.Use();
        Localization::LocalizationSystem::Initialize();
        Main::GameData::SetCurrentLevelIndex(c.Current);
        LoadMenus();
        EXPECT_EQ(TextAt("Screens/Home/Label"), c.Label);
    }
}

TEST_F(LevelSelection, TenQuickLogoTapsCompleteEveryLevelUpTo199AndAPauseStartsOver) {
    // No level is set first, so the current index starts at 0, and any change to it below comes
    // from the taps.
    LoadMenus();
    Menu::Home* home = HomeScreen();
    for (int i = 0; i < 9; ++i) {
        home->HandleLogoClick();
        Frames(20);  // a third of a second between taps
    }
    // With the 20 frames after the ninth tap this makes 80 frames without a tap, long enough to
    // end the burst, whereas gaps of 20 frames keep it alive.
    Frames(60);  // the burst runs out
    // If the nine earlier taps still counted, this would be the tenth; instead it is the first of
    // a new burst.
    home->HandleLogoClick();
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 0) << "nine taps and a pause do nothing";
    EXPECT_EQ(Engine::Haptics::Count(Engine::HapticKind::HeavyImpact), 0);
    // These eight bring the new burst to nine taps, one short of the goal, so the level index must
    // still be 0.
    for (int i = 0; i < 8; ++i) {
        Frames(20);
        home->HandleLogoClick();
    }
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 0);
    Frames(20);
    home->HandleLogoClick();
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 199) << "the tenth tap of an unbroken burst";
    EXPECT_EQ(Engine::Haptics::Count(Engine::HapticKind::HeavyImpact), 1);
    // The counter starts again after the tenth tap. If it did not, this eleventh one would give a
    // second haptic pulse.
    home->HandleLogoClick();
    EXPECT_EQ(Engine::Haptics::Count(Engine::HapticKind::HeavyImpact), 1) << "a new burst begins";
}

TEST_F(LevelSelection, TenQuickTapsOnTheGraphicsOpenTheMediationDebugger) {
    // The debugger flag is static in the SDK's class, so it is cleared before the test and again
    // at its end for those that follow.
    Engine::Max::MaxSdk::Reset();
    LoadMenus();
    Menu::Home* home = HomeScreen();
    // Nine taps, 10 frames apart, stay one short; the tenth follows below within the same burst.
    for (int i = 0; i < 9; ++i) {
        home->HandleGraphicsClick();
        Frames(10);
    }
    EXPECT_FALSE(Engine::Max::MaxSdk::IsMediationDebuggerShown());
    home->HandleGraphicsClick();
    EXPECT_TRUE(Engine::Max::MaxSdk::IsMediationDebuggerShown());
    EXPECT_EQ(Engine::Haptics::Count(Engine::HapticKind::HeavyImpact), 1);
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 0) << "the logo's counter is its own";
    Engine::Max::MaxSdk::Reset();
}

TEST_F(LevelSelection, TheHomeScreenFollowsALanguageChangedOverIt) {
    Main::GameData::SetCurrentLevelIndex(2);
    // Set by name, so that the first expectations do not depend on the language of the machine.
    Localization::LocalizationSystem::SetLanguage(Engine::SystemLanguage::English);
    LoadMenus();
    EXPECT_EQ(TextAt("Screens/Home/Label"), "Level 3");
    EXPECT_EQ(TextAt("Screens/Home/near/Name"), "Near");
    // No frame runs between the change and the checks, so the labels have to refresh within the
    // SetLanguage call itself. Index 2 is shown as 3 in both languages.
    Localization::LocalizationSystem::SetLanguage(Engine::SystemLanguage::French);
    EXPECT_EQ(TextAt("Screens/Home/Label"), "Niveau 3");
    EXPECT_EQ(TextAt("Screens/Home/near/Name"), "Proche");
    EXPECT_EQ(TextAt("Screens/Home/far/Name"), "Far") << "a key the language lacks falls back";
}

namespace {

// The plain levels page in a scroll view 520 units tall, under a screen canvas.
class PlainLevelsPage : public LevelSelection {
protected:
    // Builds a page whose LevelsPage component fills the content with buttons and adjusts the
    // view. The base fixture's files are still needed, as they hold the button template and its
    // sprites.
    void LoadPage() {
        auto ref = [](const std::string& path, const char* component) {
            return Json{{"ref", path}, {"component", component}};
        };
        // The content hangs from the top edge and its height comes from the grid through the size
        // fitter. Four columns of 180 with three gaps of 24 take 792 units, and a row with its gap
        // takes 180 + 30 = 210.
        Json content = {
            {"name", "Content"},
            {"components",
             Json::array({{{"type", "RectTransform"},
                           {"AnchorMin", {0, 1}},
                           {"AnchorMax", {1, 1}},
                           {"Pivot", {0.5, 1}},
                           {"SizeDelta", {0, 0}}},
                          {{"type", "GridLayoutGroup"},
                           {"CellSize", {180, 180}},
                           {"Spacing", {24, 30}},
                           {"Constraint", "FixedColumnCount"},
                           {"ConstraintCount", 4}},
                          {{"type", "ContentSizeFitter"}, {"VerticalFit", "PreferredSize"}},
                          {{"type", "LevelsPage"},
                           {"_scrollRect", ref("Page/Viewport", "ScrollRect")},
                           {"_buttonTemplate", "templates/LevelButton.json"}}})}};
        // As authored the view is 1920 - 100 - 1200 = 620 units tall. The page raises the bottom
        // offset from 100 to 200 when it loads, which leaves the 520 units the scroll tests count
        // on. Inertia is off, so the content does not drift on after a scroll.
        Json viewport = {
            {"name", "Viewport"},
            {"components", Json::array({{{"type", "RectTransform"},
                                         {"AnchorMin", {0, 0}},
                                         {"AnchorMax", {1, 1}},
                                         {"OffsetMin", {40, 100}},
                                         {"OffsetMax", {-40, -1200}}},
                                        {{"type", "Image"}},
                                        {{"type", "RectMask2D"}},
                                        {{"type", "ScrollRect"},
                                         {"Content", ref("Page/Viewport/Content", "RectTransform")},
                                         {"Inertia", false},
                                         {"MovementType", "Clamped"}}})},
            {"children", Json::array({content})}};
        // At 1080 by 1920 the scaler's factor is 1 and a canvas unit is one pixel; other sizes
        // weigh width and height equally.
        Load(Json::array({{{"name", "Page"},
                           {"components", Json::array({{{"type", "RectTransform"}},
                                                       {{"type", "Canvas"}},
                                                       {{"type", "CanvasScaler"},
                                                        {"ReferenceResolution", {1080, 1920}},
                                                        {"MatchWidthOrHeight", 0.5}}})},
                           {"children", Json::array({viewport})}}}));
    }
    static Engine::RectTransform* ViewportRect() {
        return Find<Engine::RectTransform>("Page/Viewport");
    }
    static Engine::ScrollRect* Scroll() { return Find<Engine::ScrollRect>("Page/Viewport"); }
};

}  // namespace

TEST_F(PlainLevelsPage, ListsTheFirstThirtyLevelsWithTheirFacesAndStartsTheOpenOnes) {
    Main::GameData::SetCurrentLevelIndex(9);
    // A root without any references is enough to record the starts. It is loaded first, so that
    // Instance is already set when the page comes up.
    Load(Json::array({{{"name", "Root"}, {"components", Json::array({{{"type", "TestRoot"}}})}}}));
    LoadPage();
    Frames(1);
    std::vector<LevelSelectButton*> buttons;
    for (Engine::Transform* child :
         Engine::Scene::Active().Find("Page/Viewport/Content")->GetTransform().Children()) {
        buttons.push_back(child->GetGameObject()->GetComponent<LevelSelectButton>());
    }
    // The page lists thirty buttons although only twenty level files are written, so its length
    // does not come from the files on disk.
    ASSERT_EQ(buttons.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(buttons[static_cast<size_t>(i)]->LevelIndex, i);
        EXPECT_EQ(buttons[static_cast<size_t>(i)]->Locked, i > 9) << i;
    }
    // Level 9 is the current one and starts; level 10 is the first locked one, and its tap must
    // leave no entry.
    buttons[9]->HandleButtonClick();
    buttons[10]->HandleButtonClick();
    EXPECT_EQ(Find<TestRoot>("Root")->Started, (std::vector<int>{9}));
}

TEST_F(PlainLevelsPage, TheViewMakesRoomAtTheBottomAndOnTallScreensAtTheTop) {
    struct Case {
        int Width;
        int Height;
        Engine::Vector2 OffsetMin;
        Engine::Vector2 OffsetMax;
    };
    // Both screens get a bottom offset of 200 instead of the authored 100. The ordinary one keeps
    // its top offset and has its left offset go from 40 to 0; the tall one keeps 40 at the left
    // and moves its upper edge from -1200 to -531.72.
    for (const Case& c :
         {Case{1080, 1920, {0, 200}, {-40, -1200}}, Case{1125, 2436, {40, 200}, {-40, -531.72f}}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        Restart();
        content.Use();
        // The size is set before loading, because the page works out its offsets as it comes up;
        // the checks follow without a frame in between.
        Engine::Screen::SetSize(c.Width, c.Height);
        LoadPage();
        EXPECT_EQ(ViewportRect()->OffsetMin(), c.OffsetMin);
        EXPECT_EQ(ViewportRect()->OffsetMax(), c.OffsetMax);
    }
}

TEST_F(PlainLevelsPage, ScrollsTowardsTheRowOfTheCurrentLevelOnceLaidOut) {
    struct Case {
        int Current;
        // Normalized scroll position, 1 at the top and 0 at the bottom. Four levels make a row, so
        // level 13 is in row 13 / 4 = 3 and gives 1 - 3 / 25 = 0.88. Level 120 would be row 30,
        // beyond the scale, and ends at 0. The scale is 25 rows, not the eight that thirty buttons
        // fill.
        float Position;
    };
    // Row 3 of 25 rows, row 0 (the top) and a row past the 25th (clamped to the bottom).
    for (const Case& c : {Case{13, 1.0f - 3.0f / 25.0f}, Case{0, 1.0f}, Case{120, 0.0f}}) {
        SCOPED_TRACE(c.Current);
        Restart();
        content.Use();
        Main::GameData::SetCurrentLevelIndex(c.Current);
        LoadPage();
        // Starts halfway, away from each expected position, so that a page which does not scroll
        // by itself fails in all three cases.
        Scroll()->SetVerticalNormalizedPosition(0.5f);
        // The page has to be laid out before its scroll can start, and the movement itself takes
        // some frames; the small tolerance below allows for the rest.
        Frames(40);
        EXPECT_NEAR(Scroll()->VerticalNormalizedPosition(), c.Position, 1e-3f);
    }
}

TEST_F(PlainLevelsPage, ScrollingToATargetMovesTheContentJustByTheTargetAndItsPadding) {
    LoadPage();
    // Lets the layout settle first, so that a later shift of the content comes from the call under
    // test.
    Frames(2);
    Engine::RectTransform* contentRect = Find<Engine::RectTransform>("Page/Viewport/Content");
    struct Case {
        const char* What;
        float TargetY;  // in the view's own space; the view is 520 units tall
        // Expected change of the content's local y. Negative moves the content down to show what
        // lies above the view, positive moves it up for what lies below.
        float Moved;
    };
    // The view reaches from -260 to 260 around its centre. A target of height 180 at 300 lies
    // above it, and the content moves by the target's height plus the upper padding, 180 + 10 =
    // 190. At -300 it moves by 180 + 20 = 200. At 100 the target spans 10 to 190, fully in view,
    // and nothing moves.
    for (const Case& c :
         {Case{"above the view", 300.0f, -(180.0f + 10.0f)},
          Case{"below the view", -300.0f, 180.0f + 20.0f}, Case{"inside the view", 100.0f, 0.0f}}) {
        SCOPED_TRACE(c.What);
        // The target hangs under the viewport and not under the content, so its position is given
        // straight in the view's space and the content's offset plays no part in it.
        Engine::GameObject* target =
            Engine::GameObject::Create("Target", ViewportRect()->GetGameObject());
        auto& rect = Engine::RectTransform::Ensure(target);
        rect.SetSizeDelta({180.0f, 180.0f});
        rect.SetAnchoredPosition({0.0f, c.TargetY});
        // Brings the new rectangle up to date at once, as no frame runs between placing the target
        // and scrolling to it.
        Engine::Canvas::ForceUpdateCanvases();
        // The content is not moved back between cases, so each one measures the difference from
        // where the previous one left it.
        const float before = contentRect->GetTransform().LocalPosition().y;
        Utils::ScrollRectUtils::ScrollToVertical(*Scroll(), rect, 10.0f, 20.0f);
        EXPECT_NEAR(contentRect->GetTransform().LocalPosition().y - before, c.Moved, 1e-3f);
        // Scrolling must change the vertical position alone and leave the depth at 0.
        EXPECT_EQ(contentRect->GetTransform().LocalPosition().z, 0.0f);
        // Removed at once, so that the next case does not have the old target beside its own under
        // the viewport.
        Engine::DestroyImmediate(target);
    }
}
