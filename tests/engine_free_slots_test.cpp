// Reused record slots: a freed index comes back before the records grow, the last freed first.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/FreeSlots.h"

namespace {

// Steps: a number frees that index, 't' takes a slot; the slots taken, in order.
template <class Records>
std::vector<int32_t> Play(const std::string& steps, Records& records) {
    std::vector<int32_t> freed, taken;
    for (char step : steps) {
        if (step == 't')
            taken.push_back(TakeSlot(records, freed));
        else
            freed.push_back(step - '0');
    }
    return taken;
}

TEST(FreeSlots, FreedIndicesComeBackLastFirstBeforeTheRecordsGrow) {
    const struct {
        const char* steps;
        std::vector<int32_t> taken;
        size_t records;
    } cases[] = {
        {"ttt", {0, 1, 2}, 3},
        {"ttt10ttt", {0, 1, 2, 0, 1, 3}, 4},
        {"tt1t0t", {0, 1, 1, 0}, 2},
        {"t0t0t", {0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> records;
        EXPECT_EQ(Play(c.steps, records), c.taken) << c.steps;
        EXPECT_EQ(records.size(), c.records) << c.steps;
        std::deque<std::string> kept;  // references into a deque survive its growth
        EXPECT_EQ(Play(c.steps, kept), c.taken) << c.steps << " (deque)";
        EXPECT_EQ(kept.size(), c.records) << c.steps << " (deque)";
    }
}

}  // namespace
