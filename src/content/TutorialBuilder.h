#pragma once
class Tutorial;
class UIController;

// The tutorial's pictures on the HUD canvas, drawn over the HUD and under the popups: the
// dimmed background with a bright hole round the one shop button a step leaves, the two
// bobbing hands over their buttons, the two explanation panels and the invisible catcher of
// the first touch. All start hidden; the tutorial shows them.
class TutorialBuilder {
public:
    static void Build(Tutorial& tutorial, UIController& ui);

    // Object names, for tools and tests.
    static constexpr const char* kBlock = "tutBlockBG";
    static constexpr const char* kCatcher = "tutTouchCatcher";
};
