/*
 * Exercises scheduling, storing, reloading and cancelling of local notifications through the
 * static LocalNotifications service. Results are judged from returned ids, from Pending() and from
 * notifications.json in the test's own data folder. A relaunch is imitated by Reset(), after which
 * the schedule has to come back from that file. Tests that plant a damaged or odd file write it
 * before their first call to the service, so that this is what gets read.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/services/LocalNotifications.h"
#include "tests/platform/services/ServicesFixture.h"

using namespace Engine::Services;
using namespace std::chrono;
using Engine::Json;

namespace {

class Notifications : public Testing::ServicesFixture {
protected:
    static Notification Reminder(system_clock::time_point at) {
        return {"Title", "Text", at, hours(24)};
    }
};

}  // namespace

TEST_F(Notifications, ANotificationOnAnUnknownChannelIsDropped) {
    Engine::LogCapture log;
    // Zero is the id of a dropped notification; accepted ones count up from 1.
    EXPECT_EQ(LocalNotifications::SendNotification(Reminder(system_clock::now()), "nowhere"), 0);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "notifications: no channel nowhere; the notification is dropped"));
}

TEST_F(Notifications, TheScheduleIsRecordedInUtcAndReadBackAtTheNextRun) {
    // 2024-05-01 12:00:00 UTC
    const auto at = system_clock::from_time_t(1714564800);
    LocalNotifications::RegisterNotificationChannel(
        {"daily", "Daily", NotificationImportance::High, "Reminders"});
    // Registering the same id again updates the channel in place: the file below holds one channel
    // with the second description.
    LocalNotifications::RegisterNotificationChannel(
        {"daily", "Daily", NotificationImportance::High, "Daily reminders"});
    int first = LocalNotifications::SendNotification(Reminder(at), "daily");
    int second =
        LocalNotifications::SendNotification({"Once", "Only once", at, std::nullopt}, "daily");
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);

    // Both sides are parsed JSON, so key order and spacing don't matter, but array order does. The
    // 24 hours become 24 * 3600 = 86400 seconds, and a missing interval is written as an explicit
    // null.
    EXPECT_EQ(ReadDataJson("notifications.json"), Json::parse(R"({
        "channels": [{"id": "daily", "name": "Daily", "importance": "High",
                      "description": "Daily reminders"}],
        "pending": [
            {"id": 1, "channel": "daily", "title": "Title", "text": "Text",
             "fireTime": "2024-05-01T12:00:00Z", "repeatIntervalSeconds": 86400},
            {"id": 2, "channel": "daily", "title": "Once", "text": "Only once",
             "fireTime": "2024-05-01T12:00:00Z", "repeatIntervalSeconds": null}]})"));

    LocalNotifications::Reset();  // the next launch
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    // Exact equality works because the time is a whole second, the finest step the stored text can
    // hold.
    EXPECT_EQ(pending[0].Content.FireTime, at);
    EXPECT_EQ(pending[0].Content.RepeatInterval, hours(24));
    EXPECT_FALSE(pending[1].Content.RepeatInterval.has_value());
    EXPECT_EQ(LocalNotifications::Channels().at(0).Importance, NotificationImportance::High);
    // The counter must resume above the stored ids; starting again at 1 would clash with the
    // entries just reloaded.
    EXPECT_GT(LocalNotifications::SendNotification(Reminder(at), "daily"), second)
        << "ids stay unique across runs";

    LocalNotifications::CancelAllNotifications();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_EQ(ReadDataJson("notifications.json")["pending"], Json::array());
}

TEST_F(Notifications, AnUnreadableScheduleFileStartsEmpty) {
    { std::ofstream(DataFile("notifications.json")) << "{not json"; }
    Engine::LogCapture log;
    // The stream above was a temporary, so the broken text is already flushed and closed when the
    // service reads it.
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_EQ(log.Entries().size(), 1u);
    LocalNotifications::RegisterNotificationChannel(
        {"daily", "Daily", NotificationImportance::Low, ""});
    EXPECT_EQ(ReadDataJson("notifications.json")["channels"].size(), 1u);
}

TEST_F(Notifications, PendingEntriesWithIdsOutsideTheCountingRangeAreLeftOut) {
    {
        // Three of the four ids must be refused: 2147483647 is the largest 32-bit int and leaves
        // no next id, 0 means dropped, and 18446744073709551615 (2^64 - 1) doesn't fit an int.
        std::ofstream(DataFile("notifications.json")) << R"({
            "channels": [{"id": "daily", "name": "Daily", "importance": "Low"}],
            "pending": [
                {"id": 2147483647, "channel": "daily", "fireTime": "2024-05-01T12:00:00Z"},
                {"id": 0, "channel": "daily", "fireTime": "2024-05-01T12:00:00Z"},
                {"id": 18446744073709551615, "channel": "daily",
                 "fireTime": "2024-05-01T12:00:00Z"},
                {"id": 7, "channel": "daily", "fireTime": "2024-05-01T12:00:00Z"}]})";
    }
    Engine::LogCapture log;
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].Id, 7);
    EXPECT_EQ(log.Count("notifications: a pending notification without an id or time is left out"),
              3u);
    // The next id is 7 + 1 = 8, so refused entries don't move the counter.
    EXPECT_EQ(LocalNotifications::SendNotification(Reminder(system_clock::now()), "daily"), 8);
}
