#pragma once

class SceneFaded;

// The loading screen of the start-up scene: the overlay (title art and moving dots over the
// whole screen, catching every touch) and its SceneFaded, kept alive for the whole run.
class LoadingScreen {
public:
    static constexpr int kSortingOrder = 1000;  // over the HUD and every popup
    static SceneFaded* Build();
};
