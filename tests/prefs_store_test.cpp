// The typed key-value store, run against every back end available natively.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "log_capture.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "platform/storage/TextItemPrefsStore.h"
#include "prefs_test_util.h"

namespace {

// Runs one set of tests over three back ends, in memory, SQLite and text items, so that callers
// can swap stores without a change in behaviour. Each entry pairs a printable name with a function
// that opens an empty store; the fixture calls it before each test and the tests then use the
// common interface alone. They cover defaults, exact round trips, replacement across kinds, and
// commits that are kept, nested or dropped. Separate tests follow for the static facade and for
// the journal that makes a text-item commit whole.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<IPrefsStore>(const std::string& folder)> open;
};

// The opener gets a fresh folder for each test, which only the SQLite entry uses. The text-item
// entry builds its own empty map, so nothing passes from one test to the next in any of the three.
const StoreKind kStores[] = {
    {"memory", [](const std::string&) { return std::unique_ptr<IPrefsStore>(new MemoryPrefsStore()); }},
    {"sqlite",
     [](const std::string& folder) {
         std::string error;
         auto store = SqlitePrefsStore::Open(folder + "/prefs.db", error);
         EXPECT_TRUE(store) << error;
         return std::unique_ptr<IPrefsStore>(std::move(store));
     }},
    {"textitems",
     [](const std::string&) {
         return std::unique_ptr<IPrefsStore>(new TextItemPrefsStore(std::make_unique<MapTextItems>()));
     }},
};

// The test framework finds this overload by argument lookup and prints the back end's name in
// failure messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

// The folder is declared before the store on purpose: members are destroyed in reverse order, so
// the store closes its file before the folder is removed. It is also ready by the time SetUp opens
// the store.
class PrefsStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().open(dir.path); }
    TempDir dir;
    std::unique_ptr<IPrefsStore> store;
};

TEST_P(PrefsStoreTest, AbsentKeysReadAsTheGivenDefault) {
    EXPECT_EQ(store->GetInt("lv", 0), 0);
    EXPECT_EQ(store->GetInt("is_turn_on_sound", 1), 1);
    EXPECT_EQ(store->GetFloat("dinoPrice", 160.0f), 160.0f);
    EXPECT_EQ(store->GetString("AllyData", ""), "");
    EXPECT_EQ(store->GetString("x", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("lv"));
}

TEST_P(PrefsStoreTest, ValuesComeBackExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        PrefValue value;
    } cases[] = {
        {"int.zero", int32_t{0}},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"float.whole", 1.4e17f},
        {"float.small", 1e-38f},
        {"float.fraction", 0.1f},
        {"float.negzero", -0.0f},
        {"float.inf", inf},
        {"float.neginf", -inf},
        {"text.empty", std::string()},
        {"text.json", std::string(R"({"liAOData":[{"type":"DINOSAUR","lv":2,"posIndex":5}]})")},
        {"text.unicode", std::string("Rumblox! \xF0\x9F\xA6\x96 \xC3\xA9")},
        {"text.nul", std::string("a\0b", 3)},
        // Keys and values are data, never SQL.
        {"k'); DROP TABLE prefs; --", std::string("v'); DELETE FROM prefs; --")},
        {"", int32_t{7}},
    };
    // Everything is written before anything is read, so a key or value that spills into another
    // entry is noticed. The odd keys matter here too: one holds quotes and SQL text, another is
    // empty.
    for (const auto& c : cases) store->Write(c.key, c.value);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto got = store->Read(c.key);
        ASSERT_TRUE(got);
        // Checks the kind before the value: a whole float such as 1.4e17 must not come back as an
        // integer or a text.
        ASSERT_EQ(got->index(), c.value.index());
        if (auto* f = std::get_if<float>(&c.value)) {
            float g = std::get<float>(*got);
            // The sign is compared apart because -0.0f == 0.0f is true, so the equality below
            // would not notice a lost minus sign.
            EXPECT_EQ(std::signbit(g), std::signbit(*f));
            EXPECT_EQ(g, *f);
        } else {
            EXPECT_EQ(*got, c.value);
        }
    }
    // NaN is kept out of the table because it never equals itself. The default 5.0f would show a
    // NaN that was treated as missing.
    store->SetFloat("coin", nan);
    EXPECT_TRUE(std::isnan(store->GetFloat("coin", 5.0f))) << "a balance that became NaN stays NaN";
}

