/*
 * Checks how the analytics controller passes one event to Facebook, the engine and AppsFlyer, and
 * what holds an event back. Tests log through the static controller, run frames so that delayed
 * work can finish, then read back the lines each service recorded and the messages in the log. An
 * event has to pass the consent preference first and the initialization check second. After that
 * each service gets it in registration order, except that Facebook drops events until its own SDK
 * has started. The controller is shared by the whole process, so the fixture shuts it down around
 * every test.
 */
#include <gtest/gtest.h>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/services/AppsFlyerSdk.h"
#include "platform/services/FacebookSdk.h"
#include "platform/storage/Prefs.h"
#include "services/analytics/AnalyticsController.h"
#include "services/analytics/AppsFlyerAnalytics.h"
#include "services/analytics/EngineAnalytics.h"
#include "services/analytics/FacebookAnalytics.h"
#include "tests/platform/services/ServicesFixture.h"

using namespace Framework::Analytics;
using Engine::Json;
using Engine::Services::AppsFlyerSdk;
using Engine::Services::FacebookSdk;

namespace {

class Analytics : public Testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The controller is static, so an earlier test could have left it initialized. Shutting it
        // down here lets each test decide when, or whether, Initialize happens.
        AnalyticsController::Shutdown();
    }
    void TearDown() override {
        // The controller goes down before the base fixture, the reverse of the order in SetUp.
        AnalyticsController::Shutdown();
        ServicesFixture::TearDown();
    }
    // Initialized, with the Facebook SDK's start finished.
    void InitializeAll() {
        AnalyticsController::Initialize();
        // Facebook drops events until this delay has passed, so tests that expect a Facebook line
        // must run these frames before logging. Calling Initialize alone leaves the SDK still
        // starting.
        Frames(31);  // the 0.5 s start of content/services.json
        ASSERT_TRUE(FacebookSdk::IsInitialized());
    }
    // The parameters of the last event that reached a service; null when none did.
    Json LastParams(const std::string& service) const {
        auto lines = AnalyticsLines(service);
        return lines.empty() ? Json() : lines.back()["params"];
    }
    std::vector<std::string> Services() const {
        std::vector<std::string> out;
        for (const auto& line : AnalyticsLines()) {
            // Facebook writes this line for each activation, not for a logged event. Leaving it
            // out lets tests compare the list with just the events they sent, in sending order, as
            // "service event" pairs.
            if (line["event"] != "fb_mobile_activate_app") {
                out.push_back(line["service"].get<std::string>() + " " +
                              line["event"].get<std::string>());
            }
        }
        return out;
    }
};

// A system type that is never registered, used to show that looking up an absent type gives null.
class OtherSystem : public IAnalyticsSystem {
public:
    void LogEvent(const std::string&, const Parameters&) override {}
};

}  // namespace

TEST_F(Analytics, DeclinedConsentSendsNothingAndOnlySaysSoWithOrWithoutInitialize) {
    // The first pass runs uninitialized, yet expects the consent message and not the
    // initialization error, which fixes the order of the two checks. The stored 0 is still in
    // place when the second pass initializes, so start-up happens with consent declined.
    for (bool initialize : {false, true}) {
        if (initialize) {
            InitializeAll();
        }
        Engine::Prefs::SetInt("lugora_analytics", 0);
        // The capture begins after initialization, so the exact comparison below sees only what
        // LogEvent writes.
        Engine::LogCapture log;
        AnalyticsController::LogEvent("start_game", {{"level_index", 3}});
        EXPECT_EQ(log.Messages(), std::vector<std::string>({"analytics disabled"})) << initialize;
        EXPECT_TRUE(Services().empty()) << initialize;
    }
}

// The test stores no consent value, and the event still gets as far as the initialization check.
// An absent preference therefore does not count as a refusal. The single log entry shows that the
// event is not echoed to the log either.
TEST_F(Analytics, EventsBeforeInitializeAreRefused) {
    Engine::LogCapture log;
    AnalyticsController::LogEvent("start_game", {{"level_index", 3}});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Analytics not initialized!"));
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(Services().empty());
}

