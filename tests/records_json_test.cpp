// The two text formats (saved board, level design) and the record reader behind them.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "records/AllyData.h"
#include "records/BObjDetail.h"
#include "records/ConfigLvDesign.h"
#include "records/Enums.h"
#include "records/RecordCheck.h"
#include "records/XBonus.h"

namespace {

// The expected text is written out in full, so renaming or reordering a field of the record fails
// here even though the round trip through ToText and FromText would still succeed.
TEST(SavedBoardText, IsCompactInDeclarationOrderAndReadsBackEqual) {
    AllyData board;
    board.liAOData.push_back({"DINOSAUR", 2, 5});
    board.liAOData.push_back({"CHARACTER", 1, 12});
    const std::string text = Json::ToText(board);
    EXPECT_EQ(
        text,
        R"({"liAOData":[{"type":"DINOSAUR","lv":2,"posIndex":5},{"type":"CHARACTER","lv":1,"posIndex":12}]})");
    AllyData back;
    std::string error;
    ASSERT_TRUE(Json::FromText(text, back, error)) << error;
    EXPECT_EQ(back, board);

    // An empty list is still written as a member with [], not left out.
    EXPECT_EQ(Json::ToText(AllyData{}), R"({"liAOData":[]})");
}

// The first level lists its members in another order than the writer uses (lvInfo before lv,
// posIndex before type) and carries unknown names at two depths, "comment" at the top and "extra"
// inside a unit. Only matching by name fills the fields correctly.
TEST(RecordReader, ReadsByNameWithDefaultsAndIgnoresUnknownMembers) {
    const char* text = R"({
        "comment": "members that no field names are ignored",
        "liLvData": [
            {"lvInfo": 3, "lv": 12345, "liEOData": [{"posIndex": 7, "type": "DINOSAUR", "lv": 3, "extra": [1]}]},
            {"lv": 2.0},
            {"liAOData": null}
        ]})";
    ConfigLvDesign design;
    std::string error;
    ASSERT_TRUE(Json::FromText(text, design, error)) << error;
    // Has to be an ASSERT: the lines below index three levels, which would be out of bounds if the
    // list came back shorter.
    ASSERT_EQ(design.liLvData.size(), 3u);
    const LvData& first = design.liLvData[0];
    EXPECT_EQ(first.lvInfo, 3);
    EXPECT_EQ(first.lv, 12345);
    EXPECT_TRUE(first.liAOData.empty()) << "an absent list counts as empty";
    ASSERT_EQ(first.liEOData.size(), 1u);
    EXPECT_EQ(first.liEOData[0], (BObjData{"DINOSAUR", 3, 7}));
    EXPECT_EQ(design.liLvData[1].lv, 2) << "a whole number written as 2.0 is an integer";
    EXPECT_EQ(design.liLvData[1].lvInfo, 0);
    EXPECT_TRUE(design.liLvData[2].liAOData.empty()) << "null keeps the default";

    // No member at all is still a valid record: every field ends at its default.
    BObjData unit;
    ASSERT_TRUE(Json::FromText("{}", unit, error));
    EXPECT_EQ(unit, (BObjData{"", 0, 0}));
}

