/*
 * Turns JSON lines into a list of input events and replays them into the engine as game time
 * passes. LoadFile reads the text and hands it to LoadText, which checks each line and appends it
 * to _events. FeedDueEvents later walks that list with the _next cursor, which moves only forward,
 * so an event is delivered once. Attach hooks that walk into the frame loop's Input stage.
 */
#include "platform/backend/headless/InputScript.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/services/NativeDialog.h"

namespace Engine {

bool InputScript::LoadFile(const std::string& path, std::string& error) {
    // A folder opens as a stream here and reads as an empty script.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) {
        in.open(path);
    }
    std::string text;
    try {
        if (in) {
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    } catch (const std::exception&) {
        in.setstate(std::ios::badbit);  // the file's stream failed under the read
    }
    // A stream that was never opened still tests as good, so is_open is what catches a missing
    // file or a folder; bad catches a read that failed midway.
    if (!in.is_open() || in.bad()) {
        error = "cannot read input script " + path;
        return false;
    }
    return LoadText(text, path, error);
}

bool InputScript::LoadText(const std::string& text, const std::string& name, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double lastTime = 0.0;
    while (std::getline(lines, line)) {
        // Blank lines are counted too, so the number in an error matches the line in the file.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        // With exceptions turned off, bad syntax gives a discarded value, which is not an object
        // and so gets the same message as a list or a bare number.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) {
            return fail("expected a JSON object");
        }
        if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0.0) {
            return fail("expected \"t\": a time in seconds, 0 or more");
        }
        Event e;
        e.Time = j["t"].get<double>();
        // Equal times pass and keep their file order: 1.0 then 1.0 is accepted, 1.0 then 0.5 is
        // refused.
        if (e.Time < lastTime) {
            return fail("events must be in time order");
        }
        lastTime = e.Time;
        // value() would throw for an "event" that is not a string.
        const auto event = j.find("event");
        const std::string kind =
            event != j.end() && event->is_string() ? event->get<std::string>() : "";
        if (kind == "down") {
            e.EventKind = Kind::Down;
        } else if (kind == "move") {
            e.EventKind = Kind::Move;
        } else if (kind == "up") {
            e.EventKind = Kind::Up;
        } else if (kind == "back") {
            e.EventKind = Kind::Back;
        } else if (kind == "dialog") {
            e.EventKind = Kind::Dialog;
            const auto answer = j.find("answer");
            const std::string text =
                answer != j.end() && answer->is_string() ? answer->get<std::string>() : "";
            if (text != "yes" && text != "cancel") {
                return fail("expected \"answer\": yes or cancel");
            }
            e.Confirmed = text == "yes";
        } else {
            return fail("expected \"event\": one of down, move, up, back, dialog");
        }
        if (e.EventKind != Kind::Back && e.EventKind != Kind::Dialog) {
            bool world = j.contains("world");
            // "world" wins when both keys are present. With neither, the default is a JSON null,
            // which fails the array test below. The two branches yield a temporary copy, kept
            // alive by the const reference.
            const auto& point = world ? j["world"] : j.value("screen", nlohmann::json());
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() ||
                !point[1].is_number()) {
                return fail("expected \"world\": [x, y] or \"screen\": [x, y]");
            }
            e.InWorld = world;
            e.Point = {point[0].get<float>(), point[1].get<float>()};
        }
        // Events accepted before a later malformed line stay in the list even though the load
        // returns false.
        _events.push_back(e);
    }
    return true;
}

void InputScript::FeedDueEvents() {
    // Stops at the first event not yet due, so it relies on _events being in time order. The
    // tolerance absorbs rounding in summed frame times: an event at 0.5 is still due when the
    // clock reads 0.4999999.
    while (_next < _events.size() && _events[_next].Time <= Time::GameTimeDouble() + 1e-6) {
        const Event& e = _events[_next++];
        // World points are converted when the event is due, not at load, so they use the mapping
        // in force on that frame.
        Vector2 screen = e.InWorld ? Input::WorldToScreen(e.Point) : e.Point;
        switch (e.EventKind) {
            case Kind::Down:
                Input::QueuePointerDown(screen);
                break;
            case Kind::Move:
                Input::QueuePointerMove(screen);
                break;
            case Kind::Up:
                Input::QueuePointerUp(screen);
                break;
            case Kind::Back:
                Input::QueueBack();
                break;
            case Kind::Dialog:
                Services::NativeDialog::Answer(e.Confirmed);
                break;
        }
    }
}

void InputScript::Attach() {
    // The stage holds a bare pointer to this script, which must therefore stay alive and in place
    // for as long as frames run.
    FrameLoop::AddStage(FrameStage::Input, [this] { FeedDueEvents(); });
}

}  // namespace Engine