TEST_P(PrefsStoreTest, LaterWritesReplaceEarlierOnesEvenOfAnotherKind) {
    store->SetInt("k", 1);
    store->SetInt("k", 2);
    EXPECT_EQ(store->GetInt("k", 0), 2);
    store->SetString("k", "text");
    EXPECT_EQ(store->GetString("k", ""), "text");
    store->DeleteKey("k");
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", 9), 9);
    store->DeleteKey("never-written");  // no effect, no complaint
}

TEST_P(PrefsStoreTest, AValueOfAnotherKindReadsAsTheDefaultAndIsLoggedOnce) {
    store->SetString("rc_atkPrice", "2,5");
    store->SetFloat("lv", 3.0f);
    // Capturing starts after the writes, so the counts below belong to the reads. The same
    // wrong-kind read is made twice and must give the default both times but one line in total.
    LogCapture log;
    EXPECT_EQ(store->GetFloat("rc_atkPrice", 100.0f), 100.0f);
    EXPECT_EQ(store->GetFloat("rc_atkPrice", 100.0f), 100.0f);
    EXPECT_EQ(store->GetInt("lv", 0), 0);
    EXPECT_EQ(log.Count("\"rc_atkPrice\" holds a text, read as a float; using the default"), 1);
    EXPECT_EQ(log.Count("\"lv\" holds a float, read as an integer"), 1);
    EXPECT_EQ(log.Count("2,5"), 0) << "values never reach the log";
    // The bad value is left alone for whoever repairs it.
    EXPECT_EQ(store->GetString("rc_atkPrice", ""), "2,5");
}

TEST_P(PrefsStoreTest, SaveKeepsEverything) {
    store->SetInt("lv", 4);
    store->Save();
    store->Save();
    EXPECT_EQ(store->GetInt("lv", 0), 4);
}

TEST_P(PrefsStoreTest, ACommitIsOneChangeAndItsReadsSeeItsWrites) {
    store->SetFloat("coin", 500.0f);
    store->SetString("AllyData", "old");
    store->Commit([&] {
        store->SetFloat("coin", 340.0f);
        EXPECT_EQ(store->GetFloat("coin", 0.0f), 340.0f);
        store->Commit([&] {  // nested: joins the outer change
            // The inner commit's end must not make its changes final or close the outer one;
            // InCommit is still true after it and the reads that follow see both levels.
            store->SetString("AllyData", "new");
            store->DeleteKey("gone");
            // Written and deleted within one change, so the key must end up absent, both for reads
            // inside the commit and after it.
            store->SetInt("lv", 2);
            store->DeleteKey("lv");
        });
        EXPECT_TRUE(store->InCommit());
        EXPECT_EQ(store->GetString("AllyData", ""), "new");
        EXPECT_FALSE(store->HasKey("lv"));
        store->Save();  // a checkpoint inside a commit waits for its end
    });
    EXPECT_FALSE(store->InCommit());
    EXPECT_EQ(store->GetFloat("coin", 0.0f), 340.0f);
    EXPECT_EQ(store->GetString("AllyData", ""), "new");
    EXPECT_FALSE(store->HasKey("lv"));
    store->Commit([] {});  // an empty change is no change
    EXPECT_EQ(store->GetFloat("coin", 0.0f), 340.0f);
}

TEST_P(PrefsStoreTest, ACommitWhoseBodyThrowsLeavesNothing) {
    store->SetFloat("coin", 500.0f);
    EXPECT_THROW(store->Commit([&] {
        store->SetFloat("coin", 340.0f);
        store->SetString("AllyData", "half");
        // The exception starts in the nested commit and passes through the outer one. Both outer
        // writes must be undone: the coin goes back to 500 and AllyData, which did not exist
        // before, is gone again.
        store->Commit([] { throw std::runtime_error("cut off"); });
    }),
                 std::runtime_error);
    EXPECT_EQ(store->GetFloat("coin", 0.0f), 500.0f);
    EXPECT_FALSE(store->HasKey("AllyData"));
    store->Commit([&] { store->SetInt("lv", 1); });  // the store is usable afterwards
    EXPECT_EQ(store->GetInt("lv", 0), 1);
}