// Each case breaks the text at a different point. The expected reason holds the path to the bad
// member where there is one, such as liLvData[1].lvInfo, with list positions counted from 0.
TEST(RecordReader, RejectsBadTextWithWhereAndWhyAndKeepsThePreviousValue) {
    struct Case {
        const char* text;
        const char* reason;  // part of the error message
    } cases[] = {
        {"", "unexpected end of input"},
        {R"({"liLvData":[)", "unexpected end of input"},
        {R"({"liLvData":[]} trailing)", "syntax error"},
        {"[1,2]", "expected an object, found an array"},
        {R"({"liLvData":{}})", "liLvData: expected an array, found an object"},
        {R"({"liLvData":[{"liEOData":[{"lv":"3"}]}]})",
         "liLvData[0].liEOData[0].lv: expected an integer, found a text"},
        {R"({"liLvData":[{},{"lvInfo":2.5}]})", "liLvData[1].lvInfo: expected an integer, found 2.5"},
        {R"({"liLvData":[{"lv":4294967296}]})", "liLvData[0].lv: integer 4294967296 out of range"},
        {R"({"liLvData":[{"lv":-2147483649}]})", "liLvData[0].lv: integer -2147483649 out of range"},
        {R"({"liLvData":[{"liAOData":[{"type":7}]}]})",
         "liLvData[0].liAOData[0].type: expected a text, found an integer"},
        {R"({"liLvData":[{"lv":1e999}]})", "number overflow"},
    };
    // The starting value is deliberately not a default one, so a reader that clears or half fills
    // its target is caught. In the case with lvInfo 2.5 the first level is already good when the
    // second fails, yet the design must still hold its single level with lv 42.
    ConfigLvDesign kept;
    kept.liLvData.resize(1);
    kept.liLvData[0].lv = 42;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigLvDesign design = kept;
        std::string error;
        EXPECT_FALSE(Json::FromText(c.text, design, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The JSON library's own exception tag must not leak into the message.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_EQ(design, kept);
    }
    // The lowest 32-bit value must pass, while the case above with one less, -2147483649, is
    // refused. The expected side is spelled -2147483647 - 1 because 2147483648 does not fit an
    // int, so negating that literal would give a wider type.
    int32_t extreme = 0;
    Json::Reader reader;
    EXPECT_TRUE(reader.Read(Json::Value(-2147483648LL), extreme));
    EXPECT_EQ(extreme, -2147483647 - 1);
}

TEST(RecordWriter, WritesEveryRecordInDeclarationOrder) {
    // The values are matched to fields by position, so the declaration order matters here as well.
    // Both enum fields come out as numbers (ENEMY and CHARACTER are each 1), unlike the type of a
    // BObjData, which is text.
    BObjDetail detail{120, 15, ObjType::ENEMY, CharacterType::CHARACTER, 9, 3};
    EXPECT_EQ(Json::ToText(detail), R"({"hp":120,"atk":15,"type":1,"charType":1,"posIndex":9,"lv":3})");
    BObjDetail back;
    std::string error;
    ASSERT_TRUE(Json::FromText(Json::ToText(detail), back, error)) << error;
    EXPECT_EQ(back, detail);

    EXPECT_EQ(Json::ToText(XBonus{30, 4}), R"({"degree":30,"x":4})");
    LvData level{1, {{"CHARACTER", 1, 11}}, {{"DINOSAUR", 1, 7}}, 1};
    EXPECT_EQ(Json::ToText(level), R"({"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],)"
                                   R"("liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}],"lvInfo":1})");
    // Text that is not valid UTF-8 is written (replaced), not thrown.
    EXPECT_EQ(Json::ToText(BObjData{"DINO\xff", 1, 0}),
              "{\"type\":\"DINO\xEF\xBF\xBD\",\"lv\":1,\"posIndex\":0}");
}

TEST(Enums, ValuesAndTextFormsComeFromTheDeclaration) {
    // These numbers are part of the text format, since a record with enum fields is written with
    // them. Reordering the enumerators would change the meaning of text already written.
    EXPECT_EQ(static_cast<int>(ObjType::ALLY), 0);
    EXPECT_EQ(static_cast<int>(ObjType::ENEMY), 1);
    EXPECT_EQ(static_cast<int>(CharacterType::DINOSAUR), 0);
    EXPECT_EQ(static_cast<int>(CharacterType::CHARACTER), 1);
    EXPECT_EQ(static_cast<int>(G_STATE::END), 2);
    EXPECT_EQ(static_cast<int>(GAME_RESULT::LOSE), 1);

    EXPECT_EQ(EnumName(CharacterType::DINOSAUR), "DINOSAUR");
    EXPECT_EQ(EnumName(CharacterType::CHARACTER), "CHARACTER");
    EXPECT_EQ(EnumName(G_STATE::PREPARE), "PREPARE");
    EXPECT_EQ(EnumName(G_STATE::END), "END");
    EXPECT_EQ(EnumName(GAME_RESULT::WIN), "WIN");
    EXPECT_EQ(EnumName(ObjType::ENEMY), "ENEMY");
    // 2 lies just past the last CharacterType, and a value without an enumerator gives an empty
    // name.
    EXPECT_EQ(EnumName(static_cast<CharacterType>(2)), "");
    EXPECT_EQ(EnumCount<G_STATE>(), 3);

    EXPECT_EQ(EnumFromName<CharacterType>("DINOSAUR"), CharacterType::DINOSAUR);
    EXPECT_EQ(EnumFromName<CharacterType>("CHARACTER"), CharacterType::CHARACTER);
    // The lookup is exact: another letter case or a mere prefix such as "DINOSAU" finds nothing.
    EXPECT_EQ(EnumFromName<CharacterType>("Dinosaur"), std::nullopt);
    EXPECT_EQ(EnumFromName<CharacterType>("DINOSAU"), std::nullopt);
    // Checked while compiling, so EnumName has to stay usable in constant expressions.
    static_assert(EnumName(GAME_RESULT::LOSE) == "LOSE");
}

