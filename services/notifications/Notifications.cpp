/*
 * Leads both ways of scheduling, a call to Schedule and the component's Start, into one routine
 * that replaces the reminder. Static calls go through the instance that Awake sets, so Schedule
 * before then just logs an error. The preference the routine writes is what makes Start reschedule
 * in later runs.
 */
#include "services/notifications/Notifications.h"

#include <chrono>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/storage/Prefs.h"

namespace Menu {

using namespace Engine::Services;

LUGORA_REGISTER_COMPONENT(Notifications);

bool Notifications::HasScheduled() {
    return _instance && _instance->_scheduled;
}

void Notifications::Schedule() {
    Notifications* instance = _instance.Get();
    if (instance == nullptr) {
        Engine::Log::Error("Notifications: no Notifications component in the scene");
        return;
    }
    // Stops a routine still under way, so repeated calls do not leave several running.
    instance->StopAllRoutines();
    instance->StartRoutine(instance->ScheduleNotification());
}

void Notifications::Awake() {
    _instance = this;
}

void Notifications::Start() {
    if (Engine::Prefs::GetInt(NotificationPref, 0) != 0) {
        StopAllRoutines();
        StartRoutine(ScheduleNotification());
    }
}

Engine::Routine Notifications::ScheduleNotification() {
    LocalNotifications::RegisterNotificationChannel(
        {ChannelId, "Lugora", NotificationImportance::High, "Lugora!"});

    Notification notification;
    notification.Title = "It's time to pack a bag!";
    notification.Text = "Oh, you still have some suitcases to pack.";
    // Scheduled at 18:00, it fires at 18:30 and then daily at 18:30.
    notification.FireTime = std::chrono::system_clock::now() + std::chrono::minutes(30);
    notification.RepeatInterval = std::chrono::hours(24);

    // Cancelling has to come first; after sending, it would remove the new reminder too.
    LocalNotifications::CancelAllNotifications();
    LocalNotifications::SendNotification(notification, ChannelId);
    _scheduled = true;
    if (Engine::Prefs::GetInt(NotificationPref, 0) == 0) {
        Engine::Prefs::SetInt(NotificationPref, 1);
        Engine::Prefs::Save();
    }
    co_await Engine::NextFrame();
}

}  // namespace Menu
