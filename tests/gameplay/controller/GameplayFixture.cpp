/*
 * Gives the gameplay tests a small playable game: made-up bags, items and levels in a test content
 * folder, a scene wired by JSON references, and helpers that act as the player's finger. The order
 * matters. SetUp writes the templates and switches to the folder, WriteLevel adds levels,
 * BuildScene loads the scene and finds the objects the helpers share, and StartAndSettle then
 * starts a level. The pointer helpers go through the engine's input queue and run frames, so the
 * real controller handles them. Results are read back from the spawner, the analytics record and
 * the audio playback count.
 */
#include "tests/gameplay/controller/GameplayFixture.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FrameLoop.h"
#include "platform/services/AnalyticsRecord.h"

namespace Testing {
namespace {

using Engine::Json;

// The root with the scene's references, and nothing else.
class TestRoot : public Main::GameRoot {
public:
    // Requests to the root to start a level do nothing, so a finished level does not lead into
    // another through it.
    void StartLastLevel() override {}
    void StartLevel(int) override {}
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        // Clears the pointer just when it is still this root's own, so a root that has since taken
        // over is left in place.
        if (Instance == this) {
            Instance = nullptr;
        }
    }
    // The names must match the keys of the TestRoot entry in BuildScene, which is where the
    // references come from.
    void Fields(Engine::FieldVisitor& v) override {
        v.Field("_masterCanvas", _masterCanvas);
        v.Field("_popupsCanvas", _popupsCanvas);
        v.Field("_mainCamera", _mainCamera);
        v.Field("_levelsManager", _levelsManager);
        v.Field("_gameplayController", _gameplayController);
    }
};
// Lets the scene JSON name this class as a component type.
LUGORA_REGISTER_COMPONENT(TestRoot);

// The sides are 2 * half long and centred on the origin: 0.3 gives corners at -0.3 and 0.3. The
// references use the object's own name, so the name passed in must be the one the template's root
// carries.
Json Square(const std::string& name, float half) {
    return {{"name", name},
            {"tag", "Draggable"},
            {"components",
             {{{"type", "SpriteRenderer"}},
              {{"type", "PolygonCollider2D"},
               {"Points", {{-half, -half}, {half, -half}, {half, half}, {-half, half}}}},
              {{"type", "WorldItem"},
               {"_spriteRenderer", {{"ref", name}, {"component", "SpriteRenderer"}}},
               {"_polygonCollider2D", {{"ref", name}, {"component", "PolygonCollider2D"}}}}}}};
}

// A 4 x 3 box split by `dividers` thin walls spread evenly across it.
Json Box(const std::string& name, int dividers) {
    // The outline is centred on the origin, and a level's BagPosition moves it into place.
    // Dividers are children with a collider but no Bag of their own.
    Json box = {
        {"name", name},
        {"components",
         {{{"type", "SpriteRenderer"}},
          {{"type", "PolygonCollider2D"}, {"Points", {{-2, -1.5}, {2, -1.5}, {2, 1.5}, {-2, 1.5}}}},
          {{"type", "Bag"},
           {"_polygonCollider2D", {{"ref", name}, {"component", "PolygonCollider2D"}}}}}}};
    // Set before the loop so that a box without dividers still has a children list, an empty one.
    box["children"] = Json::array();
    for (int i = 1; i <= dividers; ++i) {
        // Splits the width of 4 into dividers + 1 equal rooms: one divider stands at x = 0, two
        // stand at about -0.67 and 0.67. Each is 0.1 thick and as high as the box.
        const float x = -2.0f + 4.0f * static_cast<float>(i) / static_cast<float>(dividers + 1);
        box["children"].push_back(
            {{"name", "Divider " + std::to_string(i)},
             {"components",
              {{{"type", "PolygonCollider2D"},
                {"Points",
                 {{x - 0.05, -1.5}, {x + 0.05, -1.5}, {x + 0.05, 1.5}, {x - 0.05, 1.5}}}}}}});
    }
    return box;
}

Json Ref(const std::string& path, const std::string& component = "") {
    Json r = {{"ref", path}};
    // Without a component the reference means the object itself, as for _gameplayCanvas or a
    // finger's Hand.
    if (!component.empty()) {
        r["component"] = component;
    }
    return r;
}

// Both anchors are the same point, so the size is exactly SizeDelta, whatever the size of the
// parent.
Json RectAt(Json anchor, Json position, Json size) {
    return {{"type", "RectTransform"},
            {"AnchorMin", anchor},
            {"AnchorMax", anchor},
            {"AnchoredPosition", position},
            {"SizeDelta", size}};
}

// Anchors on opposite corners with no size added make the rectangle as large as its parent.
Json FullRect() {
    return {{"type", "RectTransform"},
            {"AnchorMin", {0, 0}},
            {"AnchorMax", {1, 1}},
            {"SizeDelta", {0, 0}}};
}

}  // namespace

