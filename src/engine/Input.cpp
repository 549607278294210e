/*
 * Turns queued pointer events into the button state that game code polls, taking them in order up
 * to the first press or release that counts.
 */
#include "engine/Input.h"

void Input::QueuePointer(EventType type, float x, float y) {
    queue_.push_back({type, x, y});
}

void Input::BeginFrame() {
    down_ = up_ = false;
    if (queue_.empty()) return;  // most frames: no pointer event
    size_t used = 0;
    for (; used < queue_.size(); ++used) {
        const PointerEvent& e = queue_[used];
        if (e.type == EventType::Move) {
            position_ = {e.x, e.y};
            continue;
        }
        if (e.type == EventType::Down) {
            if (held_) continue;  // a second press without a release: ignore
            position_ = {e.x, e.y};
            held_ = down_ = true;
        } else {
            if (!held_) continue;
            position_ = {e.x, e.y};
            held_ = false;
            up_ = true;
        }
        // The break skips the loop's increment, so the consumed event is counted here: with Move,
        // Down, Up queued, two are erased and Up waits.
        ++used;
        break;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
}

void Input::ResetAll() {
    queue_.clear();
    position_ = {};
    held_ = down_ = up_ = false;
}
