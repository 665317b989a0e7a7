// A level from start to finish: what starting saves and reports, the help once the board is
// ready, idle reminders, hints, last-minute items, restarting and leaving, and the plays that
// used to break when one of them overlapped another.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "gameplay/GameData.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "services/notifications/Notifications.h"
#include "tests/gameplay/controller/GameplayFixture.h"

using namespace Gameplay;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Shared board for the tests below. Tests name items by position in `Items()`, so the order in
// each level record matters, and a test that rewrites a record after the scene is built also runs
// the levels manager's `OnEnable` before starting.
class Lifecycle : public Testing::GameplayFixture {
protected:
    // The base fixture comes first, then the level records, and the scene last, because
    // `BuildScene` expects the levels to be written already.
    void SetUp() override {
        GameplayFixture::SetUp();
        // 0: a tutorial with two items; 1: two items; 2: six of three sizes, areas from 0.16
        // to 0.64; 3: two equal largest; 4: last-minute items; 5: a free hint; 6: a free bin.
        WriteLevel(0, {{"Sq", {-1.5f, -2.5f}, {-1, 0}}, {"Sq", {1.5f, -2.5f}, {1, 0}}},
                   {{"ShowTutorial", true}});
        WriteLevel(1, {{"Sq", {-1.5f, -2.5f}, {-1, 0}}, {"Big", {1.5f, -2.5f}, {1, 0}}});
        // The three sizes are mixed on purpose: by area the indexes run 2 and 4 (0.16), 1 and 5
        // (0.36), 0 and 3 (0.64). The hint tests depend on this order, so a moved row changes what
        // they expect.
        WriteLevel(2, {{"Big", {-2, -2}, {-1.4f, 0.8f}},
                       {"Sq", {-1, -2}, {-0.5f, 0.8f}},
                       {"Small", {0, -2}, {0.3f, 0.8f}},
                       {"Big", {1, -2}, {1.4f, -0.8f}},
                       {"Small", {2, -2}, {0.3f, -0.8f}},
                       {"Sq", {-1.5f, -3}, {-0.5f, -0.8f}}});
        // The two equal squares stand at indexes 0 and 2 with a smaller one between them, so only
        // spawn order can decide which of the two counts as the largest.
        WriteLevel(3, {{"Big", {-1.5f, -2.5f}, {-1, 0}},
                       {"Small", {0, -2.5f}, {0, 0}},
                       {"Big", {1.5f, -2.5f}, {1, 0}}});
        // One ordinary item means a single `Pack` is enough to bring up the banner. The two extras
        // go in the last-minute list and name no hint place of their own.
        WriteLevel(4, {{"Sq", {-1.5f, -2.5f}, {-1, 0}}}, {},
                   {{"Small", {0.5f, -2.5f}, {}}, {"Small", {1.5f, -2.5f}, {}}});
        WriteLevel(5,
                   {{"Sq", {-1.5f, -2.5f}, {-1, 0}},
                    {"Sq", {0, -2.5f}, {0, 0}},
                    {"Sq", {1.5f, -2.5f}, {1, 0}}},
                   {{"FreeHint", true}});
        WriteLevel(6, {{"Sq", {-1.5f, -2.5f}, {-1, 0}}, {"Sq", {1.5f, -2.5f}, {1, 0}}},
                   {{"FreeDustBin", true}});
        BuildScene();
    }

    // Hints in the level records are relative to the main bag, while this is compared directly
    // with `At`: with the bag at (0, 1), the hint (-1, 0) means the world point (-1, 1).
    static Vector2 Finish(const WorldItem* item) { return item->FinishPosition.XY(); }
    // Packs the item at its solution place.
    void Pack(WorldItem* item) { Drag(At(item), Finish(item)); }
    // Holds the item over the bin for 0.35 s before letting go. It returns while the item is still
    // shrinking, so a caller that goes on to use item indexes must first wait for it to leave the
    // list.
    void Throw(WorldItem* item) {
        Press(At(item));
        MovePointer(BinPoint());
        RunSeconds(0.35);
        ReleasePointer(BinPoint());
    }
    // True for any visible canvas on the popup master, not just the help. Tests that need a clean
    // reading call `HideAll` first.
    bool NeedHelpShown() const { return popups->AnyCanvasVisible(); }
};

}  // namespace