TEST_F(Analytics, InitializeRegistersFacebookTheEngineAndAppsFlyerOnce) {
    AnalyticsController::Initialize();
    // A repeated call must add nothing: a second set of systems would make six and send every
    // event twice to each service.
    AnalyticsController::Initialize();
    auto systems = AnalyticsController::AnalyticsSystems();
    ASSERT_EQ(systems.size(), 3u);
    // Comparing typeid of the dereferenced pointers checks the exact dynamic type in each slot.
    // The slot order matters because it is the order in which services receive an event.
    EXPECT_EQ(typeid(*systems[0]), typeid(FacebookAnalytics));
    EXPECT_EQ(typeid(*systems[1]), typeid(EngineAnalytics));
    EXPECT_EQ(typeid(*systems[2]), typeid(AppsFlyerAnalytics));

    auto* host = Engine::Scene::Active().Find("_FacebookAnalytics_");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsSurvivor());
    // The Facebook system is a component owned by this scene object, so the controller's pointer
    // stays valid only as long as the object lives. That is why the object has to be a survivor.
    EXPECT_EQ(host->GetComponent<FacebookAnalytics>(), systems[0]);
    EXPECT_EQ(AnalyticsController::GetAnalyticsSystem<FacebookAnalytics>(), systems[0]);
    EXPECT_EQ(AnalyticsController::GetAnalyticsSystem<OtherSystem>(), nullptr);
    Engine::Scene::Active().Reset();
    EXPECT_EQ(AnalyticsController::AnalyticsSystems().size(), 3u)
        << "Facebook survives scene changes";
}

TEST_F(Analytics, AppsFlyerStartsWithTheBuildKeys) {
    Engine::LogCapture log;
    AnalyticsController::Initialize();
    EXPECT_TRUE(log.Contains("initializing apps flyer"));
    EXPECT_TRUE(AppsFlyerSdk::IsStarted());
    std::string error;
    // The expected keys are read from the same settings file, so the test keeps working when their
    // values change.
    Json settings = Engine::Content::ReadJson("settings.json", error)["appsflyer"];
    EXPECT_EQ(AppsFlyerSdk::DevKey(), settings["devKey"]);
    EXPECT_EQ(AppsFlyerSdk::InitDevKey(), settings["initDevKey"]);
    EXPECT_EQ(AppsFlyerSdk::AppId(), settings["appId"]);
    // The two keys must differ, or the checks above could not notice them being swapped.
    EXPECT_NE(AppsFlyerSdk::DevKey(), AppsFlyerSdk::InitDevKey());
    EXPECT_EQ(AppsFlyerSdk::CallbackObjectName(), "AppsFlyerTrackerCallbacks");
}

TEST_F(Analytics, FacebookDropsEventsUntilItsSdkHasStartedWhileTheOthersGetThem) {
    AnalyticsController::Initialize();
    AnalyticsController::LogEvent("start_game", {{"level_index", 0}});
    // The first event is not queued for Facebook: after the SDK starts, only the second one
    // appears there. The list therefore has five entries, two from the first event and three from
    // the second.
    Frames(31);
    AnalyticsController::LogEvent("start_game", {{"level_index", 1}});
    EXPECT_EQ(Services(), std::vector<std::string>({"Engine start_game", "AppsFlyer start_game",
                                                    "Facebook start_game", "Engine start_game",
                                                    "AppsFlyer start_game"}));
    auto facebook = AnalyticsLines("Facebook");
    ASSERT_FALSE(facebook.empty());
    EXPECT_EQ(facebook.back()["params"], Json({{"level_index", 1}}));
    EXPECT_EQ(facebook.back()["valueToSum"], 1.0);
}

TEST_F(Analytics, FacebookRecordsALaunchWhenCreatedAndOnEveryReturnFromTheBackground) {
    InitializeAll();
    EXPECT_EQ(FacebookSdk::ActivationCount(), 1);
    // Pausing adds no activation; only the return does. The count reaches 2 straight after
    // SetPaused(false), without another frame, because the SDK is already running.
    Engine::Application::SetPaused(true);
    Frames(1);
    EXPECT_EQ(FacebookSdk::ActivationCount(), 1);
    Engine::Application::SetPaused(false);
    EXPECT_EQ(FacebookSdk::ActivationCount(), 2);
    EXPECT_EQ(AnalyticsLines("Facebook").size(), 2u);
}

TEST_F(Analytics, FacebookActivatesOnceItsSdkStartsWhenItReturnsFromTheBackgroundEarly) {
    AnalyticsController::Initialize();
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);  // before the SDK has started
    Frames(31);
    // Both activations, one from creation and one from the early return, are kept until the SDK
    // has started. Events are dropped in that period, but launches are not.
    EXPECT_EQ(FacebookSdk::ActivationCount(), 2);
}

