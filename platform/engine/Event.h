// Multicast callbacks. An event starts with a handler that does nothing, so raising never
// tests for subscribers; handlers run in subscription order, and one added while the event
// is being raised runs from the next raise on.
#pragma once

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
        _handlers.clear();
        _handlers.push_back({0, [](Args...) {}});
    }
    size_t HandlerCount() const { return _handlers.size(); }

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