TEST_F(Lifecycle, StartingSavesProgressReportsItAndPlaysAtMostTheLastAuthoredLevel) {
    // Index 40 is past the last record, 6, so the start falls back to 6. The label counts from one
    // and shows 7, while the saved progress, the score and the event all keep the zero-based 6.
    controller->StartGame(40);
    EXPECT_EQ(controller->LevelIndex(), 6);
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 6);
    const auto* label = Engine::Scene::Active().FindObjectOfType<Engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "lvl 7");  // no language table in this folder: keys show
    ASSERT_EQ(gameCenter.Scores.size(), 1u);
    EXPECT_EQ(gameCenter.Scores[0], std::make_pair(std::string("lugora_level"), std::int64_t{6}));
    ASSERT_EQ(Events("start_game").size(), 1u);
    EXPECT_EQ(Events("start_game")[0]["params"]["level_index"], 6);

    controller->StartGame(2);  // progress never goes down
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 6);
}

TEST_F(Lifecycle, FinishingSavesTheNextIndexLogsTheLevelAndStartsTheNextOne) {
    StartAndSettle(1);
    Pack(Item(0));
    Pack(Item(1));
    // Checked straight after the second drop, with no extra frames in between.
    ASSERT_EQ(Events("finished_level").size(), 1u);
    const Engine::Json params = Events("finished_level")[0]["params"];
    EXPECT_EQ(params["level_index"], 1);
    EXPECT_EQ(params["items"], 2);
    EXPECT_EQ(params["used_hint"], false);
    EXPECT_GT(params["play_time_seconds"].get<double>(), 1.0);
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 2);
    EXPECT_EQ(controller->LevelIndex(), 2);
    // Takes the last event because the list also holds the start of level 1 itself.
    EXPECT_EQ(Events("start_game").back()["params"]["level_index"], 2);
}

// Reads the saved progress back from disk in the frame's update, after the controller's and
// before the frame's end writes the preferences: what a process killed right then leaves.
class SavedProgressProbe : public Engine::Component {
public:
    // Must be set before the component's first update, since calling an empty `std::function`
    // throws. The test below assigns it in the same statement that adds the component.
    std::function<void()> Probe;
    void Update() override { Probe(); }
};

TEST_F(Lifecycle, AFinishedLevelIsOnDiskOnceItIsReportedEvenIfTheFrameNeverEnds) {
    const std::string file = Engine::DataDir::File("prefs.json");
    Engine::Prefs::UseFile(file);
    StartAndSettle(1);
    // Puts a file with the starting progress, 1, on disk before the level is finished. A report
    // that came ahead of the new save would then read that old value instead of 2.
    Engine::Prefs::Save();
    // Stays at -1 if the report never comes, which tells that failure apart from a file without
    // the key (0) and from an old save (1).
    int savedWhenReported = -1;
    Engine::GameObject::Create("Probe")->AddComponent<SavedProgressProbe>()->Probe = [&] {
        // Reads the file only in the first update that sees the report. Later updates could find a
        // newer save and hide a wrong order.
        if (savedWhenReported < 0 && !Events("finished_level").empty()) {
            std::ifstream in(file);
            savedWhenReported =
                Engine::Json::parse(in, nullptr, false).value("CurrentLevelIndex", 0);
        }
    };

    Pack(Item(0));
    Pack(Item(1));
    RunSeconds(1.5);  // the save goes on in the background; the report waits for it

    EXPECT_EQ(savedWhenReported, 2);
}

TEST_F(Lifecycle, FinishingTheLastAuthoredLevelGoesHomeAndItIsPlayedAgainAfterwards) {
    StartAndSettle(6);
    RunSeconds(5.6);  // the bin's notice has gone
    Pack(Item(0));
    Pack(Item(1));
    // The saved index, 7, now points past the last record. That is why the start at the end of
    // this test has to fall back to level 6.
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 7);
    ASSERT_EQ(Events("back_to_home").size(), 1u);
    RunSeconds(1);
    EXPECT_EQ(master->VisibleCanvases().front()->CanvasName(), "Home");
    EXPECT_EQ(Items().size(), 0u);
    controller->StartGame(Main::GameData::CurrentLevelIndex());
    EXPECT_EQ(controller->LevelIndex(), 6);
}