TEST_P(PrefsStoreTest, ADroppedCommitPutsBackEveryKeyItTouchedAsItWasBefore) {
    store->SetFloat("coin", 500.0f);
    store->SetString("AllyData", "two units");
    store->SetInt("tmp", 7);
    // Twice: the second drop must not see what the first one remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_THROW(store->Commit([&] {
            // Each group tests another way of remembering "before". The coin goes 500, 340, 200
            // and must return to 500; tmp goes from the integer 7 to a text to nothing and must
            // return as an integer; fresh and lv did not exist, so putting them back means
            // removing them.
            store->SetFloat("coin", 340.0f);
            store->SetFloat("coin", 200.0f);  // the second write must not become "before"
            store->DeleteKey("AllyData");
            store->SetString("tmp", "now a text");
            store->DeleteKey("tmp");
            store->SetInt("fresh", 1);
            store->DeleteKey("fresh");
            // The nested commit ends normally, yet its write belongs to the outer change, so the
            // later throw must take it back along with the 4 written after it.
            store->Commit([&] { store->SetInt("lv", 3); });
            store->SetInt("lv", 4);
            throw std::runtime_error("cut off");
        }),
                     std::runtime_error);
        EXPECT_EQ(store->GetFloat("coin", 0.0f), 500.0f);
        EXPECT_EQ(store->GetString("AllyData", ""), "two units");
        EXPECT_EQ(store->GetInt("tmp", 0), 7) << "back as an integer";
        EXPECT_FALSE(store->HasKey("fresh"));
        EXPECT_FALSE(store->HasKey("lv"));
    }
    // A kept commit after the drops keeps all of itself.
    store->Commit([&] {
        store->SetFloat("coin", 340.0f);
        store->DeleteKey("AllyData");
    });
    EXPECT_EQ(store->GetFloat("coin", 0.0f), 340.0f);
    EXPECT_FALSE(store->HasKey("AllyData"));
    EXPECT_EQ(store->GetInt("tmp", 0), 7);
}

