// Stand-in for the phone's local notifications: channels, scheduling with a fire time and a
// repeat interval, cancelling. What is registered and pending is kept in
// <data-dir>/notifications.json, across runs like the system's own schedule.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Services {

enum class NotificationImportance { None, Low, Default, High };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    NotificationImportance Importance = NotificationImportance::Default;
    std::string Description;
};

struct Notification {
    std::string Title;
    std::string Text;
    std::chrono::system_clock::time_point FireTime;
    std::optional<std::chrono::seconds> RepeatInterval;
};

struct ScheduledNotification {
    int Id = 0;
    std::string Channel;
    Notification Content;
};

class LocalNotifications {
public:
    // Adds the channel, or updates the one with the same id.
    static void RegisterNotificationChannel(const NotificationChannel& channel);
    // Every pending notification of the application.
    static void CancelAllNotifications();
    // The new notification's id; 0 with an error line when the channel is not registered.
    static int SendNotification(const Notification& notification, const std::string& channelId);

    static std::vector<NotificationChannel> Channels();
    static std::vector<ScheduledNotification> Pending();
    // A new run: the schedule is read again from the data folder at next use.
    static void Reset();
    static std::string File();
    // "2024-05-01T12:30:00Z"
    static std::string ToUtcText(std::chrono::system_clock::time_point time);
};

}  // namespace Engine::Services
