/*
 * Checks when the Android game service signs the player in on its own, and how scores reach the
 * leaderboard. Each launch builds the service through the factory, calls Login and runs frames
 * until the simulated answer arrives. A stored preference carries the outcome from one launch to
 * the next: after a failure the next Login asks nothing, after a success it asks again. Opening
 * the leaderboard asks in either case if the player is not signed in.
 */
#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/services/GamesService.h"
#include "services/gamecenter/GameCenterAndroid.h"
#include "services/gamecenter/GameCenterFactory.h"
#include "tests/platform/services/ServicesFixture.h"

using namespace Framework::GameCenter;
using Engine::Services::GamesService;

namespace {

// Holds 1 after a failed sign-in or after going to the background unsigned, and 2 after a
// successful one. It is absent until one of these happens. A stored 1 makes Login skip its
// request.
constexpr const char* SkipKey = "Android_authenSkipKey";

class SignIn : public Testing::ServicesFixture {
protected:
    // A launch: the service created on its own object and logged in, as at start-up.
    GameCenterAndroid* Launch(GamesService::Result result) {
        // Clearing the scene and resetting the services ends the previous launch, while the
        // preferences stay, as they would on a device. Any pointer returned by an earlier Launch
        // must not be used after this.
        Engine::Scene::Active().Clear();
        ResetServices();
        GamesService::Config().AuthenticateResult = result;
        auto* center = dynamic_cast<GameCenterAndroid*>(GameCenterFactory::Create());
        center->Login();
        Frames(40);  // past the 0.5 s sign-in of content/services.json
        return center;
    }
};

}  // namespace

TEST_F(SignIn, AFailedFirstSignInIsNotRepeatedAtTheNextLaunchButOpeningTheLeaderboardAsks) {
    Engine::LogCapture log;
    GameCenterAndroid* center = Launch(GamesService::Result::Failure);
    EXPECT_EQ(GamesService::AuthenticateRequests(), 1);
    EXPECT_EQ(Engine::Prefs::GetInt(SkipKey), 1);
    EXPECT_FALSE(center->IsAuthenticated());
    EXPECT_TRUE(log.Contains("GameCenterAndroid: Trying to authenticate!"));
    EXPECT_TRUE(log.Contains("GameCenter Android: Failed to authenticate!"));

    center = Launch(GamesService::Result::Success);
    // The request count starts again with each launch, so 0 means that this Login asked nothing,
    // even though a request would have succeeded.
    EXPECT_EQ(GamesService::AuthenticateRequests(), 0);

    center->ShowLeadersBoards();
    EXPECT_EQ(GamesService::AuthenticateRequests(), 1);
    Frames(40);
    EXPECT_TRUE(center->IsAuthenticated());
    // The success replaces the stored 1, so automatic sign-in is on again for later launches.
    EXPECT_EQ(Engine::Prefs::GetInt(SkipKey), 2);
    EXPECT_TRUE(log.Contains("GameCenter Android: Authenticated!"));
}

TEST_F(SignIn, ASuccessfulSignInIsKeptThroughTheBackgroundAndRepeatedAtTheNextLaunch) {
    Engine::LogCapture log;
    GameCenterAndroid* center = Launch(GamesService::Result::Success);
    EXPECT_TRUE(center->IsAuthenticated());
    EXPECT_EQ(Engine::Prefs::GetInt(SkipKey), 2);
    Engine::Application::SetPaused(true);
    EXPECT_TRUE(log.Contains("GC Pause app: true"));
    // Going to the background writes 1 only when the player is not signed in; here the 2 has to
    // stay.
    EXPECT_EQ(Engine::Prefs::GetInt(SkipKey), 2);

    center = Launch(GamesService::Result::Success);
    EXPECT_EQ(GamesService::AuthenticateRequests(), 1);
    EXPECT_TRUE(center->IsAuthenticated());
    center->ShowLeadersBoards();
    EXPECT_EQ(GamesService::AuthenticateRequests(), 1) << "no new request once signed in";
    EXPECT_EQ(GamesService::LeaderboardUIShown(), 1);
}

TEST_F(SignIn, GoingToTheBackgroundBeforeSigningInSkipsTheNextAutomaticSignIn) {
    Engine::LogCapture log;
    auto* center = dynamic_cast<GameCenterAndroid*>(GameCenterFactory::Create());
    center->Login();
    // No frame has run since Login, so the answer is still outstanding when the game is paused.
    Engine::Application::SetPaused(true);
    EXPECT_TRUE(log.Contains("GC Pause app: false"));
    EXPECT_EQ(Engine::Prefs::GetInt(SkipKey), 1);
    Engine::Application::SetPaused(false);
    EXPECT_EQ(Engine::Prefs::GetInt(SkipKey), 1) << "coming back changes nothing";
}

TEST_F(SignIn, AnAnswerArrivingAfterTheServiceIsGoneIsIgnored) {
    auto* center = dynamic_cast<GameCenterAndroid*>(GameCenterFactory::Create());
    center->Login();
    Engine::Destroy(center->GetGameObject());
    Frames(40);
    // Either answer would have written the key, so its absence shows that the late callback
    // changed nothing.
    EXPECT_FALSE(Engine::Prefs::HasKey(SkipKey));
}

TEST_F(SignIn, TheFactoryUsesTheGivenHostOrASurvivingNativePlatformObject) {
    auto* own = GameCenterFactory::Create();
    auto* native = Engine::Scene::Active().Find("Native Platform");
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(native->IsSurvivor());
    EXPECT_EQ(native->GetComponent<GameCenterAndroid>(), own);

    auto* host = Engine::GameObject::Create("Host");
    // With a host given, the component goes onto that object and not onto the shared one.
    EXPECT_EQ(host->GetComponent<GameCenterAndroid>(), GameCenterFactory::Create(host));
}

TEST_F(SignIn, ScoreReportsLogTheirResultAndReachTheBestLevelBoard) {
    GameCenterAndroid* center = Launch(GamesService::Result::Success);
    const std::string& boardId = GPGSIds::leaderboard_best_level();
    ASSERT_FALSE(boardId.empty()) << "the identifier comes from content/settings.json";
    Engine::LogCapture log;
    center->ReportScore("lugora_level", 12);
    Frames(10);
    EXPECT_TRUE(log.Contains("GameCenter Android: Score submission successful"));
    EXPECT_EQ(GamesService::BestScore(boardId), 12);
    // The score goes to the configured best-level board whatever name the caller passes, so no
    // board called "lugora_level" comes into being.
    EXPECT_FALSE(GamesService::BestScore("lugora_level").has_value());

    GamesService::Config().ReportResult = GamesService::Result::Failure;
    // The success message from the first report is still captured. Without clearing it, the check
    // that no success was logged would fail.
    log.Clear();
    center->ReportScore("lugora_level", 20);
    center->ReportProgress("first_trip", 100.0);
    Frames(10);
    EXPECT_TRUE(log.Contains("GameCenter Android: Score submission failed"));
    EXPECT_FALSE(log.Contains("GameCenter Android: Score submission successful"));
    EXPECT_TRUE(log.Contains("Report progress result: fail"));
    // The failed report of 20 leaves the best score at 12, and the checks below show that it does
    // not sign the player out.
    EXPECT_EQ(GamesService::BestScore(boardId), 12);
    EXPECT_TRUE(center->IsAuthenticated());
    EXPECT_EQ(Engine::Prefs::GetInt(SkipKey), 2);
}
