// Every button a scenario can press, by name, pressed as a finger presses it: a press and a
// release at the centre of the button's rectangle on screen, queued on the pointer with a frame
// after each, so the UI's own hit test decides what the touch reaches. A button that is hidden,
// still growing in for longer than a second, or covered by a popup is not pressed; the error
// says what the player sees instead.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Math.h"

class Button;

class SimButtons {
public:
    // The names, in the order the dump lists them.
    static const std::vector<std::string>& Names();
    static bool Known(const std::string& name);

    struct Pressed {
        Vec2 at;             // screen pixels, origin bottom-left
        int32_t frames = 0;  // frames run, the wait for the button to grow in included
        int32_t waited = 0;  // frames waited before the press
        // An interstitial that covered the button and that the player closed first.
        bool closedInterstitial = false;
    };
    // Presses the button; throws ScriptError when the player cannot press it now.
    static Pressed Press(const std::string& name);
    // Frames a player waits (at most a second) for the HUD's screens and popups to come to rest
    // before touching the board.
    static int32_t WaitForScreensToSettle();

    // A touch at `at` (screen pixels): down, a frame, up, a frame. Returns what it reached, in
    // the player's words, as the hit test saw it before the touch.
    static std::string Tap(Vec2 at);

    // Whether each button is shown now (active, pressable, with an area on screen): name -> bool.
    static Json::Value Shown();
    // The shown buttons a press at their centre would not reach: name -> what covers them.
    static Json::Value Covered();
    // The router's popups open now, oldest first, each with its name and state.
    static Json::Value Popups();
    // The name Popups() gives the newest open popup ("settings", "rate", "cards", "newCard"),
    // empty when none is open; without describing any of them.
    static std::string TopPopup();
    // The buttons the player can press now, by name.
    static std::vector<std::string> Pressable();
};
