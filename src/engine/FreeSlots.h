#pragma once
#include <vector>

// Records kept in a vector or deque and named by index (a handle, a queued notice) rather than
// by a pointer that growth could move: a freed index is reused before the records grow. The
// caller fills the record it is given and hands the index back to `freed` when done with it.
template <class Index, class Records>
Index TakeSlot(Records& records, std::vector<Index>& freed) {
    if (!freed.empty()) {
        const Index slot = freed.back();
        freed.pop_back();
        return slot;
    }
    records.emplace_back();
    return static_cast<Index>(records.size() - 1);
}
