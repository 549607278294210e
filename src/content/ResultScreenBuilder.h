#pragma once

class Transform;
class UIResult;

// The result screen, built inactive under the HUD canvas: the VICTORY! or DEFEAT ribbon, the
// "Level Completed Bonus x" line, the coins paid, the bonus dial with its wedges, labels and
// arrow, the bonus under the arrow, the CLAIM button with its AD badge, the no-thanks button
// and the coin burst of a claim.
class ResultScreenBuilder {
public:
    static UIResult* Build(Transform* canvas);

    // Object names, for tools and tests that press the buttons as a player does.
    static constexpr const char* kRoot = "UIResult";
    static constexpr const char* kClaim = "btnClaim";
    static constexpr const char* kNoThanks = "btnNoThanks";
};
