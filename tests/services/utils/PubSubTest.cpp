/*
 * Checks the event bus, which calls the subscribers of an event's exact type in the order they
 * subscribed. Callbacks are never unsubscribed here and many capture local variables by reference.
 * An event type must therefore not be published again once the test that subscribed to it has
 * ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/utils/PubSub.h"

using Framework::EventsSystem::EmptyEvent;
using Framework::EventsSystem::PubSub;

namespace {

// The bus lives for the whole process, so every test has event types of its own.
struct OnScored {
    int Points = 0;
};
struct OnBonusScored : OnScored {};
struct OnNobodyListens {};
struct OnHeard {};
struct OnPing {
    int Value = 7;
};

}  // namespace

TEST(PubSub, CallsEveryCallbackOfExactlyTheTypeInOrderAndTheSameOneTwice) {
    std::vector<std::string> calls;
    PubSub::Callback<OnScored> first = [&](const OnScored& e) {
        calls.push_back("first " + std::to_string(e.Points));
    };
    PubSub::Subscribe<OnScored>(first);
    PubSub::Subscribe<OnScored>(
        [&](const OnScored& e) { calls.push_back("second " + std::to_string(e.Points)); });
    PubSub::Subscribe<OnScored>(first);
    // An empty callback may be subscribed; Publish must pass over it, since calling an empty
    // std::function throws.
    PubSub::Subscribe<OnScored>(nullptr);  // an empty entry is skipped

    PubSub::Publish(OnScored{3});
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second 3", "first 3"}));

    calls.clear();
    PubSub::Publish(OnBonusScored{});  // a derived type is another type
    EXPECT_TRUE(calls.empty());
}

TEST(PubSub, PublishingATypeNobodySubscribedToDoesNothing) {
    int calls = 0;
    PubSub::Subscribe<OnHeard>([&](const OnHeard&) { ++calls; });
    PubSub::Publish(OnNobodyListens{});
    EXPECT_EQ(calls, 0);
}

TEST(PubSub, ACallbackSubscribedWhilePublishingRunsFromTheNextPublish) {
    std::vector<int> seen;
    struct OnChained {};
    PubSub::Subscribe<OnChained>([&](const OnChained&) {
        seen.push_back(1);
        // The size is 1 only during the first publish, so the second callback is added just once.
        // The first publish gives 1, and the next adds 1 and 2.
        if (seen.size() == 1) {
            PubSub::Subscribe<OnChained>([&](const OnChained&) { seen.push_back(2); });
        }
    });
    PubSub::Publish(OnChained{});
    EXPECT_EQ(seen, std::vector<int>{1});
    PubSub::Publish(OnChained{});
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
}

TEST(PubSub, EmptyEventHoldsTheTypesDefault) {
    int value = 0;
    PubSub::Subscribe<OnPing>([&](const OnPing& e) { value = e.Value; });
    PubSub::Publish(EmptyEvent<OnPing>::Empty);
    // The 7 comes from the default member value of OnPing, so the shared empty event is a
    // default-constructed one.
    EXPECT_EQ(value, 7);
}
