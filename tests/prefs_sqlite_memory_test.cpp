// The native store's memory: SQLite's freed blocks serve its next requests, so the outbox's
// commits during a battle take nothing from the system heap once the store is warm, and every
// value still comes back byte for byte, whatever its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "mobkit/EventOutbox.h"
#include "platform/storage/SqliteMemory.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "prefs_test_util.h"

namespace {

struct SqliteMemoryFixture : ::testing::Test {
    void SetUp() override {
        // Only possible before anything in this process has started SQLite.
        ASSERT_TRUE(SqliteMemory::Configure()) << "SQLite was started before the first store opened";
        path = dir.path + "/" + SqlitePrefsStore::fileName;
    }
    std::unique_ptr<IPrefsStore> Open() {
        std::string error;
        std::unique_ptr<IPrefsStore> store = SqlitePrefsStore::Open(path, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    TempDir dir;
    std::string path;
};

// A text of `bytes` bytes that differs at every position from a shifted copy of itself.
std::string Patterned(size_t bytes, unsigned seed) {
    std::string text(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('!' + (i * 7 + seed) % 90);
    return text;
}

TEST_F(SqliteMemoryFixture, AWarmStoreQueuesEventsWithoutTheSystemHeap) {
    if (!SqliteMemory::Recycles()) GTEST_SKIP() << "a sanitizer build keeps SQLite on the system heap";
    auto previous = PlayerPrefs::SetStore(Open());
    Mobkit::EventOutbox outbox;
    // Lines of about a kilobyte: after the warm-up the file holds more pages than the cache,
    // so the cache is recycling its pages rather than growing.
    const std::string line = "{\"name\":\"ad_revenue\",\"params\":\"" + Patterned(1000, 3) + "\"}";
    for (int i = 0; i < 300; ++i) outbox.Append(line);
    const uint64_t before = SqliteMemory::Read().heapRequests;
    for (int i = 0; i < 50; ++i) outbox.Append(line);
    EXPECT_EQ(SqliteMemory::Read().heapRequests - before, 0u) << "blocks taken from the system for 50 events";
    EXPECT_EQ(outbox.Size(), 350);
    PlayerPrefs::SetStore(std::move(previous));
}

TEST_F(SqliteMemoryFixture, ValuesOfEverySizeComeBackWholeAndTheKeptMemoryStaysBounded) {
    const std::vector<size_t> sizes = {0,    1,     15,    16,    17,    400,     4095,   4096,
                                       4097, 16383, 16384, 16385, 70000, 1 << 20, 3 << 20};
    {
        auto store = Open();
        // Each key is written twice, first small then at its size, so SQLite grows its blocks.
        for (size_t i = 0; i < sizes.size(); ++i) {
            store->SetString("k" + std::to_string(i), "x");
            store->SetString("k" + std::to_string(i), Patterned(sizes[i], static_cast<unsigned>(i)));
        }
        for (size_t i = 0; i < sizes.size(); ++i)
            EXPECT_EQ(store->GetString("k" + std::to_string(i), "<absent>"),
                      Patterned(sizes[i], static_cast<unsigned>(i)))
                << sizes[i] << " bytes, same store";
    }
    auto reopened = Open();
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(reopened->GetString("k" + std::to_string(i), "<absent>"),
                  Patterned(sizes[i], static_cast<unsigned>(i)))
            << sizes[i] << " bytes, reopened";
    EXPECT_LE(SqliteMemory::Read().keptBytes, SqliteMemory::kMostKeptBytes);
}

}  // namespace
