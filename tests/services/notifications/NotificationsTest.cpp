/*
 * Checks the daily reminder to come back to the game: when it is scheduled, what it contains and
 * how it is renewed. Schedule works through the component in the scene and sets a stored flag.
 * Later starts read that flag and replace the pending reminder with a fresh one, so at most one is
 * ever pending here. The tests read both the pending list and the saved JSON file.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/services/LocalNotifications.h"
#include "services/notifications/Notifications.h"
#include "tests/platform/services/ServicesFixture.h"

using Menu::Notifications;
using namespace Engine::Services;
using namespace std::chrono;
using Engine::Json;

namespace {

class Reminder : public Testing::ServicesFixture {
protected:
    // A start of the game: the scene's Notifications component comes to life and starts.
    void Launch() {
        // The old component and service state go first, so that the new component starts as in a
        // fresh process. The preferences are kept, which lets a test set the flag before
        // launching.
        Engine::Scene::Active().Clear();
        ResetServices();
        Engine::GameObject::Create("Notifications")->AddComponent<Notifications>();
        Frames(2);
    }
    // The one pending reminder, checked against the scheduling window [before, after].
    void ExpectOneReminder(system_clock::time_point before, system_clock::time_point after) {
        auto pending = LocalNotifications::Pending();
        ASSERT_EQ(pending.size(), 1u);
        const auto& n = pending[0];
        EXPECT_EQ(n.Channel, "lugora_android");
        EXPECT_EQ(n.Content.Title, "It's time to pack a bag!");
        EXPECT_EQ(n.Content.Text, "Oh, you still have some suitcases to pack.");
        EXPECT_EQ(n.Content.RepeatInterval, hours(24));
        // The fire time must be 30 minutes after some moment between the two readings. If
        // scheduling began at 12:00:05 and ended at 12:00:06, it has to lie between 12:30:05 and
        // 12:30:06.
        EXPECT_GE(n.Content.FireTime, before + minutes(30));
        EXPECT_LE(n.Content.FireTime, after + minutes(30));

        Json file = ReadDataJson("notifications.json");
        EXPECT_EQ(file["channels"], Json::parse(R"([{"id": "lugora_android", "name": "Lugora",
                                                     "importance": "High", "description": "Lugora!"}])"));
        ASSERT_EQ(file["pending"].size(), 1u);
        EXPECT_EQ(file["pending"][0]["fireTime"],
                  LocalNotifications::ToUtcText(n.Content.FireTime));
        EXPECT_EQ(file["pending"][0]["repeatIntervalSeconds"], 86400);
    }
};

}  // namespace

TEST_F(Reminder, AFreshInstallationSchedulesNothingAtStart) {
    Launch();
    EXPECT_FALSE(Notifications::HasScheduled());
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_FALSE(Engine::Prefs::HasKey("lugora_notification"));
}

TEST_F(Reminder, SchedulingSendsTheReminderHalfAnHourAheadDailyAndSavesTheFlagAtOnce) {
    Engine::Prefs::UseFile(DataFile("prefs.json"));
    Launch();
    // Rounded down to whole seconds to allow for a fire time without fractions. With a start at
    // 10.7 s and a fire time based on 10 s, an unrounded lower bound would fail.
    const auto before = time_point_cast<seconds>(system_clock::now());
    Notifications::Schedule();  // runs up to its wait at once, between frames
    const auto after = system_clock::now();
    EXPECT_TRUE(Notifications::HasScheduled());
    ExpectOneReminder(before, after);
    // No frame has run since Schedule, so the flag cannot have waited for a save at the end of a
    // frame.
    EXPECT_EQ(ReadDataJson("prefs.json")["lugora_notification"], 1)
        << "saved before the frame ends";

    Notifications::Schedule();
    Frames(2);
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u) << "a new reminder replaces the old one";
}

TEST_F(Reminder, OnceScheduledEveryStartReplacesTheReminderWithANewOne) {
    // A reminder left from an earlier run, due long ago.
    LocalNotifications::RegisterNotificationChannel(
        {"lugora_android", "Lugora", NotificationImportance::High, "Lugora!"});
    // This one was due 48 hours ago, so it would fail the time window if the launch kept it, and
    // the count of one if the launch merely added another.
    LocalNotifications::SendNotification({"old", "old", system_clock::now() - hours(48), hours(24)},
                                         "lugora_android");
    Engine::Prefs::SetInt("lugora_notification", 1);

    const auto before = time_point_cast<seconds>(system_clock::now());
    Launch();
    const auto after = system_clock::now();
    EXPECT_TRUE(Notifications::HasScheduled());
    ExpectOneReminder(before, after);
    EXPECT_EQ(Engine::Prefs::GetInt("lugora_notification"), 1);
}

TEST_F(Reminder, SchedulingWithoutTheComponentInTheSceneIsAnErrorNotACrash) {
    Engine::LogCapture log;
    EXPECT_FALSE(Notifications::HasScheduled());
    // Scheduling needs a component to run on; without one it logs an error and leaves nothing
    // pending.
    Notifications::Schedule();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Notifications: no Notifications component in the scene"));
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}
