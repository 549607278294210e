// The level designers' check of a level-design text: every problem the game would trip over or
// silently work around, each with its place in the text, so a design is fixed before it ships
// rather than found out in play.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace LevelDesignCheck {

struct Problem {
    std::string place;  // "liLvData[12].liEOData[3].posIndex", or "" for the whole text
    std::string what;   // "15 is outside 0..14"

    std::string Line() const { return place.empty() ? what : place + ": " + what; }
};

// Reads the text as the game does (the same parser and record reader) and lists every problem,
// in text order. An empty list means the design is fit to ship.
std::vector<Problem> Check(std::string_view text);

}  // namespace LevelDesignCheck
