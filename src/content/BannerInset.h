#pragma once
#include "engine/Component.h"

// Keeps the HUD's bottom row clear of the banner: the rectangle it sits on ends where the
// banner strip begins, as the strip comes and goes.
class BannerInset : public Component {
public:
    void LateUpdate() override;
};
