/*
 * Checks how analytics values become text and JSON, and what the Facebook, AppsFlyer and engine
 * services write to the record that AnalyticsLines reads back. A call made before its service is
 * ready must leave an error in the log or no line in the record, and must not turn up later.
 * Facebook is ready once Init has been called and enough frames have run for its delay; AppsFlyer
 * starts in InitSdk, provided that the application id is already set. The tests step the frames
 * themselves, so they can look just before and just after a delay ends.
 */
#include <gtest/gtest.h>

#include "platform/services/AnalyticsRecord.h"
#include "platform/services/AppsFlyerSdk.h"
#include "platform/services/EngineAnalyticsService.h"
#include "platform/services/FacebookSdk.h"
#include "tests/platform/services/ServicesFixture.h"

using namespace Engine::Services;
using Engine::Json;

namespace {
class AnalyticsStandIns : public Testing::ServicesFixture {};
}  // namespace

TEST(AnalyticsValues, TextAndJsonFormsAreInvariantAndShortest) {
    struct Case {
        AnalyticsValue value;
        const char* text;
        Json json;
    };
    // 0.1f is the telling case: widened to double it is 0.100000001490116, so both forms must come
    // from the shortest decimal that gives the float back, not from a plain widening.
    const Case cases[] = {
        {12, "12", 12},          {-3, "-3", -3},
        {12.5f, "12.5", 12.5},   {0.1f, "0.1", 0.1},
        {1.0f, "1", 1.0},        {true, "true", true},
        {false, "false", false}, {std::string("Paris"), "Paris", "Paris"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToText(c.value), c.text);
        EXPECT_EQ(ToJson(c.value), c.json) << c.text;
    }
}

TEST_F(AnalyticsStandIns, FacebookInitializesOnceAfterItsDelayAndCallsEveryWaitingCaller) {
    // The delay of content/services.json: 0.5 s.
    int first = 0;
    int second = 0;
    FacebookSdk::Init([&] { ++first; });
    // A second Init during the wait neither replaces the first callback nor starts another delay:
    // both callers are answered on the same frame.
    FacebookSdk::Init([&] { ++second; });
    // The first frame runs at time 0, so 30 frames reach 29/60 = 0.483 s and the 31st reaches
    // 30/60 = 0.5 s.
    Frames(30);  // game time 0.483
    EXPECT_FALSE(FacebookSdk::IsInitialized());
    Frames(1);
    EXPECT_TRUE(FacebookSdk::IsInitialized());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    int late = 0;
    FacebookSdk::Init([&] { ++late; });
    EXPECT_EQ(late, 0) << "even when initialized, the answer comes on the main loop";
    Frames(1);
    EXPECT_EQ(late, 1);
    // A callback is dropped once it has been called, so a later Init doesn't call the earlier ones
    // again.
    EXPECT_EQ(first, 1);
}

TEST_F(AnalyticsStandIns, FacebookRefusesActivationAndEventsBeforeInitialization) {
    Engine::LogCapture log;
    FacebookSdk::ActivateApp();
    FacebookSdk::LogAppEvent("start_game", 1.0f, {{"level_index", 2}});
    EXPECT_EQ(FacebookSdk::ActivationCount(), 0);
    EXPECT_TRUE(AnalyticsLines().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Facebook SDK: ActivateApp called before initialization"));

    FacebookSdk::Config().InitDelaySeconds = 0.0f;
    // Init takes a null callback, and even with no delay it needs a frame before the service is
    // ready.
    FacebookSdk::Init(nullptr);
    Frames(1);
    FacebookSdk::ActivateApp();
    FacebookSdk::LogAppEvent("start_game", 1.0f, {{"level_index", 2}});
    EXPECT_EQ(FacebookSdk::ActivationCount(), 1);
    auto lines = AnalyticsLines();
    // Activation writes an event of its own, so two lines are expected. A third would mean that
    // the event refused earlier had been kept and sent after all.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Json::parse(R"({"service": "Facebook", "event": "fb_mobile_activate_app",
                                         "params": {}})"));
    EXPECT_EQ(lines[1], Json::parse(R"({"service": "Facebook", "event": "start_game",
                                         "params": {"level_index": 2}, "valueToSum": 1.0})"));
}

TEST_F(AnalyticsStandIns, AppsFlyerTracksOnlyOnceStartedWithItsKeys) {
    Engine::LogCapture log;
    AppsFlyerSdk::SetAppsFlyerKey("k1");
    AppsFlyerSdk::InitSdk("k2", "Receiver");  // no application id yet
    EXPECT_FALSE(AppsFlyerSdk::IsStarted());
    AppsFlyerSdk::TrackRichEvent("start_game", {{"level_index", "2"}});
    EXPECT_TRUE(AnalyticsLines().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "AppsFlyer: event start_game dropped, the tracker has not started"));

    AppsFlyerSdk::SetAppId("com.example.game");
    // InitSdk is called again after the id is set, because the first call ended without starting
    // the tracker.
    AppsFlyerSdk::InitSdk("k2", "Receiver");
    EXPECT_TRUE(AppsFlyerSdk::IsStarted());
    EXPECT_EQ(AppsFlyerSdk::CallbackObjectName(), "Receiver");
    AppsFlyerSdk::TrackRichEvent("start_game", {{"level_index", "2"}});
    AppsFlyerSdk::TrackRichEvent("hint_bulb_clicked", {});
    EngineAnalyticsService::CustomEvent("used_hint", {{"flag", true}});
    auto lines = AnalyticsLines();
    // The dropped event is not among the three lines, and the engine's own event lands in the same
    // record as those of AppsFlyer, in call order.
    ASSERT_EQ(lines.size(), 3u);
    // AppsFlyer parameters are text, so the level stays "2" here, where the Facebook record has
    // the number 2.
    EXPECT_EQ(lines[0], Json::parse(R"({"service": "AppsFlyer", "event": "start_game",
                                         "params": {"level_index": "2"}})"));
    // An event without parameters still carries an empty object; a missing key would read as null
    // and fail.
    EXPECT_EQ(lines[1]["params"], Json::object());
    EXPECT_EQ(lines[2], Json::parse(R"({"service": "Engine", "event": "used_hint",
                                         "params": {"flag": true}})"));
}
