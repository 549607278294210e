#pragma once

namespace Mobkit {

// Where the banner sits on the screen.
enum class BannerPosition { Top = 0, Bottom = 1 };

}  // namespace Mobkit
