#pragma once

class RemoteConfig;

// The scene's values of the tunables (they rank below remote and cached values, above the
// built-in defaults): set on the holder when it is created, before any synchronisation.
class SceneTunables {
public:
    // A lifted unit is drawn this far toward the camera, so that the slot seen behind it (where
    // it will land) is the slot under the finger rather than the next row.
    static constexpr float kZSelected = -0.8f;
    // The coins of a battle follow its enemies' hit points over the attack price. The designed
    // line-ups grow about linearly with the level, so the attack price keeps growing with the
    // level through the whole design: the balance then grows by a steady factor per level instead
    // of running away (tuned with ./sim balance).
    static constexpr float kAtkPrice = 1300;
    static constexpr int kLvLimitAtkPrice = 1000;
    // The dearer unit costs a fifth of the balance at a new level: a level buys three or four units,
    // so the army doubles often enough for a new unit level every dozen levels or so.
    static constexpr float kCoinSpawnRatio = 0.6f;
    static void Apply(RemoteConfig& rc);
};