void GameplayFixture::SetUp() {
    UIFixture::SetUp();
    Engine::Scene::Active().Clear();  // the fixture's own scene brings its event system
    // The real clips are copied because the audio sources in BuildScene name them by the same
    // relative path. Overwriting is asked for because copy_file otherwise reports an error when
    // the target exists.
    for (const char* sound : {OkSound, ErrorSound}) {
        std::filesystem::create_directories(content.Root() / "Sounds");
        std::filesystem::copy_file(std::filesystem::path(LUGORA_SOURCE_DIR "/content") / sound,
                                   content.Root() / sound,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    content.Write("templates/Bags/Box.json", Box("Box", 0).dump());
    content.Write("templates/Bags/DividerBox.json", Box("DividerBox", 1).dump());
    content.Write("templates/Bags/ThreeRoomBox.json", Box("ThreeRoomBox", 2).dump());
    // Half sides, so Sq is 0.6 wide and its SurfaceArea is 4 * 0.3 * 0.3 = 0.36.
    const std::pair<const char*, float> items[] = {{"Small", 0.2f}, {"Sq", 0.3f}, {"Big", 0.4f}};
    for (const auto& [name, half] : items) {
        content.Write(std::string("templates/Items/") + name + ".json", Square(name, half).dump());
        // The record and the template share a name but live in different folders; the record's
        // Prefab leads to the template.
        content.Write(std::string("Items/") + name + ".json",
                      Json{{"type", "ItemData"},
                           {"Prefab", std::string("templates/Items/") + name + ".json"},
                           {"SurfaceArea", 4 * half * half}}
                          .dump());
    }
    content.Use();
    // The root holds a bare pointer here, which TearDown has to reset.
    Main::GameRoot::GameCenter = &gameCenter;
    Framework::Analytics::AnalyticsController::Initialize();
}

void GameplayFixture::TearDown() {
    // Undoes SetUp in reverse, so analytics and the game center are let go before the base fixture
    // takes down its own part.
    Framework::Analytics::AnalyticsController::Shutdown();
    Main::GameRoot::GameCenter = nullptr;
    UIFixture::TearDown();
}

// Writes one level record; call it after SetUp and before starting that level. ItemsToSpawn and
// Hints are filled in step, so entry i of both belongs to the same item: the first has its start,
// the second its place in the bag. Last-minute items get a start but no hint.
void GameplayFixture::WriteLevel(int index, const std::vector<ItemAt>& items, Json options,
                                 const std::vector<ItemAt>& lastMinute) {
    auto entry = [](const ItemAt& item, Engine::Vector2 at) {
        return Json{{"Item", std::string("Items/") + item.Item + ".json"},
                    {"Position", {at.x, at.y}},
                    {"Rotation", {{"z", 0}}},
                    {"BlockMovement", item.BlockMovement}};
    };
    Json level = {{"type", "Level"},
                  {"LevelIndex", index},
                  {"WorldIndex", 0},
                  {"BagPrefab", "templates/Bags/Box.json"},
                  {"BagPosition", {BagAt.x, BagAt.y, 0}},
                  {"CameraOrthographicSize", 5},
                  {"DustBinDisabled", false},
                  {"Hints", Json::array()},
                  {"ItemsToSpawn", Json::array()},
                  {"LastMinuteItems", Json::array()}};
    for (const ItemAt& item : items) {
        level["ItemsToSpawn"].push_back(entry(item, item.Start));
        level["Hints"].push_back(entry(item, item.Hint));
    }
    for (const ItemAt& item : lastMinute) {
        level["LastMinuteItems"].push_back(entry(item, item.Start));
    }
    // Options come last and replace whole values by key, they are not merged. Passing BagPrefab
    // swaps the plain box for another, and passing Hints would drop the ones just collected.
    for (auto& [key, value] : options.items()) {
        level[key] = value;
    }
    content.Write("Levels/Level_" + std::to_string(index) + ".json", level.dump());
    // Records are cached once read, so without this a level written again under the same index
    // could still be served in its old form.
    Engine::Records::ClearCache();
}

// Loads the whole scene and fills in the pointers the other helpers use. Levels are started
// separately, so a test can write its own first.
void GameplayFixture::BuildScene() {
    const Json gc = Ref("Gameplay", "GameplayController");
    // The innermost braces make one object and the pair around them a list. Without that pair,
    // components would be an object instead of a list.
    auto audio = [](const char* name, const char* clip) {
        return Json{{"name", name}, {"components", {{{"type", "AudioSource"}, {"Clip", clip}}}}};
    };
    // The path begins with Gameplay, so these objects must stay children of the controller's
    // object for _finger to be found.
    auto finger = [](const char* name) {
        return Json{
            {"name", name},
            {"components",
             {{{"type", "FingerController"},
               {"_finger", Ref(std::string("Gameplay/") + name + "/Hand")}}}},
            {"children", {{{"name", "Hand"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}};
    };
    // Two objects are called Gameplay: this screen and the controller's object. References to the
    // screen and what it contains therefore spell out MasterCanvas/Gameplay, while a bare Gameplay
    // means the controller's object.
    const Json gameplayScreen = {
        {"name", "Gameplay"},
        {"components", {FullRect(), {{"type", "UICanvas"}, {"_canvasName", "Gameplay"}}}},
        {"children",
         {{{"name", "Label"},
           {"components", {RectAt({0.5, 1}, {0, -120}, {500, 120}), {{"type", "Text"}}}}},
          {{"name", "HintButton"},
           {"components",
            {RectAt({1, 0}, {-130, 170}, {180, 180}),
             {{"type", "Image"}},
             {{"type", "Button"}},
             {{"type", "HintButton"}}}}},
          // A control lying over the board, left of the bag.
          {{"name", "Control"},
           {"components",
            {RectAt({0, 0.5}, {100, -100}, {160, 160}),
             {{"type", "Image"}},
             {{"type", "Button"}}}}},
          {{"name", "DustBin"},
           {"active", false},
           {"components",
            {RectAt({0.5, 0}, {0, 170}, {130, 130}),
             {{"type", "Image"}},
             {{"type", "DustBin"},
              {"_image", Ref("MasterCanvas/Gameplay/DustBin", "Image")},
              {"_tutorial", Ref("MasterCanvas/Gameplay/DustBin/Tutorial")}}}},
           {"children",
            {{{"name", "Tutorial"}, {"components", {RectAt({0.5, 0.5}, {-100, 0}, {50, 50})}}}}}},
          {{"name", "PopupMessage"},
           {"components",
            {FullRect(),
             {{"type", "PopupMessage"},
              {"_window", Ref("MasterCanvas/Gameplay/PopupMessage/Window", "RectTransform")},
              {"_messageText", Ref("MasterCanvas/Gameplay/PopupMessage/Window", "Text")}}}},
           {"children",
            {{{"name", "Window"},
              {"components",
               {RectAt({0.5, 1}, {0, -330}, {900, 230}),
                {{"type", "Text"}, {"RaycastTarget", false}}}}}}}},
          {{"name", "ContinueButton"},
           {"components",
            {RectAt({0.5, 0}, {0, 300}, {600, 180}),
             {{"type", "Image"}},
             {{"type", "Button"}},
             {{"type", "ContinueButton"}}}}},
          {{"name", "LastMinuteItems"},
           {"components",
            {FullRect(),
             {{"type", "LastMinuteItemsAnimation"},
              {"_root", Ref("MasterCanvas/Gameplay/LastMinuteItems/Banner")},
              {"_itemImage", Ref("MasterCanvas/Gameplay/LastMinuteItems/Banner/Item", "Image")}}}},
           {"children",
            {{{"name", "Banner"},
              {"components", {FullRect()}},
              {"children",
               {{{"name", "Panel"},
                 {"components",
                  {FullRect(),
                   {{"type", "Image"}, {"Color", "#FFFFFFC0"}, {"RaycastTarget", false}}}}},
                {{"name", "Item"},
                 {"components",
                  {RectAt({0.5, 0.5}, {0, 0}, {100, 100}),
                   {{"type", "Image"}, {"RaycastTarget", false}}}}}}}}}}}}}};
    // Root refers to canvases that come further down the list, so references go by path and not by
    // position. Renaming or moving an object here means changing each path that runs through it.
    const Json scene = {
        {"objects",
         {{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"transform", {{"position", {0, 0, -10}}}},
           {"components", {{{"type", "Camera"}, {"OrthographicSize", 5}}}}},
          {{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}},
          {{"name", "Levels"}, {"components", {{{"type", "LevelsManager"}}}}},
          {{"name", "Notifications"}, {"components", {{{"type", "Notifications"}}}}},
          {{"name", "Root"},
           {"components",
            {{{"type", "TestRoot"},
              {"_masterCanvas", Ref("MasterCanvas", "UIMasterCanvas")},
              {"_popupsCanvas", Ref("PopupsCanvas", "UIMasterCanvas")},
              {"_mainCamera", Ref("Main Camera", "Camera")},
              {"_levelsManager", Ref("Levels", "LevelsManager")},
              {"_gameplayController", gc}}}}},
          {{"name", "Board"},
           {"components",
            {{{"type", "LevelSpawner"},
              {"_mainCamera", Ref("Main Camera", "Camera")},
              {"_levelsManager", Ref("Levels", "LevelsManager")}}}}},
          {{"name", "Gameplay"},
           {"components",
            {{{"type", "GameplayController"},
              {"_lvlText", Ref("MasterCanvas/Gameplay/Label", "Text")},
              {"_gameplayCanvas", Ref("MasterCanvas/Gameplay")},
              {"_hintButton", Ref("MasterCanvas/Gameplay/HintButton", "HintButton")},
              {"_arrowHintController", Ref("Gameplay/Arrow", "FingerController")},
              {"_fingerController", Ref("Gameplay/Finger", "FingerController")},
              {"_continueButton", Ref("MasterCanvas/Gameplay/ContinueButton", "ContinueButton")},
              {"_levelSpawner", Ref("Board", "LevelSpawner")},
              {"_gameplayAudio", Ref("Gameplay", "GameplayAudioController")},
              {"_lastMinuteItemsAnimation",
               Ref("MasterCanvas/Gameplay/LastMinuteItems", "LastMinuteItemsAnimation")},
              {"_popupMessage", Ref("MasterCanvas/Gameplay/PopupMessage", "PopupMessage")},
              {"_dustbin", Ref("MasterCanvas/Gameplay/DustBin", "DustBin")}},
             {{"type", "GameplayAudioController"},
              {"_okAudioSource", Ref("Gameplay/Ok", "AudioSource")},
              {"_errorAudioSource", Ref("Gameplay/Error", "AudioSource")}}}},
           {"children",
            {audio("Ok", OkSound), audio("Error", ErrorSound), finger("Finger"), finger("Arrow")}}},
          {{"name", "MasterCanvas"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "Canvas"}},
             {{"type", "CanvasScaler"},
              {"ReferenceResolution", {1080, 1920}},
              {"MatchWidthOrHeight", 0.5}},
             {{"type", "UIMasterCanvas"}}}},
           {"children",
            {{{"name", "Home"},
              {"components", {FullRect(), {{"type", "UICanvas"}, {"_canvasName", "Home"}}}}},
             gameplayScreen}}},
          {{"name", "PopupsCanvas"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "Canvas"}, {"SortingOrder", 10}},
             {{"type", "CanvasScaler"},
              {"ReferenceResolution", {1080, 1920}},
              {"MatchWidthOrHeight", 0.5}},
             {{"type", "UIMasterCanvas"}}}},
           {"children",
            {{{"name", "NeedHelp"},
              {"components",
               {FullRect(), {{"type", "UICanvas"}, {"_canvasName", "NeedHelp"}}}}}}}}}}};
    std::string error;
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(scene, "gameplay.json", error)) << error;
    Engine::Scene& active = Engine::Scene::Active();
    controller = active.FindObjectOfType<Gameplay::GameplayController>();
    spawner = active.FindObjectOfType<Gameplay::Levels::LevelSpawner>();
    // The bin is inactive in the scene JSON, so the search has to include inactive objects.
    bin = active.FindObjectOfType<Gameplay::DustBin>(true);
    camera = active.FindObjectOfType<Engine::Camera>();
    // A canvas not called MasterCanvas is taken as the popups one, which works as long as the
    // scene has exactly these two.
    for (auto* canvas : active.FindObjectsOfType<Gameplay::UI::UIMasterCanvas>()) {
        (canvas->GetGameObject()->Name() == "MasterCanvas" ? master : popups) = canvas;
    }
    ASSERT_TRUE(controller && spawner && bin && camera && master && popups);
    // Tests give pointer positions in world units, and this mapping turns them into screen points.
    // It reads camera at each call, so it has to be installed after the camera was found, and
    // pointer helpers work from here on.
    Engine::Input::SetWorldToScreen([this](Engine::Vector2 world) {
        return camera->WorldToScreenPoint({world.x, world.y, 0}).XY();
    });
}

