#pragma once

namespace Mobkit {

// How hard the level that asks for an advertisement is; reported with the ad events.
enum class LevelDifficulty { Easy = 0, Normal = 1, Hard = 2 };

}  // namespace Mobkit