TEST_F(Lifecycle, TheReminderIsScheduledOnceALevelFromIndexFourStarts) {
    // Index 3 is the last one below the limit and 4 the first that schedules, so the two sides of
    // the boundary are both tried.
    for (int level : {0, 3}) {
        controller->StartGame(level);
        Frames(2);
        EXPECT_FALSE(Menu::Notifications::HasScheduled()) << level;
    }
    controller->StartGame(4);
    Frames(2);
    EXPECT_TRUE(Menu::Notifications::HasScheduled());
}

TEST_F(Lifecycle, ContinueRaisesItsEventOnceAndAStartDropsEarlierHandlers) {
    Engine::LogCapture log;
    int continued = 0;
    controller->OnContinued += [&] { ++continued; };
    controller->Continue();
    // The second call must not reach the handler again, so the count stays at 1.
    controller->Continue();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "CONTINUE!!"));
    controller->OnContinued += [&] { ++continued; };
    // The start falls between subscribing and continuing. If it kept the new handler, the count
    // would reach 2.
    controller->StartGame(1);
    controller->Continue();
    EXPECT_EQ(continued, 1);
}

TEST_F(Lifecycle, RestartPlaysTheSameLevelAgainFromAFreshBoard) {
    StartAndSettle(2);
    Pack(Item(0));
    controller->HandleRestart();
    EXPECT_EQ(Items().size(), 0u);  // the new board drops in after the spawn delay
    // Long enough for the spawn delay and the drop. The full count of six and the absence of any
    // `Good` item then show that nothing packed was carried over.
    RunSeconds(1.6);
    EXPECT_EQ(controller->LevelIndex(), 2);
    const auto items = Items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(std::none_of(items.begin(), items.end(),
                             [](const WorldItem* i) { return i->State == ItemStates::Good; }));
    ASSERT_EQ(Events("restart_level").size(), 1u);
    EXPECT_EQ(Events("restart_level")[0]["params"]["level_index"], 2);
}

TEST_F(Lifecycle, RestartRightAfterTheLastDropOfALevelWithExtraItemsReplaysIt) {
    StartAndSettle(4);
    Pack(Item(0));  // the banner is up now
    controller->HandleRestart();
    // After the 1.6 s in which the new board arrives come 4 more, which outlast the 3.6 s banner
    // for two items. A banner left running would have added its extras by then, giving three items
    // instead of one.
    RunSeconds(1.6 + 4);
    EXPECT_EQ(controller->LevelIndex(), 4);
    EXPECT_EQ(Items().size(), 1u);
    EXPECT_EQ(Events("finished_level").size(), 0u);
}

TEST_F(Lifecycle, AFlashingItemAndTheFingerCallForAttentionAfterTwoIdleSeconds) {
    StartAndSettle(1);
    Pack(Item(0));  // one item left
    auto* finger = Engine::Scene::Active().FindObjectsOfType<FingerController>().front();
    const size_t errors = Played(ErrorSound);
    // The idle time counts from the drop: 1.9 s is just short of the limit, and the next 0.2 s
    // brings it to 2.1 s.
    RunSeconds(1.9);
    EXPECT_FALSE(Item(1)->Flashing);
    RunSeconds(0.2);
    EXPECT_TRUE(Item(1)->Flashing);
    EXPECT_TRUE(finger->Visible());  // level indexes up to 4 are guided
    EXPECT_EQ(Played(ErrorSound), errors + 1);
    RunSeconds(1);
    EXPECT_EQ(Played(ErrorSound), errors + 1);  // once per reminder
    Press({0, 4.5f});                           // any touch ends it
    ReleasePointer({0, 4.5f});
    EXPECT_FALSE(Item(1)->Flashing);
    EXPECT_FALSE(finger->Visible());
    // The touch also restarts the idle count, so 2.2 s later a second reminder has sounded and the
    // total is two above the start.
    RunSeconds(2.2);
    EXPECT_EQ(Played(ErrorSound), errors + 2);
}

TEST_F(Lifecycle, WithSeveralItemsLeftOnlyTutorialLevelsFlashOne) {
    StartAndSettle(2);
    RunSeconds(2.5);
    for (const WorldItem* item : Items()) {
        EXPECT_FALSE(item->Flashing);
    }
    // Level 0 still has both its items but is marked as a tutorial, so it flashes one of them, the
    // first in spawn order.
    StartAndSettle(0);
    RunSeconds(1);
    EXPECT_TRUE(Item(0)->Flashing);
    EXPECT_FALSE(Item(1)->Flashing);
}

