// The --script setting is outside input: whatever its text, the game gets a bounded list of
// pointer events or one line saying why not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/ScriptedInput.h"

// One text mixes the three kinds of step, written out of frame order and with an empty step
// between two semicolons. The empty step adds nothing, and the result must come out sorted by
// frame.
TEST(ScriptedInput, ParsesStepsIntoPointerEventsInFrameOrder) {
    std::vector<ScriptedInput::Step> steps;
    std::string error;
    ASSERT_TRUE(ScriptedInput::Parse("40:tap:270,1060;;10:drag:0,0,30,60,3;5:move:1.5,2", steps, error))
        << error;
    using T = Input::EventType;
    // The drag with N 3 presses at frame 10, moves a third of the way (10, 20) on frames 11 to 13
    // and releases at 14. The tap releases two frames after its press.
    const std::vector<std::tuple<long, T, float, float>> want = {
        {5, T::Move, 1.5f, 2}, {10, T::Down, 0, 0}, {11, T::Move, 10, 20},    {12, T::Move, 20, 40},
        {13, T::Move, 30, 60}, {14, T::Up, 30, 60}, {40, T::Down, 270, 1060}, {42, T::Up, 270, 1060},
    };
    // Stops here on a wrong count, because the loop below indexes steps by the size of want.
    ASSERT_EQ(steps.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(steps[i].frame, std::get<0>(want[i])) << i;
        EXPECT_EQ(steps[i].type, std::get<1>(want[i])) << i;
        EXPECT_EQ(steps[i].x, std::get<2>(want[i])) << i;
        EXPECT_EQ(steps[i].y, std::get<3>(want[i])) << i;
    }
}

TEST(ScriptedInput, RefusesNumbersAndCountsOutsideTheirBounds) {
    // 50001 taps make 100002 events, just over the limit, while the text is 500010 characters and
    // so stays under the length limit.
    const std::string many = [] {
        std::string s;
        for (int i = 0; i < 50001; ++i) s += "1:tap:1,1;";
        return s;
    }();
    struct Case {
        std::string text;
        // A part of the error message, so the rest of its wording may change freely.
        const char* why;
    } cases[] = {
        {"9223372036854775807:tap:1,1", "frame 0..10000000"},
        {"99999999999999999999:tap:1,1", "frame 0..10000000"},
        {"10000001:tap:1,1", "frame 0..10000000"},
        {"-1:tap:1,1", "frame 0..10000000"},
        {"0:drag:0,0,1,1,3e8", "every number finite and within +-100000"},
        {"0:drag:0,0,1,1,5000", "N 1..1000"},
        {"0:drag:0,0,1,1,inf", "every number finite and within +-100000"},
        {"0:drag:0,0,1,1,nan", "every number finite and within +-100000"},
        {"0:drag:0,0,1,1,2.5", "N 1..1000"},
        {"0:drag:0,0,1,1,0", "N 1..1000"},
        {"0:tap:1e30,1", "every number finite and within +-100000"},
        {"0:tap:1,2,3", "down|move|up|tap"},
        {"0:jump:1,2", "down|move|up|tap"},
        {"0:tap:1,2,3,4,5,6,7", "every number finite and within +-100000"},
        {"x:tap:1,1", "F:action:numbers"},
        {many, "at most 100000 pointer events"},
        {std::string((1 << 20) + 1, ';'), "more than 1048576"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        std::vector<ScriptedInput::Step> steps;
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(c.text, steps, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_LT(error.size(), 300u) << "one short line, however long the script";
    }
    std::vector<ScriptedInput::Step> steps;
    std::string error;
    // The largest accepted values together. The frame bound applies to the written frame: 1000
    // moves and the release carry the last event 1001 frames past it.
    EXPECT_TRUE(ScriptedInput::Parse("10000000:drag:-100000,0,100000,1,1000", steps, error)) << error;
    EXPECT_EQ(steps.back().frame, 10000000 + 1001);
}
