/*
 * Lets the scene settle, then requests one sprite's portrait per update, and disables itself when
 * none remain or nothing is drawn.
 */
#include "content/CardPortraitWarmup.h"

#include "engine/Application.h"
#include "engine/ui/Sprite.h"

void CardPortraitWarmup::Update() {
    if (Application::isBatchMode || Application::platform == "Headless" || next_ >= sprites.size()) {
        SetEnabled(false);
        return;
    }
    if (++frames_ <= kSettleFrames) return;
    if (const std::shared_ptr<Sprite>& s = sprites[next_++]) s->Portrait();
}
