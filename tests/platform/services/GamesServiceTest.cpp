#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Input.h"
#include "platform/render/EventSystem.h"
#include "platform/render/Text.h"
#include "platform/services/GamesService.h"
#include "platform/services/LeaderboardOverlay.h"
#include "tests/platform/services/ServicesFixture.h"

using Engine::Services::GamesService;
using Engine::Services::LeaderboardOverlay;

namespace {

class GamesServiceStandIn : public Testing::ServicesFixture {
protected:
    static void Start() {
        GamesService::Initialize();
        GamesService::Activate();
    }
    // Signs in and waits for the answer; the answer itself.
    static std::optional<bool> SignIn() {
        // Stays empty if the wait ends without an answer, so comparing with true fails both for a
        // refusal and for silence.
        std::optional<bool> answer;
        GamesService::Authenticate([&](bool ok) { answer = ok; });
        Engine::FrameLoop::RunUntil([&] { return answer.has_value(); }, 120);
        return answer;
    }
    // Needs no sign-in of its own: without one the answer is false, which a test below relies on.
    static std::optional<bool> Report(std::int64_t score, const std::string& board) {
        std::optional<bool> answer;
        GamesService::ReportScore(score, board, [&](bool ok) { answer = ok; });
        Engine::FrameLoop::RunUntil([&] { return answer.has_value(); }, 120);
        return answer;
    }
};

}  // namespace

TEST_F(GamesServiceStandIn, SignInAnswersWithTheConfiguredResultAfterItsDelay) {
    struct Case {
        bool activated;
        GamesService::Result configured;
        bool expected;
    };
    const Case cases[] = {
        {true, GamesService::Result::Success, true},
        {true, GamesService::Result::Failure, false},
        {false, GamesService::Result::Success, false},
    };
    for (const auto& c : cases) {
        // Reset also puts the configuration and the request count back, so the configured result
        // has to be set after it, and each case counts exactly one request.
        GamesService::Reset();
        if (c.activated) {
            Start();
        }
        GamesService::Config().AuthenticateResult = c.configured;
        std::optional<bool> answer;
        GamesService::Authenticate([&](bool ok) { answer = ok; });
        Frames(1);
        // Without activation the answer is false, and it may come sooner, so its timing is left
        // open.
        if (c.activated) {
            EXPECT_FALSE(answer.has_value()) << "the answer takes the configured 0.5 s";
        }
        // With the frame above this makes 31, enough to pass 0.5 s at 60 frames a second.
        Frames(30);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(GamesService::IsAuthenticated(), c.expected);
        EXPECT_EQ(GamesService::AuthenticateRequests(), 1);
    }
}

TEST_F(GamesServiceStandIn, TheBestScoreIsKeptInTheDataFolderAcrossRuns) {
    Start();
    ASSERT_EQ(SignIn(), true);
    EXPECT_EQ(Report(7, "board"), true);
    // A lower score is still a successful report, but the best stays at 7. The failed report of 50
    // below must not raise it either.
    EXPECT_EQ(Report(3, "board"), true);
    GamesService::Config().ReportResult = GamesService::Result::Failure;
    EXPECT_EQ(Report(50, "board"), false);
    EXPECT_EQ(GamesService::BestScore("board"), 7);
    EXPECT_EQ(ReadDataJson("leaderboard.json")["leaderboards"]["board"]["best"], 7);

    // The sign-in and the configured failure are gone after this, while the 7 is read from the
    // file again.
    GamesService::Reset();  // the next launch, not signed in yet
    EXPECT_EQ(GamesService::BestScore("board"), 7);
    Start();
    EXPECT_EQ(Report(9, "board"), false) << "reports need a signed-in player";
    ASSERT_EQ(SignIn(), true);
    EXPECT_EQ(Report(9, "board"), true);
    EXPECT_EQ(GamesService::BestScore("board"), 9);
}

TEST_F(GamesServiceStandIn, ScreensShowOnlyForASignedInPlayer) {
    Start();
    GamesService::ShowLeaderboardUI();
    GamesService::ShowAchievementsUI();
    EXPECT_EQ(GamesService::LeaderboardUIShown(), 0);
    EXPECT_EQ(LeaderboardOverlay::Current(), nullptr);
    ASSERT_EQ(SignIn(), true);
    GamesService::ShowLeaderboardUI();
    GamesService::ShowAchievementsUI();
    // A count of 1 shows that the calls refused before the sign-in were not counted.
    EXPECT_EQ(GamesService::LeaderboardUIShown(), 1);
    EXPECT_EQ(GamesService::AchievementsUIShown(), 1);
}

TEST_F(GamesServiceStandIn, TheLeaderboardOverlayListsTheBestScoresAndClosesOnATap) {
    Engine::Screen::SetSize(1080, 1920);
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    // Only "levels" gets a title; the board "other" has none and is listed under its own id.
    GamesService::Config().LeaderboardTitles = {{"levels", "Best level"}};
    Start();
    ASSERT_EQ(SignIn(), true);
    GamesService::ShowLeaderboardUI();
    ASSERT_NE(LeaderboardOverlay::Current(), nullptr);
    // The pointer is used again after the second ShowLeaderboardUI, which holds only because the
    // open overlay is updated in place and not rebuilt.
    auto* rows = Engine::Scene::Active().Find("Leaderboard Overlay/Panel/Rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetComponent<Engine::Text>()->GetText(), "No scores yet");

    EXPECT_EQ(Report(7, "levels"), true);
    EXPECT_EQ(Report(2, "other"), true);
    GamesService::ShowLeaderboardUI();  // again: the open overlay is brought up to date
    EXPECT_EQ(Engine::Scene::Active().FindObjectsOfType<LeaderboardOverlay>().size(), 1u);
    EXPECT_EQ(rows->GetComponent<Engine::Text>()->GetText(), "Best level: 7\nother: 2");

    // Press and release go to separate frames, so that the loop sees a whole tap. The overlay is
    // gone after it, and the rows pointer with it.
    Engine::Input::QueuePointerDown({540, 300});
    Frames(1);
    Engine::Input::QueuePointerUp({540, 300});
    Frames(1);
    EXPECT_EQ(LeaderboardOverlay::Current(), nullptr);
    EXPECT_EQ(Engine::Scene::Active().Find("Leaderboard Overlay"), nullptr);
}

TEST_F(GamesServiceStandIn, AchievementProgressIsRecordedAndLoadedBack) {
    Start();
    ASSERT_EQ(SignIn(), true);
    std::optional<bool> reported;
    GamesService::ReportProgress("first_trip", 50.0, [&](bool ok) { reported = ok; });
    // The report must have been answered before the list is loaded, or the new progress might not
    // be in it.
    Engine::FrameLoop::RunUntil([&] { return reported.has_value(); }, 120);
    EXPECT_EQ(reported, true);
    std::vector<GamesService::Achievement> loaded;
    // A flag of its own marks the answer, since an empty list would be a valid answer too.
    bool answered = false;
    GamesService::LoadAchievements([&](std::vector<GamesService::Achievement> a) {
        loaded = std::move(a);
        answered = true;
    });
    Engine::FrameLoop::RunUntil([&] { return answered; }, 120);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Id, "first_trip");
    EXPECT_DOUBLE_EQ(loaded[0].Progress, 50.0);
}