TEST_P(PrefsStoreTest, KeysDeletedAndWrittenAfreshInARollingWindowKeepTheirValues) {
    // The analytics outbox's pattern: new keys at one end, deleted batches at the other; a new
    // key may take over what a deleted one held, of any kind and length.
    auto text = [](int i) { return std::string(static_cast<size_t>(i % 7 == 0 ? 300 : i % 20), 'a' + i % 26); };
    auto key = [](int i) { return "evt_" + std::to_string(i); };
    // Up to 199 keys are alive just before a batch is deleted and 150 just after it. At i = 150
    // keys 0 to 49 go, at i = 200 keys 50 to 99, and the last batch, at i = 550, takes 400 to 449.
    constexpr int kWindow = 150, kKeys = 600;
    for (int i = 0; i < kKeys; ++i) {
        store->Commit([&] {
            if (i % 3 == 0)
                store->SetInt(key(i), i);
            else
                store->SetString(key(i), text(i));
            if (i >= kWindow && i % 50 == 0)
                for (int d = i - kWindow; d < i - kWindow + 50; ++d) store->DeleteKey(key(d));
        });
    }
    for (int i = 0; i < kKeys; ++i) {
        SCOPED_TRACE(i);
        // The first key still present: 599 / 50 * 50 is 550, less the window of 150, plus the
        // batch of 50, which gives 450. Keys 450 to 599 must remain with their values and the
        // older ones must be absent.
        const bool kept = i >= ((kKeys - 1) / 50 * 50) - kWindow + 50;
        ASSERT_EQ(store->HasKey(key(i)), kept);
        if (!kept) continue;
        if (i % 3 == 0)
            EXPECT_EQ(store->GetInt(key(i), -1), i);
        else
            EXPECT_EQ(store->GetString(key(i), "?"), text(i));
    }
    // A dropped commit that deletes and writes anew puts both back as they were.
    EXPECT_THROW(store->Commit([&] {
        // The commit removes the newest key, 599, a text of 19 characters, and adds key 600. After
        // the drop the first must be back in full, even if the second had taken over its place in
        // the store.
        store->DeleteKey(key(kKeys - 1));
        store->SetString(key(kKeys), text(kKeys));
        throw std::runtime_error("cut off");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->GetString(key(kKeys - 1), "?"), text(kKeys - 1));
    EXPECT_FALSE(store->HasKey(key(kKeys)));
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPrefs, FacadeForwardsToTheInstalledStoreAndNeverHasNone) {
    // The store that was installed is handed back and kept until the end, so this test leaves the
    // process-wide facade as it found it.
    auto previous = PlayerPrefs::SetStore(std::make_unique<MemoryPrefsStore>());
    PlayerPrefs::SetInt("lv", 3);
    PlayerPrefs::SetFloat("coin", 500.0f);
    PlayerPrefs::SetString("AllyData", "{}");
    EXPECT_EQ(PlayerPrefs::GetInt("lv"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("coin"), 500.0f);
    EXPECT_EQ(PlayerPrefs::GetString("AllyData"), "{}");
    EXPECT_TRUE(PlayerPrefs::HasKey("lv"));
    PlayerPrefs::DeleteKey("lv");
    EXPECT_FALSE(PlayerPrefs::HasKey("lv"));
    PlayerPrefs::Save();
    EXPECT_EQ(static_cast<MemoryPrefsStore&>(PlayerPrefs::Store()).saveCount, 1);
    PlayerPrefs::Commit([] { PlayerPrefs::SetInt("lv", 4); });
    EXPECT_EQ(PlayerPrefs::GetInt("lv"), 4);
    EXPECT_EQ(static_cast<MemoryPrefsStore&>(PlayerPrefs::Store()).commitCount, 1);
    PlayerPrefs::DeleteKey("lv");

    // nullptr installs a fresh empty store rather than leaving none.
    auto mine = PlayerPrefs::SetStore(nullptr);
    // The replaced store comes back with its content: coin and AllyData are left, since lv was
    // deleted just before. The fresh store has no coin, which shows that nothing was carried over.
    EXPECT_EQ(static_cast<MemoryPrefsStore&>(*mine).values().size(), 2u);
    EXPECT_FALSE(PlayerPrefs::HasKey("coin"));
    PlayerPrefs::SetStore(std::move(previous));
}

}  // namespace

namespace {

// The browser store's journal: the storage dies at its n-th item operation, for every n of one
// commit, and the store opened on what is left holds the whole change or none of it.
TEST(TextItemPrefsStore, AChangeCutOffAtAnyStorageWriteComesBackWholeOrNotAtAll) {
    struct Died {};
    for (int dieAt = 1;; ++dieAt) {
        SCOPED_TRACE(dieAt);
        // The map stands in for storage that outlives a crash: the first store dies with its
        // scope, while the second opens on the same shared map.
        auto items = std::make_shared<std::map<std::string, std::string>>();
        int ops = 0;
        bool armed = false, died = false;
        {
            auto dying = std::make_unique<MapTextItems>(items);
            dying->beforeChange = [&] {
                // The hook runs before the map is touched, so the operation that throws has no
                // effect. Counting starts once armed is set, which leaves the two preparing writes
                // out, and the counter meets dieAt once, so later operations go through.
                if (armed && ++ops == dieAt) throw Died{};
            };
            TextItemPrefsStore store(std::move(dying));
            store.SetFloat("coin", 500.0f);
            store.SetString("AllyData", "two units");
            armed = true;
            try {
                store.Commit([&] {
                    store.SetFloat("coin", 340.0f);
                    store.SetString("AllyData", "three units");
                    store.SetFloat("dinoPrice", 176.0f);
                    store.DeleteKey("tmp");
                });
            } catch (const Died&) {
                died = true;
            }
        }
        TextItemPrefsStore reopened(std::make_unique<MapTextItems>(items));
        // The coin decides which state is expected and the other keys must agree with it. A store
        // with the new coin but the old AllyData would be a torn change.
        const bool changed = reopened.GetFloat("coin", 0.0f) == 340.0f;
        EXPECT_EQ(reopened.GetString("AllyData", ""), changed ? "three units" : "two units");
        EXPECT_EQ(reopened.GetFloat("dinoPrice", 160.0f), changed ? 176.0f : 160.0f);
        EXPECT_EQ(items->count(TextItemPrefsStore::journalKey), 0u) << "the journal is gone after opening";
        if (dieAt == 1) {
            EXPECT_FALSE(changed) << "the journal itself never landed";
        }
        // No exception means the whole commit took fewer than dieAt operations, so every cut point
        // has been tried and the loop can end.
        if (!died) {
            EXPECT_TRUE(changed);
            EXPECT_GE(dieAt, 5) << "journal + four keys + its removal";
            break;
        }
    }
}

// A full browser storage refuses every item operation from the n-th of one commit on, for every
// n: the journal, each of the four keys, the journal's removal. A change whose journal was
// refused is not saved and never seen; one whose journal landed is kept, read back at once and
// by an open while the storage is still full, and finished by an open once there is room.
TEST(TextItemPrefsStore, AChangeRefusedAtAnyStorageWriteIsKeptWholeOrNotAtAll) {
    const struct {
        int refusedFrom;  // 1 = the journal, 2..5 the keys in order, 6 the journal's removal
        bool kept;
        bool journalLeft;
    } cases[] = {
        {1, false, false}, {2, true, true}, {3, true, true},  {4, true, true},
        {5, true, true},   {6, true, true}, {7, true, false},  // 7: nothing refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusedFrom);
        auto items = std::make_shared<std::map<std::string, std::string>>();
        (*items)["rumblox:coin"] = "f:500";
        (*items)["rumblox:AllyData"] = "s:two units";
        (*items)["rumblox:tmp"] = "i:1";
        auto full = std::make_unique<MapTextItems>(items);
        int ops = 0;
        full->refuse = [&] { return ++ops >= c.refusedFrom; };
        auto expectState = [&](TextItemPrefsStore& s) {
            EXPECT_EQ(s.GetFloat("coin", 0.0f), c.kept ? 340.0f : 500.0f);
            EXPECT_EQ(s.GetString("AllyData", ""), c.kept ? "three units" : "two units");
            EXPECT_EQ(s.GetFloat("dinoPrice", 160.0f), c.kept ? 176.0f : 160.0f);
            EXPECT_EQ(s.HasKey("tmp"), !c.kept);
        };
        {
            LogCapture log;
            TextItemPrefsStore store(std::move(full));
            store.Commit([&] {
                store.SetFloat("coin", 340.0f);
                store.SetString("AllyData", "three units");
                store.SetFloat("dinoPrice", 176.0f);
                store.DeleteKey("tmp");
            });
            expectState(store);
            EXPECT_EQ(log.Count("refused to store a change"), c.refusedFrom <= 6 ? 1 : 0);
        }
        EXPECT_EQ(items->count(TextItemPrefsStore::journalKey), c.journalLeft ? 1u : 0u);
        {
            auto stillFull = std::make_unique<MapTextItems>(items);
            stillFull->refuse = [] { return true; };
            TextItemPrefsStore reopened(std::move(stillFull));
            expectState(reopened);
        }
        TextItemPrefsStore reopened(std::make_unique<MapTextItems>(items));
        expectState(reopened);
        EXPECT_EQ(items->count(TextItemPrefsStore::journalKey), 0u)
            << "the journal is gone once there is room";
    }
}

// A kept change waits in its journal while the storage stays full: later changes are refused
// (one log line for all of them, not one per analytics event), and once there is room the next
// write, even one outside a commit, lands together with it, so the old journal cannot undo it.
TEST(TextItemPrefsStore, AKeptChangeLandsWithTheFirstWriteThereIsRoomFor) {
    auto items = std::make_shared<std::map<std::string, std::string>>();
    (*items)["rumblox:coin"] = "f:500";
    auto owned = std::make_unique<MapTextItems>(items);
    MapTextItems& storage = *owned;
    int ops = 0;
    storage.refuse = [&] { return ++ops >= 2; };  // the journal lands, its keys do not
    LogCapture log;
    TextItemPrefsStore store(std::move(owned));
    store.Commit([&] {
        store.SetFloat("coin", 340.0f);
        store.SetInt("lv", 2);
    });
    for (int event = 0; event < 5; ++event) {
        store.Commit([&] {
            store.SetString("event" + std::to_string(event), "tap");
            store.SetInt("tail", event + 1);
        });
        store.SetInt("sent", event);
    }
    EXPECT_EQ(log.Count("refused to store a change"), 1);
    EXPECT_EQ(store.GetFloat("coin", 0.0f), 340.0f);
    EXPECT_EQ(store.GetInt("lv"), 2);
    EXPECT_FALSE(store.HasKey("event0"));
    EXPECT_FALSE(store.HasKey("tail"));
    EXPECT_FALSE(store.HasKey("sent"));

    storage.refuse = nullptr;  // the collector made room
    store.SetFloat("coin", 99.0f);
    EXPECT_EQ(items->count(TextItemPrefsStore::journalKey), 0u);
    const std::map<std::string, std::string> expected = {{"rumblox:coin", "f:99"}, {"rumblox:lv", "i:2"}};
    EXPECT_EQ(*items, expected);
    TextItemPrefsStore reopened(std::make_unique<MapTextItems>(items));
    EXPECT_EQ(reopened.GetFloat("coin", 0.0f), 99.0f);
    EXPECT_EQ(reopened.GetInt("lv"), 2);
}

// What reaches localStorage, item by item: the values' texts, the journal of a change of more
// than one key (sorted by key, a delete as null), and the same again when later commits reuse
// the entries of earlier ones with other kinds and lengths.
TEST(TextItemPrefsStore, EachWriteAndEachChangeReachesTheStorageAsTheseItems) {
    std::vector<std::string> ops;
    auto owned = std::make_unique<MapTextItems>();
    owned->ops = &ops;
    TextItemPrefsStore store(std::move(owned));
    const std::string board = R"({"liAOData":[{"type":"DINOSAUR","lv":10,"posIndex":14}]})";
    const struct {
        std::function<void()> change;
        std::vector<std::string> ops;
    } cases[] = {
        {[&] {
             store.SetInt("lv", -42);
             store.SetFloat("coin", 0.1f);
             store.SetString("name", "caf\xc3\xa9");
         },
         {"set rumblox:lv=i:-42", "set rumblox:coin=f:0.100000001", "set rumblox:name=s:caf\xc3\xa9"}},
        {[&] {
             store.Commit([&] {
                 store.SetString("AllyData", board);
                 store.SetInt("lv", 3);
                 store.DeleteKey("name");
                 store.SetInt("lv", 4);  // the last write of a key is the one kept
             });
         },
         {R"(set rumblox~commit={"AllyData":"s:{\"liAOData\":[{\"type\":\"DINOSAUR\",\"lv\":10,\"posIndex\":14}]}",)"
          R"("lv":"i:4","name":null})",
          "set rumblox:AllyData=s:" + board, "set rumblox:lv=i:4", "remove rumblox:name",
          "remove rumblox~commit"}},
        {[&] {
             store.Commit([&] {
                 store.SetString("name", "t");
                 store.DeleteKey("AllyData");
                 store.SetFloat("coin", 2.5f);
             });
         },
         {R"(set rumblox~commit={"AllyData":null,"coin":"f:2.5","name":"s:t"})", "remove rumblox:AllyData",
          "set rumblox:coin=f:2.5", "set rumblox:name=s:t", "remove rumblox~commit"}},
        {[&] { store.Commit([&] { store.SetInt("lv", 5); }); }, {"set rumblox:lv=i:5"}},
        {[&] { store.Commit([&] {}); }, {}},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(c);
        ops.clear();
        cases[c].change();
        EXPECT_EQ(ops, cases[c].ops);
    }
    EXPECT_EQ(store.GetInt("lv"), 5);
    EXPECT_EQ(store.GetFloat("coin"), 2.5f);
    EXPECT_EQ(store.GetString("name"), "t");
    EXPECT_FALSE(store.HasKey("AllyData"));
}

TEST(TextItemPrefsStore, AnUnreadableJournalIsDroppedWithOneLogLine) {
    // Four ways to be unreadable: JSON cut short, an array where an object is needed, a key that
    // holds an object, and a key that holds a bare number.
    for (const char* journal : {"{\"coin\": 5", "[1,2]", "{\"coin\": {\"x\": 1}}", "{\"coin\": 3}"}) {
        SCOPED_TRACE(journal);
        auto items = std::make_shared<std::map<std::string, std::string>>();
        (*items)["rumblox:coin"] = "f:500";
        (*items)[TextItemPrefsStore::journalKey] = journal;
        LogCapture log;
        TextItemPrefsStore store(std::make_unique<MapTextItems>(items));
        EXPECT_EQ(log.Count("commit journal in localStorage is unreadable"), 1);
        // The stored item survives the bad journal, including in the cases whose journal names the
        // same key: nothing of it is applied, and the journal is removed so the next opening is
        // quiet.
        EXPECT_EQ(store.GetFloat("coin", 0.0f), 500.0f);
        EXPECT_EQ(items->count(TextItemPrefsStore::journalKey), 0u);
    }
}

}  // namespace
