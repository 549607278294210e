// The multicast notification: subscription order, and handlers that change the subscriber list
// or raise again while a raise is going on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace {

TEST(EventRaise, EachRaiseCallsTheSubscribersItStartedWithEvenWhenHandlersChangeThem) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Token second = 0, late = 0;
    event.Add([&](int n) {
        calls.push_back("first " + std::to_string(n));
        if (n == 1) {
            event.Remove(second);  // still called by this raise: it was in its snapshot
            late = event.Add([&](int m) { calls.push_back("late " + std::to_string(m)); });
            event.Raise(2);  // nested: the list as it is now
        }
    });
    second = event.Add([&](int n) { calls.push_back("second " + std::to_string(n)); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2", "second 1"}));

    calls.clear();
    event.Raise(3);  // the spare lists of the raises above, reused
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "late 3"}));
    event.Remove(late);
    EXPECT_EQ(event.size(), 1u);

    // A handler that removes itself runs to its end; the next raise goes without it.
    Event<const std::string&> once;
    Event<const std::string&>::Token self = 0;
    std::string seen;
    self = once.Add([&](const std::string& text) {
        once.Remove(self);
        seen += text;
    });
    once.Raise("a");
    once.Raise("b");
    EXPECT_EQ(seen, "a");
    EXPECT_EQ(once.size(), 0u);

    // A handler may destroy the event it is raised from; the raise finishes its snapshot.
    auto owned = std::make_unique<Event<>>();
    int after = 0;
    owned->Add([&] { owned.reset(); });
    owned->Add([&] { ++after; });
    owned->Raise();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(after, 1);
}

}  // namespace
