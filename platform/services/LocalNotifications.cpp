/*
 * Keeps notification channels and pending notifications in memory and in a JSON file. Current
 * loads the file once through FromJson, and the calls that change the schedule finish with Save,
 * which writes the whole of it back. No timer here fires anything: an entry stays pending until
 * CancelAllNotifications. A channel has to be registered before SendNotification accepts its id.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"

// These names are written to the file, so renaming one makes existing entries read back as
// Default.
LUGORA_ENUM_NAMES(Engine::Services::NotificationImportance,
                  {Engine::Services::NotificationImportance::None, "None"},
                  {Engine::Services::NotificationImportance::Low, "Low"},
                  {Engine::Services::NotificationImportance::Default, "Default"},
                  {Engine::Services::NotificationImportance::High, "High"});

namespace Engine::Services {
namespace {

struct Schedule {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> pending;
    // Highest id handed out or read back. It is not saved, so a reload rebuilds it from the
    // pending entries alone.
    int lastId = 0;
};

std::optional<Schedule>& Loaded() {
    static std::optional<Schedule> schedule;
    return schedule;
}

std::optional<std::chrono::system_clock::time_point> FromUtcText(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    // strptime stops at the end of the format, so the second test turns away text with something
    // after the Z.
    if (end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    // timegm takes the fields as UTC; mktime would read them as local time and shift the fire time
    // by the zone's offset.
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

Json ToJson(const Schedule& schedule) {
    Json channels = Json::array();
    for (const auto& c : schedule.channels) {
        channels.push_back({{"id", c.Id},
                            {"name", c.Name},
                            {"importance", FieldTraits<NotificationImportance>::Dump(c.Importance)},
                            {"description", c.Description}});
    }
    Json pending = Json::array();
    for (const auto& p : schedule.pending) {
        const Notification& n = p.Content;
        // A one-off notification gets a null interval, which FromJson's integer test turns back
        // into no interval.
        pending.push_back({{"id", p.Id},
                           {"channel", p.Channel},
                           {"title", n.Title},
                           {"text", n.Text},
                           {"fireTime", LocalNotifications::ToUtcText(n.FireTime)},
                           {"repeatIntervalSeconds",
                            n.RepeatInterval ? Json(n.RepeatInterval->count()) : Json(nullptr)}});
    }
    return {{"channels", channels}, {"pending", pending}};
}

std::string TextOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or unknown name gives Default, so the channel survives an importance it cannot read.
NotificationImportance ImportanceOf(const std::string& name) {
    for (const auto& [value, valueName] : EnumNames<NotificationImportance>::Values) {
        if (name == valueName) {
            return value;
        }
    }
    return NotificationImportance::Default;
}

// Entries that do not read back are left out with an error line: the rest still counts.
Schedule FromJson(const Json& json) {
    Schedule schedule;
    const Json channels = json.value("channels", Json::array());
    const Json pending = json.value("pending", Json::array());
    for (const Json& c : channels) {
        if (!c.is_object() || TextOf(c, "id").empty()) {
            Log::Error("notifications: a channel without an id is left out");
            continue;
        }
        schedule.channels.push_back({TextOf(c, "id"), TextOf(c, "name"),
                                     ImportanceOf(TextOf(c, "importance")),
                                     TextOf(c, "description")});
    }
    for (const Json& p : pending) {
        // value() throws on anything but an object, so both reads are guarded. A missing id or
        // time comes out null or without a value and fails the test below.
        auto fireTime = p.is_object() ? FromUtcText(TextOf(p, "fireTime")) : std::nullopt;
        const Json id = p.is_object() ? p.value("id", Json()) : Json();
        // Ids are handed out from 1 upwards by counting on from the highest read back, so an
        // id outside that range (an edited file) would wrap the count.
        if (!fireTime || !id.is_number_integer() || id.get<std::int64_t>() < 1 ||
            id.get<std::int64_t>() >= std::numeric_limits<int>::max()) {
            Log::Error("notifications: a pending notification without an id or time is left out");
            continue;
        }
        ScheduledNotification n;
        n.Id = static_cast<int>(id.get<std::int64_t>());
        n.Channel = TextOf(p, "channel");
        n.Content.Title = TextOf(p, "title");
        n.Content.Text = TextOf(p, "text");
        n.Content.FireTime = *fireTime;
        if (Json repeat = p.value("repeatIntervalSeconds", Json()); repeat.is_number_integer()) {
            n.Content.RepeatInterval = std::chrono::seconds(repeat.get<std::int64_t>());
        }
        schedule.pending.push_back(n);
        // Entries can come in any order, so the highest is kept: ids 7 and 3 give 7, and the next
        // notification gets 8.
        schedule.lastId = std::max(schedule.lastId, n.Id);
    }
    return schedule;
}

Schedule& Current() {
    auto& loaded = Loaded();
    if (loaded) {
        return *loaded;
    }
    std::string text;
    if (!AtomicFile::Read(LocalNotifications::File(), text)) {
        // An empty schedule is stored as loaded too, so the file is not read again until Reset.
        return loaded.emplace();  // nothing scheduled yet
    }
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("notifications: " + LocalNotifications::File() +
                   " is unreadable; starting empty");
        return loaded.emplace();
    }
    return loaded.emplace(FromJson(json));
}

void Save() {
    std::string error;
    if (!AtomicFile::Write(LocalNotifications::File(), ToJson(Current()).dump(1), error)) {
        // A failed write leaves the change in memory; the next Save tries the whole schedule
        // again.
        Log::Error("notifications: schedule not saved: " + error);
    }
}

}  // namespace

std::string LocalNotifications::File() {
    return DataDir::File("notifications.json");
}

std::string LocalNotifications::ToUtcText(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    // The text takes 20 characters for a four-digit year, plus the terminator. Fractions of a
    // second are lost in it, so a reloaded time is on a whole second.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto& channels = Current().channels;
    auto it = std::find_if(channels.begin(), channels.end(),
                           [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    // Registering an id again replaces the channel in place, so an app can do it at each start
    // without piling up duplicates.
    if (it != channels.end()) {
        *it = channel;
    } else {
        channels.push_back(channel);
    }
    Save();
}

void LocalNotifications::CancelAllNotifications() {
    // Channels and lastId stay: after ids 1 to 3 are cancelled, the next one in this run is 4.
    Current().pending.clear();
    Save();
}

int LocalNotifications::SendNotification(const Notification& notification,
                                         const std::string& channelId) {
    Schedule& schedule = Current();
    bool known = std::any_of(schedule.channels.begin(), schedule.channels.end(),
                             [&](const NotificationChannel& c) { return c.Id == channelId; });
    if (!known) {
        Log::Error("notifications: no channel " + channelId + "; the notification is dropped");
        // Ids start at 1, so 0 cannot be taken for a scheduled notification.
        return 0;
    }
    int id = ++schedule.lastId;
    schedule.pending.push_back({id, channelId, notification});
    Save();
    return id;
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
    return Current().channels;
}
std::vector<ScheduledNotification> LocalNotifications::Pending() {
    return Current().pending;
}

namespace {

[[maybe_unused]] const bool stateRegistered =
    Engine::ProcessState::Register(Engine::StateScope::Process, "Services.LocalNotifications",
                                   [] { LocalNotifications::Reset(); });

}  // namespace

void LocalNotifications::Reset() {
    // Drops the copy in memory and leaves the file, so the next call reads the schedule as a new
    // run would.
    Loaded().reset();
}

}  // namespace Engine::Services