// The 1.6 s let the opening of the level play out, so that items rest at their starts before a
// test touches them.
void GameplayFixture::StartAndSettle(int index) {
    controller->StartGame(index);
    RunSeconds(1.6);
}

void GameplayFixture::RunSeconds(double seconds) {
    // RunFor is given the game time to stop at and not a length: at 1.6 s, RunSeconds(2.3) passes
    // 3.9.
    Engine::FrameLoop::RunFor(Engine::Time::GameTimeDouble() + seconds);
}

// The event is just queued, and the frame that follows delivers it. A test can therefore check the
// effect as soon as the call returns; moving and releasing work the same way.
void GameplayFixture::Press(Engine::Vector2 world) {
    Engine::Input::QueuePointerDown(Engine::Input::WorldToScreen(world));
    Frames(1);
}

void GameplayFixture::MovePointer(Engine::Vector2 world) {
    Engine::Input::QueuePointerMove(Engine::Input::WorldToScreen(world));
    Frames(1);
}

void GameplayFixture::ReleasePointer(Engine::Vector2 world) {
    Engine::Input::QueuePointerUp(Engine::Input::WorldToScreen(world));
    Frames(1);
}

// Takes eight frames: one press, six moves and one release. The last move already reaches the
// target, so the item has been tested there before it is let go.
void GameplayFixture::Drag(Engine::Vector2 from, Engine::Vector2 to) {
    Press(from);
    constexpr int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        // The cast keeps the division in floats. With whole numbers the first five steps would all
        // give 0 and the pointer would jump at the end.
        MovePointer(Engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    }
    ReleasePointer(to);
}