// The accepted line-up sits on the limits, with slots 0 and 14 and levels 1 and 10. It also holds
// a lower-case "dinosaur", so an unusual type text is no ground for refusal here. For two units in
// one slot, the reason names the later one.
TEST(RecordCheck, RejectsLineUpsTheBoardCannotHold) {
    struct Case {
        std::vector<BObjData> units;
        const char* reason;  // empty: accepted
    } cases[] = {
        {{}, ""},
        {{{"DINOSAUR", 1, 0}, {"CHARACTER", 10, 14}, {"dinosaur", 5, 7}}, ""},
        {{{"DINOSAUR", 1, 15}}, "liAOData[0].posIndex: slot 15 outside 0..14"},
        {{{"DINOSAUR", 1, 3}, {"DINOSAUR", 1, -1}}, "liAOData[1].posIndex: slot -1 outside 0..14"},
        {{{"DINOSAUR", 0, 3}}, "liAOData[0].lv: level 0 outside 1..10"},
        {{{"CHARACTER", 11, 3}}, "liAOData[0].lv: level 11 outside 1..10"},
        {{{"DINOSAUR", 1, 3}, {"CHARACTER", 2, 3}}, "liAOData[1].posIndex: slot 3 holds two units"},
    };
    for (const auto& c : cases) {
        std::string reason;
        bool ok = RecordCheck::Board(AllyData{c.units}, reason);
        EXPECT_EQ(ok, std::string(c.reason).empty()) << c.reason;
        // Compared for accepted boards too, where the reason must stay empty.
        EXPECT_EQ(reason, c.reason);
    }

    ConfigLvDesign design;
    std::string reason;
    EXPECT_FALSE(RecordCheck::Design(design, reason));
    EXPECT_EQ(reason, "liLvData: no level");
    // Three default levels pass, so empty line-ups are allowed; only a design with no level at all
    // is refused. The bad unit then goes into the last level, which shows that the check reaches
    // it and puts the level's path in front of the unit's.
    design.liLvData.resize(3);
    EXPECT_TRUE(RecordCheck::Design(design, reason));
    design.liLvData[2].liEOData.push_back({"DINOSAUR", 1, 20});
    EXPECT_FALSE(RecordCheck::Design(design, reason));
    EXPECT_EQ(reason, "liLvData[2].liEOData[0].posIndex: slot 20 outside 0..14");
}

}  // namespace

namespace {

// Gives depth arrays inside one another: Nested(2) is "[[]]". The depth must not be negative, as
// the cast to size_t would turn it into a huge length.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

}  // namespace

