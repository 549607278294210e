#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"

class Graphic;

// Clicked when the pointer goes down and comes back up over it. Visuals of the pressed state
// (a darker tint, a small squash) are the renderer's, read from `isPressed`.
class Button : public Component {
public:
    Button();
    ~Button() override;
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    void AddListener(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
    // Runs the listeners as a click does; ignored when not interactable or not active.
    void Click();
    bool IsInteractable() const;  // own flag and every CanvasGroup above
    bool isPressed() const { return pressed_; }

private:
    friend class EventSystem;
    std::vector<std::function<void()>> onClick_;
    bool pressed_ = false;
};