TEST_F(Lifecycle, TheHelpPopupOpensFiveIdleSecondsAfterAPackedItemOncePerPlay) {
    StartAndSettle(2);
    RunSeconds(6);
    EXPECT_FALSE(NeedHelpShown());  // nothing packed yet
    Pack(Item(0));
    // Six idle seconds without a packed item opened nothing. From the drop, 4.9 s is still too
    // early and 5.1 s is enough.
    RunSeconds(4.9);
    EXPECT_FALSE(NeedHelpShown());
    RunSeconds(0.2);
    EXPECT_TRUE(NeedHelpShown());
    popups->HideAll();
    RunSeconds(1);
    // A second packed item followed by more than five idle seconds would meet the same condition
    // again, so the popup staying shut shows the once-per-play rule.
    Pack(Item(1));
    RunSeconds(6);
    EXPECT_FALSE(NeedHelpShown());
}

TEST_F(Lifecycle, ALevelOpensWithTheTipItsBoardCallsFor) {
    struct Case {
        Engine::Json options;
        bool prePacked;
        const char* tip;  // shown by its key: this folder has no language tables
    };
    // The rows also fix which tip wins: an item packed beforehand beats one divider or several.
    // The last row has no tip, marked by a null key.
    const Case cases[] = {
        {{{"BagPrefab", "templates/Bags/DividerBox.json"}}, true, "already_packed_tip"},
        {{{"BagPrefab", "templates/Bags/DividerBox.json"}}, false, "divider_tip"},
        {{{"BagPrefab", "templates/Bags/ThreeRoomBox.json"}}, false, "dividers_tip"},
        {{{"BagPrefab", "templates/Bags/ThreeRoomBox.json"}}, true, "already_packed_tip"},
        {{{"AdditionalBags",
           {{{"BagPrefab", "templates/Bags/Box.json"}, {"BagPosition", {0, -6, 0}}}}}},
         false,
         "many_bags_tip"},
        {{{"FreeHint", true}}, false, nullptr},
    };
    auto* popup = Engine::Scene::Active().FindObjectOfType<UI::PopupMessage>(true);
    const auto* text = popup->GetGameObject()->GetComponentInChildren<Engine::Text>(true);
    for (const Case& c : cases) {
        // The fourth value of the second item is `BlockMovement`, so an already packed item is one
        // that starts out unmovable. Level 1 is written anew for each row.
        WriteLevel(1, {{"Sq", {-1.5f, -2.5f}, {-1, 0}}, {"Sq", {1.5f, -2.5f}, {1, 0}, c.prePacked}},
                   c.options);
        Engine::Scene::Active().FindObjectOfType<Levels::LevelsManager>()->OnEnable();
        // Closes whatever an earlier row left open, as `NeedHelpShown` would otherwise count it
        // for this one.
        popups->HideAll();
        controller->StartGame(1);
        RunSeconds(3.5);
        if (c.tip) {
            EXPECT_TRUE(popup->Visible()) << c.tip;
            EXPECT_EQ(text->GetText(), c.tip);
            EXPECT_FALSE(NeedHelpShown()) << c.tip;
        } else {
            EXPECT_FALSE(popup->Visible());
            EXPECT_TRUE(NeedHelpShown());  // a free hint without a tip opens the help
        }
        RunSeconds(3);
    }
}

TEST_F(Lifecycle, AFreeHintLevelOpensTheHelpPopupOnceItsBoardIsReady) {
    controller->StartGame(5);
    // Half a second in, the board is still arriving. By 1.6 s it is ready and the help may open.
    RunSeconds(0.5);
    EXPECT_FALSE(NeedHelpShown());
    RunSeconds(1.1);
    EXPECT_TRUE(NeedHelpShown());
}

