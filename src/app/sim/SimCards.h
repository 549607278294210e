// The card popups as the scenario runner sees and touches them: the collection (its tab, its
// list's scroll position and every cell) and the new-card popup, their cells pressed as a
// finger presses them, and the list dragged by a finger.
#pragma once
#include <string>

#include "engine/Json.h"
#include "engine/Math.h"

class CardUI;
class NewCardUI;

class SimCards {
public:
    // The topmost open (not closing-and-gone) popup of each kind, or nullptr.
    static CardUI* Collection();
    static NewCardUI* NewCard();

    static Json::Value Describe(const CardUI& cards);
    static Json::Value Describe(const NewCardUI& card);

    // Cells are named by kind and level: "dinoCard1" ... "dinoCard10", "charCard1" ... "charCard10".
    static bool IsCell(const std::string& name);
    // Taps the cell's centre; throws ScriptError when the player cannot see it. Returns the
    // point pressed.
    static Vec2 PressCell(const std::string& name);

    // Drags the open tab's list with a finger from its centre: `by` pixels up (negative: down)
    // in `moves` moves, a frame each, then lets go and waits for the glide to end (at most 3 s).
    static Json::Value Scroll(float by, int moves);
};
