// The level checker: every problem of a design, with its place, in text order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/LevelDesignCheck.h"

namespace {

// Runs level designs, given as JSON text, through the checker and compares the lines it prints for
// the problems found. Lines() turns each problem into its printed form, so the tests pin down
// wording, place and order together. One test holds a design with many faults, one takes texts
// that stop the game or the player at the start, and one takes a design at the edges of the
// allowed ranges.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    for (const LevelDesignCheck::Problem& p : LevelDesignCheck::Check(text)) out.push_back(p.Line());
    return out;
}

TEST(LevelDesignCheck, ListsEveryProblemWithItsPlace) {
    const std::string text = R"({"liLvData":[
        {"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],
         "liEOData":[{"type":"Dinosaur","lv":11,"posIndex":15},{"type":"DINOSAUR","lv":1,"posindex":3},
                     {"type":"DINOSAUR","lv":0,"posIndex":7},{"type":"CHARACTER","lv":2,"posIndex":7}],
         "lvInfo":3},
        {"lv":3,"liEOData":[],"lvInfo":2,"boss":true},
        {"lv":3,"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":-1}],"liEOData":[{"type":"CHARACTER","lv":10,"posIndex":14}],"lvInfo":1}
    ]})";
    // The whole list is compared, so a missing, extra or reordered line fails. A level's own
    // problems come before those of its units: lvInfo is written last in level 0 but reported
    // first. Unit 2 has a bad lv and still claims slot 7, which is why unit 3 is the duplicate.
    const std::vector<std::string> expected = {
        "liLvData[0].lvInfo: 3 has no icon (1 is a battle, 2 a boss); the progress row shows none",
        "liLvData[0].liEOData[0].type: \"Dinosaur\" is neither \"DINOSAUR\" nor \"CHARACTER\"; the game "
        "reads it as a "
        "character",
        "liLvData[0].liEOData[0].lv: 11 is outside 1..10",
        "liLvData[0].liEOData[0].posIndex: 15 is outside 0..14",
        "liLvData[0].liEOData[1]: member \"posindex\" is not read by the game",
        "liLvData[0].liEOData[2].lv: 0 is outside 1..10",
        "liLvData[0].liEOData[3].posIndex: slot 7 is named twice; the game leaves this unit out",
        "liLvData[1]: member \"boss\" is not read by the game",
        "liLvData[1].lv: 3 where the numbering expects 2 (the game plays levels in list order)",
        "liLvData[1].liEOData: no enemy; the fight would be won before it starts",
        "liLvData[2].liAOData[0].posIndex: -1 is outside 0..14",
    };
    EXPECT_EQ(Lines(text), expected);
}

TEST(LevelDesignCheck, TextsTheGameCannotReadSayWhy) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"{\"liLvData\":[", "not JSON: "},
        {R"({"liLvData":[{"lv":"one"}]})", "the game cannot read it: liLvData[0].lv: expected an integer"},
        {R"({"liLvData":[]})", "liLvData: no level; the game needs at least one"},
        {R"({"levels":[]})", "member \"levels\" is not read by the game"},
        {R"({"liLvData":[{"lv":1,"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}],"lvInfo":1}]})",
         "liLvData[0].liAOData: empty; the first level hides the shop, so the player would have no unit"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = Lines(c.text);
        ASSERT_FALSE(lines.empty()) << c.text;
        // rfind with position 0 can match only at the start, so each case gives just the beginning
        // of the first line and the parser's own words after "not JSON: " stay open.
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    }
}

// The accepted extremes are lv 1 and 10 and posIndex 0 and 14. The empty liAOData passes here
// because it belongs to the second level; in the first it is a problem.
TEST(LevelDesignCheck, ACleanDesignHasNoProblem) {
    const std::string text = R"({"liLvData":[
        {"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}],"lvInfo":1},
        {"lv":2,"liAOData":[],"liEOData":[{"type":"CHARACTER","lv":10,"posIndex":0},{"type":"DINOSAUR","lv":1,"posIndex":14}],"lvInfo":2}
    ]})";
    EXPECT_EQ(Lines(text), std::vector<std::string>{});
}

}  // namespace