TEST_F(Lifecycle, AFreeBinLevelIntroducesTheBinAtTheFirstPickUpOnly) {
    Engine::LogCapture log;
    // Zero usages is the faulty setting that the error message is about. The level still starts
    // and introduces the bin, so the error is only reported.
    WriteLevel(6, {{"Sq", {-1.5f, -2.5f}, {-1, 0}}, {"Sq", {1.5f, -2.5f}, {1, 0}}},
               {{"FreeDustBin", true}, {"FreeDustBinUsages", 0}});
    spawner->GetGameObject();  // the store reads the records again when the level starts
    Engine::Scene::Active().FindObjectOfType<Levels::LevelsManager>()->OnEnable();
    StartAndSettle(6);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "You marked level(index:6) to have free dust bin, but you didn't "
                             "set number of usages. Look at: FreeDustBinUsages field"));
    auto* popup = Engine::Scene::Active().FindObjectOfType<UI::PopupMessage>();
    // The bin's tutorial is found as its first child, so the order of the bin's children matters
    // here.
    const auto* tutorial = bin->GetGameObject()->GetTransform().Children().front()->GetGameObject();
    Press(At(Item(0)));
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(tutorial->ActiveSelf());
    // The pointer stays down all this time, so the introduction ends by itself while the item is
    // still held.
    RunSeconds(5.6);
    EXPECT_FALSE(tutorial->ActiveSelf());
    ReleasePointer({-1.5f, -2.5f});
    RunSeconds(6.5);
    Press(At(Item(0)));
    EXPECT_FALSE(tutorial->ActiveSelf());
    EXPECT_FALSE(popup->Visible());
}

TEST_F(Lifecycle, TheFirstHintOfSixItemsPlacesTheSmallestThreeAndTheSecondAllButTheLargest) {
    StartAndSettle(2);
    // Moving every item 0.3 down first makes the later checks mean something: an item found at its
    // start was brought back there, not simply left alone.
    for (WorldItem* item : Items()) {
        Drag(At(item), At(item) + Vector2(0, -0.3f));  // away from the starts
    }
    controller->OnClickedHintButton();
    RunSeconds(0.75 + 0.5 + 0.2);
    auto atFinish = [&](size_t i) { return (At(Item(i)) - Finish(Item(i))).Magnitude() < 1e-3f; };
    auto atStart = [&](size_t i) {
        return (At(Item(i)) - Item(i)->InitialPosition.XY()).Magnitude() < 1e-3f;
    };
    // Areas: 0 Big, 1 Sq, 2 Small, 3 Big, 4 Small, 5 Sq; smallest first, spawn order kept.
    for (size_t i : {2u, 4u, 1u}) {
        EXPECT_TRUE(atFinish(i)) << i;
    }
    for (size_t i : {5u, 0u, 3u}) {
        EXPECT_TRUE(atStart(i)) << i;
    }
    EXPECT_EQ(controller->HintState(), GameplayController::HintStates::FirstTimeUse);
    // A new hint is ignored while one is running, so the first must end before the second click.
    RunSeconds(2);
    EXPECT_FALSE(controller->ShowingHint());
    EXPECT_EQ(Item(2)->State, ItemStates::Good);

    controller->OnClickedHintButton();
    RunSeconds(1.5);
    // Now only one item is held back. The Big at index 3 is placed too, and the one at index 0
    // stays out, so the player still has a move to make.
    for (size_t i : {2u, 4u, 1u, 5u, 3u}) {
        EXPECT_TRUE(atFinish(i)) << i;
    }
    EXPECT_TRUE(atStart(0));  // the first of the two largest goes back
    EXPECT_EQ(controller->HintState(), GameplayController::HintStates::LastTimeUse);
    RunSeconds(2);
    EXPECT_EQ(Events("finished_level").size(), 0u);  // a hint never finishes a level
    EXPECT_EQ(Events("successfully_used_hint").size(), 2u);
    EXPECT_EQ(Events("hint_bulb_clicked").size(), 2u);
}

TEST_F(Lifecycle, TwoItemsOrAFreeHintGetTheCompleteHintAtOnce) {
    for (int level : {1, 5}) {
        StartAndSettle(level);
        controller->ShowHint();
        RunSeconds(1.6);
        EXPECT_EQ(controller->HintState(), GameplayController::HintStates::LastTimeUse) << level;
        const auto items = Items();
        // `max_element` returns the first of equal maxima, which matches the spawn-order rule. In
        // level 5 all three squares are equal, so index 0 is the one expected at its start.
        const WorldItem* largest = *std::max_element(
            items.begin(), items.end(),
            [](const WorldItem* a, const WorldItem* b) { return a->SurfaceArea < b->SurfaceArea; });
        for (const WorldItem* item : items) {
            const Vector2 expected = item == largest ? item->InitialPosition.XY() : Finish(item);
            EXPECT_LT((At(item) - expected).Magnitude(), 1e-3f) << level;
        }
        RunSeconds(2);
    }
}

