#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"

struct Sprite;

// Builds the card portraits' figures one per frame once the game scene has settled, so the
// card collection opens at once: the figures are not built with the scene (they would delay
// the first board by a tenth of a second in a browser), and forty at the first opening would
// stall that frame. Nothing to do where nothing is drawn.
class CardPortraitWarmup : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> sprites;  // built in this order
    void Update() override;

private:
    static constexpr int kSettleFrames = 60;  // past the loading fade and the first pop-ins
    int frames_ = 0;
    size_t next_ = 0;
};