TEST_F(Analytics, ParametersReachEachServiceInItsFormAndTheLogInOneLineEach) {
    InitializeAll();
    Engine::LogCapture log;
    AnalyticsController::LogEvent(
        "finished_level",
        {{"level_index", 4}, {"play_time_seconds", 12.5f}, {"used_hint", false}, {"items", 7}});
    // 12.5 has an exact binary form, so the float passed in equals the double expected here.
    // Facebook and the engine keep numbers and booleans typed, while AppsFlyer receives each value
    // as text.
    const Json typed = {
        {"level_index", 4}, {"play_time_seconds", 12.5}, {"used_hint", false}, {"items", 7}};
    EXPECT_EQ(LastParams("Facebook"), typed);
    EXPECT_EQ(LastParams("Engine"), typed);
    EXPECT_EQ(LastParams("AppsFlyer"), Json({{"level_index", "4"},
                                             {"play_time_seconds", "12.5"},
                                             {"used_hint", "false"},
                                             {"items", "7"}}));
    // The whole event is a single log message with line breaks inside it, and the parameters keep
    // the order in which the caller listed them.
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>({"<color=#c4eaff>LogEvent</color>: finished_level\n"
                                        "level_index: 4\n"
                                        "play_time_seconds: 12.5\n"
                                        "used_hint: false\n"
                                        "items: 7"}));
}

TEST_F(Analytics, AnEventWithoutParametersReachesAppsFlyerEmptyAndLogsOneLine) {
    InitializeAll();
    Engine::LogCapture log;
    AnalyticsController::LogEvent("hint_bulb_clicked");
    auto appsFlyer = AnalyticsLines("AppsFlyer");
    ASSERT_EQ(appsFlyer.size(), 1u);
    // Without parameters AppsFlyer must get an empty object, not null.
    EXPECT_EQ(appsFlyer[0]["params"], Json::object());
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>({"<color=#c4eaff>LogEvent</color>: hint_bulb_clicked"}));
}

TEST_F(Analytics, ConsentIsReadAgainForEveryEvent) {
    InitializeAll();
    AnalyticsController::LogEvent("start_game", {{"level_index", 0}});
    Engine::Prefs::SetInt("lugora_analytics", 0);
    AnalyticsController::LogEvent("start_game", {{"level_index", 1}});
    Engine::Prefs::SetInt("lugora_analytics", 1);
    AnalyticsController::LogEvent("start_game", {{"level_index", 2}});
    auto engine = AnalyticsLines("Engine");
    // Of the three events only those with index 0 and 2 arrive. The one logged while consent was
    // off is lost for good and is not sent when consent returns.
    ASSERT_EQ(engine.size(), 2u);
    EXPECT_EQ(engine[1]["params"]["level_index"], 2);
}

// An event sent once its save is in reaches no service and no log line before the file holds
// the progress; events logged meanwhile wait behind it and keep their order.
TEST_F(Analytics, AnEventSentOnceSavedWaitsForTheFileAndEventsAfterItKeepTheirOrder) {
    InitializeAll();
    const std::string prefs = DataFile("prefs.json");
    // A real file is needed here, because only then is there a write for the event to wait on.
    Engine::Prefs::UseFile(prefs);
    Engine::Prefs::SetInt("CurrentLevelIndex", 3);
    AnalyticsController::LogEventOnceSaved("finished_level", {{"level_index", 2}});
    // This plain LogEvent would normally go out at once. It is held only because an earlier event
    // is waiting, which keeps finished_level ahead of start_game.
    AnalyticsController::LogEvent("start_game", {{"level_index", 3}});
    EXPECT_TRUE(Services().empty());  // the save's outcome is taken in at the end of a frame

    // The condition is met as soon as one line appears, and the full list of six is compared
    // without running more frames. Both events must therefore leave in the same frame. The 600
    // frames are only an upper limit in case the save never completes.
    EXPECT_TRUE(Engine::FrameLoop::RunUntil([&] { return !Services().empty(); }, 600));
    EXPECT_EQ(ReadDataJson("prefs.json")["CurrentLevelIndex"], 3);
    EXPECT_EQ(Services(),
              (std::vector<std::string>{"Facebook finished_level", "Engine finished_level",
                                        "AppsFlyer finished_level", "Facebook start_game",
                                        "Engine start_game", "AppsFlyer start_game"}));

    // With nothing left to write, it goes at once.
    AnalyticsController::LogEventOnceSaved("finished_level", {{"level_index", 3}});
    EXPECT_EQ(AnalyticsLines("Engine").back()["params"]["level_index"], 3);
    // Returns the preferences to memory, so nothing later is written to this test's file.
    Engine::Prefs::UseMemory();
}