TEST_F(Lifecycle, OfTwoEqualLargestItemsTheOneSpawnedFirstGoesBackToItsStart) {
    StartAndSettle(3);
    controller->ShowHint();
    controller->ShowHint();  // ignored while one runs
    RunSeconds(0.75);
    controller->ShowHint();
    RunSeconds(1);
    // Three calls have been made so far but only the first was accepted, so there is just one
    // event.
    EXPECT_EQ(Events("hint_button_clicked").size(), 1u);
    RunSeconds(1);  // the first hint has ended
    // With three items and no free hint, the complete solution comes only with the second accepted
    // hint, which is why the positions are checked after this one.
    controller->ShowHint();
    RunSeconds(1.6);
    EXPECT_LT((At(Item(0)) - Item(0)->InitialPosition.XY()).Magnitude(), 1e-3f);
    EXPECT_LT((At(Item(2)) - Finish(Item(2))).Magnitude(), 1e-3f);
}

TEST_F(Lifecycle, LastMinuteItemsArriveAfterTheBannerAndTheLevelFinishesWithThem) {
    StartAndSettle(4);
    Pack(Item(0));
    auto* banner = Engine::Scene::Active().FindObjectOfType<Animations::LastMinuteItemsAnimation>();
    EXPECT_TRUE(banner->Visible());
    const float length = Animations::LastMinuteItemsAnimation::Duration(2);
    EXPECT_FLOAT_EQ(length, 3.6f);
    // At 3.5 s of the 3.6 s banner the extras must still be absent. The next 0.2 s crosses its
    // end.
    RunSeconds(length - 0.1);
    EXPECT_EQ(Items().size(), 1u);
    RunSeconds(0.2);
    EXPECT_FALSE(banner->Visible());
    ASSERT_EQ(Items().size(), 3u);
    RunSeconds(1);
    EXPECT_EQ(Events("finished_level").size(), 0u);
    // The extras may go anywhere they fit. At x 0.5 and 1.3 the 0.4 squares span 0.3 to 0.7 and
    // 1.1 to 1.5, clear of each other and of the packed item, which ends at -0.7.
    Drag(At(Item(1)), {0.5f, 1});
    Drag(At(Item(2)), {1.3f, 1});
    ASSERT_EQ(Events("finished_level").size(), 1u);
    EXPECT_EQ(Events("finished_level")[0]["params"]["items"], 3);
    EXPECT_FALSE(banner->Visible());
}

TEST_F(Lifecycle, LeavingGoesToTheNamedScreenClearsTheBoardAndLogsIt) {
    StartAndSettle(2);
    Pack(Item(0));
    controller->Leave("Home");
    // The board must be gone after one frame, well before the change to the home screen has had
    // its second to finish.
    Frames(1);
    EXPECT_TRUE(Engine::Scene::Active().FindObjectsOfType<WorldItem>(true).empty());
    EXPECT_TRUE(Engine::Scene::Active().FindObjectsOfType<Bag>(true).empty());
    ASSERT_EQ(Events("back_to_home").size(), 1u);
    EXPECT_EQ(Events("back_to_home")[0]["params"]["level_index"], 2);
    RunSeconds(1);
    EXPECT_EQ(master->VisibleCanvases().front()->CanvasName(), "Home");
}

// ---- Overlapping plays that used to break ----

TEST_F(Lifecycle, AnItemPickedUpWhileAThrownOneShrinksStaysInHandAndIsPlaced) {
    StartAndSettle(2);
    Throw(Item(0));
    // Kept as a pointer because indexes shift once the thrown item leaves the list: what was
    // `Item(1)` becomes `Item(0)` during the drag.
    WorldItem* next = Item(1);
    Press(At(next));  // within the 0.15 s the thrown item takes to go
    Engine::LogCapture log;
    // The drag is done by hand in twelve steps, so that it lasts past the thrown item's removal
    // and the held item can be checked before it is released.
    for (int i = 1; i <= 12; ++i) {
        MovePointer(Vector2::Lerp(next->InitialPosition.XY(), Finish(next), i / 12.0f));
    }
    EXPECT_EQ(controller->DraggedItem(), next);
    EXPECT_FALSE(
        log.Contains(Engine::LogLevel::Info, "HandleDragging: Draggable world item is null!"));
    ReleasePointer(Finish(next));
    EXPECT_EQ(next->State, ItemStates::Good);
    EXPECT_EQ(Items().size(), 5u);
}

