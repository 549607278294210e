#pragma once

class RemoteConfig;

// The scene's values of the tunables (they rank below remote and cached values, above the
// built-in defaults): set on the holder when it is created, before any synchronisation.
class SceneTunables {
public:
    // A lifted unit is drawn this far toward the camera, so that the slot seen behind it (where
    // it will land) is the slot under the finger rather than the next row.
    static constexpr float kZSelected = -0.8f;
    static void Apply(RemoteConfig& rc);
};
