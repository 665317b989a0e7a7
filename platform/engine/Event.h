// Multicast callbacks. An event starts with a handler that does nothing, so raising never
// tests for subscribers; handlers run in subscription order. A handler may change the list
// while the event is being raised: one added runs from the next raise on, one removed (or
// dropped by Reset) that has not run yet does not run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() { Reset(); }

    // Adds a handler; the token removes it again.
    Token Add(Handler handler) {
        Token token = ++_nextToken;
        _handlers.push_back({token, std::move(handler)});
        return token;
    }
    Token operator+=(Handler handler) { return Add(std::move(handler)); }
    void Remove(Token token) {
        for (auto& entry : _handlers) {
            if (entry.token == token) {
                entry.handler = nullptr;
            }
        }
        Compact();
    }
    // Drops every handler and puts back the do-nothing one.
    void Reset() {
        if (_raising > 0) {
            // The raise still walks the list by index: empty the entries, keep their places.
            for (auto& entry : _handlers) {
                entry.handler = nullptr;
            }
        } else {
            _handlers.clear();
        }
        _handlers.push_back({0, [](Args...) {}});
    }
    // Handlers that would run at the next raise, the do-nothing one included.
    size_t HandlerCount() const {
        return static_cast<size_t>(std::count_if(_handlers.begin(), _handlers.end(),
                                                 [](const Entry& e) { return bool(e.handler); }));
    }

    void Invoke(Args... args) {
        ++_raising;
        const size_t count = _handlers.size();  // handlers added now wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            if (_handlers[i].handler) {
                Handler h = _handlers[i].handler;  // a copy survives removal during the call
                h(args...);
            }
        }
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Compact() {
        if (_raising > 0) {
            return;
        }
        std::erase_if(_handlers, [](const Entry& e) { return !e.handler; });
    }

    std::vector<Entry> _handlers;
    Token _nextToken = 0;
    int _raising = 0;
};

}  // namespace Engine