TEST_F(Lifecycle, AThrownItemCannotBePickedUpWhileItShrinks) {
    StartAndSettle(2);
    const Vector2 spot = BinPoint();
    Throw(Item(0));
    // The pointer lands where the item was just let go. The item is still there but must refuse
    // the press.
    Press(spot);
    EXPECT_FALSE(controller->Dragging());
    ReleasePointer(spot);
}

TEST_F(Lifecycle, ABannerCutShortByARestartOrALeaveNeverAddsItsItemsLater) {
    for (bool leave : {false, true}) {
        StartAndSettle(4);
        Pack(Item(0));
        if (leave) {
            controller->Leave("Home");
            // A new level gives a leftover banner a board to drop its items on. Without one, the
            // loop below would have nothing to check.
            controller->StartGame(1);
        } else {
            controller->HandleRestart();
        }
        // Five seconds is longer than the 3.6 s banner, so its end would have come within this
        // time in either case.
        RunSeconds(5);
        for (const WorldItem* item : Items()) {
            EXPECT_FALSE(item->LastMinute) << leave;
        }
    }
}

TEST_F(Lifecycle, LeavingWhileTheBoardDropsInStopsItAndOpensNoHelpOverHome) {
    controller->StartGame(5);  // a free-hint level would open its help popup once ready
    RunSeconds(0.6);
    controller->Leave("Home");
    // Runs to 2.6 s after the start, past the 1.6 s by which the help would have opened had the
    // level not been left.
    RunSeconds(2);
    EXPECT_TRUE(Engine::Scene::Active().FindObjectsOfType<WorldItem>(true).empty());
    EXPECT_TRUE(Engine::Scene::Active().FindObjectsOfType<Bag>(true).empty());
    EXPECT_FALSE(NeedHelpShown());
}

TEST_F(Lifecycle, AHintAfterAThrowAndLastMinuteItemsMovesOnlyTheLevelsOwnItems) {
    WriteLevel(4,
               {{"Sq", {-1.5f, -2.5f}, {-1, 0}},
                {"Sq", {0, -2.5f}, {0, 0}},
                {"Big", {1.5f, -2.5f}, {1, 0}}},
               {}, {{"Small", {0.5f, -3.2f}, {}}});
    Engine::Scene::Active().FindObjectOfType<Levels::LevelsManager>()->OnEnable();
    StartAndSettle(4);
    Throw(Item(0));
    // Lets the thrown item leave the list, so `Item(0)` and `Item(1)` below mean the two that
    // remain.
    RunSeconds(0.3);
    Pack(Item(0));
    Pack(Item(1));  // everything packed: the banner brings the extra item
    RunSeconds(2.2);
    ASSERT_EQ(Items().size(), 3u);
    WorldItem* extra = Item(2);
    ASSERT_TRUE(extra->LastMinute);
    // Drops the extra below the bag, whose inside ends at y -0.5, and away from its start at (0.5,
    // -3.2). After the hint it must be back at that start, not at a solution place.
    Drag(At(extra), {0.2f, -1.5f});
    controller->ShowHint();
    RunSeconds(1.6 + 1);
    EXPECT_LT((At(extra) - extra->InitialPosition.XY()).Magnitude(), 1e-3f);
    EXPECT_FALSE(controller->ShowingHint());
}

TEST_F(Lifecycle, AHintWithNothingLeftToMoveStillEnds) {
    StartAndSettle(1);
    controller->ShowHint();
    RunSeconds(0.3);
    // Empties the board while the hint is running. The hint must still reach its end and log it
    // once, or `ShowingHint` would stay true and block later hints.
    controller->CleanUp();
    RunSeconds(3);
    EXPECT_FALSE(controller->ShowingHint());
    EXPECT_EQ(Events("successfully_used_hint").size(), 1u);
}