Engine::Vector2 GameplayFixture::ScreenToWorld(Engine::Vector2 screen) const {
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0}).XY();
}

// The middle of the DustBin rectangle in BuildScene: half of the 1080 width, and 170 up from the
// bottom edge. Move both together.
Engine::Vector2 GameplayFixture::BinPoint() const {
    return ScreenToWorld({540, 170});
}

// Leaves out spawned entries whose object is gone, such as an item thrown into the bin. Positions
// therefore shift: after the first of three is thrown away, the former second is at the front.
std::vector<Gameplay::WorldItem*> GameplayFixture::Items() const {
    std::vector<Gameplay::WorldItem*> items;
    for (const auto& item : spawner->SpawnedItems()) {
        if (item) {
            items.push_back(item.Get());
        }
    }
    return items;
}

Engine::Vector2 GameplayFixture::At(const Gameplay::WorldItem* item) {
    return item->GetTransform().Position().XY();
}

// Reads the whole record anew at each call, so the result covers everything recorded in it so far,
// oldest first. If the file cannot be opened the list is empty.
std::vector<Json> GameplayFixture::Events(const std::string& name) const {
    std::vector<Json> events;
    std::ifstream in(Engine::Services::AnalyticsRecord::File());
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that does not parse yields a discarded value, which
        // fails the is_object test and is skipped.
        Json entry = Json::parse(line, nullptr, false);
        if (entry.is_object() && entry["service"] == "Engine" && entry["event"] == name) {
            events.push_back(entry);
        }
    }
    return events;
}

// Counts by clip path, so pass the same constant the audio source was built with.
size_t GameplayFixture::Played(const char* sound) const {
    return Engine::AudioPlayback::CountPlayed(sound);
}

}  // namespace Testing
