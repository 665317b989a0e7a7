// A process-wide publish/subscribe bus keyed by event type: whoever publishes a T reaches
// every callback subscribed for exactly T, in subscription order, at once.
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Event.h"

namespace Framework::EventsSystem {

// The default value of an event type, for events that carry nothing:
//   PubSub::Publish(EmptyEvent<OnSomething>::Empty);
template <typename T>
struct EmptyEvent {
    static inline const T Empty{};
};

class PubSub {
public:
    PubSub() = delete;

    template <typename T>
    using Callback = std::function<void(const T&)>;

    // There is no unsubscribe: the bus only grows. The same callback subscribed twice is
    // called twice. One subscribed while its type is being published runs from the next
    // publish on.
    template <typename T>
    static void Subscribe(Callback<T> callback) {
        Listeners<T>().Add(std::move(callback));
    }

    // Calls the callbacks of exactly T (not of its bases); none subscribed, nothing happens.
    // Empty callbacks are skipped.
    template <typename T>
    static void Publish(const T& eventData) {
        Listeners<T>().Invoke(eventData);
    }

private:
    // One ordered callback list per event type, made on first use.
    template <typename T>
    static Engine::Event<const T&>& Listeners() {
        static Engine::Event<const T&> listeners;
        return listeners;
    }
};

}  // namespace Framework::EventsSystem