TEST(ObjectWriter, WritesTheBytesOfTheSameTreeDumped) {
    // Each case is a flat member list with one nested object; the tree built from the same
    // members and dumped is the reference (and one line pins the bytes outright).
    struct Member {
        std::string name;
        // Chooses between value and text; null, when set, overrides both.
        bool number;
        std::string text;
        double value;
        bool null = false;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The cases cover an empty object, extreme and non-finite numbers, escapes and control
    // characters, valid and broken UTF-8, an empty name, a long text, and nulls at both ends of an
    // object. The text "a\xff" "b\xc3" is split in two because a hex escape would otherwise
    // swallow the b as another digit.
    const std::vector<std::vector<Member>> cases = {
        {},
        {{"time", true, "", 1766600000.125}, {"app", false, "com.example", 0}},
        {{"whole", true, "", 30.0},
         {"small", true, "", 0.0123},
         {"tiny", true, "", 1e-7},
         {"huge", true, "", 1e300},
         {"neg", true, "", -0.0},
         {"nan", true, "", nan},
         {"inf", true, "", inf}},
        {{"quote\"back\\slash", false, "tab\tnew\nline\r\b\f", 0},
         {"ctl", false, std::string("\x01\x1f\x7f", 3), 0}},
        {{"utf8", false, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", 0},
         {"bad", false,
          "a\xff"
          "b\xc3",
          0}},
        {{"", false, "", 0}, {"long", false, std::string(300, 'x'), 0}},
        {{"gone", false, "", 0, true}, {"kept", false, "i:3", 0}, {"", false, "", 0, true}},
    };
    // One writer serves all cases, so Begin must drop whatever the previous object left behind.
    Json::ObjectWriter writer;
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        Json::Value tree = Json::Value::object();
        Json::Value inner = Json::Value::object();
        writer.Begin();
        writer.Text("sdk", "analytics");
        tree["sdk"] = "analytics";
        writer.Open("params");
        for (const Member& m : cases[c]) {
            if (m.null) {
                writer.Null(m.name);
                inner[m.name] = Json::Value();
            } else if (m.number) {
                writer.Number(m.name, m.value);
                inner[m.name] = m.value;
            } else {
                writer.Text(m.name, m.text);
                inner[m.name] = m.text;
            }
        }
        writer.Close();
        // Assignment copies the inner object, so it is attached only once it is filled.
        tree["params"] = inner;
        // A member after the nested object shows that the writer returns to the outer level with
        // its comma in the right place.
        writer.Number("after", 2.5);
        tree["after"] = 2.5;
        EXPECT_EQ(writer.Finish(), Json::Dump(tree));
    }
    // Compared with literal bytes instead of Dump, so a mistake that the writer and Dump share
    // still shows. The whole number keeps its ".0", the broken byte becomes U+FFFD, and NaN turns
    // into null. "p" is left open on purpose.
    writer.Begin();
    writer.Number("n", 30.0);
    writer.Open("p");
    writer.Text("bad", "a\xff");
    writer.Number("nan", nan);
    writer.Null("gone");
    EXPECT_EQ(writer.Finish(), "{\"n\":30.0,\"p\":{\"bad\":\"a\xef\xbf\xbd\",\"nan\":null,\"gone\":null}}")
        << "closed by Finish";
}

TEST(JsonParse, RefusesDeepNestingAndKeepsTheLastOfTwoEqualNames) {
    std::string error;
    EXPECT_TRUE(Json::Parse(Nested(64), error)) << error;
    // An object counts as a level like an array: one object around 63 arrays makes exactly 64, and
    // around 64 arrays it is one too many.
    EXPECT_TRUE(Json::Parse("{\"a\":" + Nested(63) + "}", error)) << error;
    // The depth of 100000 stands for input on which unbounded recursion could exhaust the stack;
    // it must give the same plain error as 65.
    for (const std::string& text : {Nested(65), "{\"a\":" + Nested(64) + "}", Nested(100000)}) {
        error.clear();
        EXPECT_FALSE(Json::Parse(text, error));
        EXPECT_EQ(error, "nested deeper than 64 levels");
    }
    // Members keep their order; a repeated name keeps its first place and its last value, in
    // small objects and in ones big enough to be indexed.
    for (int members : {3, 40}) {
        // With 3 members the text is {"k0":0,"k1":1,"k2":2,"k1":"again","z":[1,{"k1":2}]}. The
        // second k1 adds no member and z adds one, hence the size of 4.
        std::string text = "{";
        for (int i = 0; i < members; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        text += "\"k1\":\"again\",\"z\":[1,{\"k1\":2}]}";
        auto v = Json::Parse(text, error);
        ASSERT_TRUE(v) << error;
        EXPECT_EQ(v->size(), static_cast<size_t>(members) + 1);
        EXPECT_EQ((*v)["k1"], "again");
        EXPECT_EQ(v->begin().key(), "k0");
        EXPECT_EQ((++v->begin()).key(), "k1");
        // The k1 inside z belongs to another object, so the repeated outer name must not touch it.
        EXPECT_EQ(Json::Dump((*v)["z"]), R"([1,{"k1":2}])");
    }
    // In order: no input, an unclosed object, a trailing comma, a missing colon, a second value
    // after the first, and a high surrogate without its partner.
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "1 2", "\"\\ud800\""}) {
        error.clear();
        EXPECT_FALSE(Json::Parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
