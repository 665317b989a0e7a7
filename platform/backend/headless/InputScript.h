// Timed pointer and back-key events from a JSON-lines file (`--input FILE`), fed to the
// engine's input at their game times: {"t": 2.5, "event": "down", "world": [x, y]}.
// Events: down, move, up (with "world" units or "screen" pixels, origin bottom-left), back,
// and dialog, the player's answer to the open native dialog: {"t": 4, "event": "dialog",
// "answer": "yes"} ("yes" confirms, "cancel" does not).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

class InputScript {
public:
    enum class Kind { Down, Move, Up, Back, Dialog };
    struct Event {
        double Time = 0.0;
        Kind EventKind = Kind::Down;
        bool InWorld = false;
        Vector2 Point;
        bool Confirmed = false;  // the dialog answer
    };

    // False with `error` ("FILE:LINE: ...") on the first malformed line or out-of-order time.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, const std::string& name, std::string& error);
    void Add(const Event& e) { _events.push_back(e); }

    // Queues every event due at the current game time; call once per frame before input.
    void FeedDueEvents();
    // Registers FeedDueEvents as a frame stage for the rest of the run.
    void Attach();
    bool Finished() const { return _next >= _events.size(); }
    const std::vector<Event>& Events() const { return _events; }

private:
    std::vector<Event> _events;
    size_t _next = 0;
};

}  // namespace Engine
