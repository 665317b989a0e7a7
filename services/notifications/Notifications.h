// The daily reminder: one local notification 30 minutes after it is scheduled, repeating
// every day. Once it has ever been scheduled, every start of the game schedules it afresh.
// It sits with the services because starting a level schedules it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Menu {

class Notifications : public Engine::Component {
public:
    // 1 once a reminder has ever been scheduled.
    static constexpr const char* NotificationPref = "lugora_notification";
    static constexpr const char* ChannelId = "lugora_android";

    // A reminder has been scheduled during this run.
    static bool HasScheduled();
    // Replaces every earlier reminder of the game with a new one.
    static void Schedule();

    void Awake() override;
    void Start() override;

    Engine::Routine ScheduleNotification();

private:
    static inline Engine::Ref<Notifications> _instance;
    bool _scheduled = false;
};

}  // namespace Menu
