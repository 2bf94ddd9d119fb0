// The behaviour every store shares, run against the in-memory and the on-disk store.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/SyncedStore.h"

namespace engine {
namespace {

struct MemoryStoreMaker {
    // Ignores the folder, as this store keeps nothing on disk.
    static std::unique_ptr<KeyValueStore> Make(const std::filesystem::path&) { return std::make_unique<MemoryStore>(); }
};
struct SqliteStoreMaker {
    static std::unique_ptr<KeyValueStore> Make(const std::filesystem::path& folder) {
        return std::make_unique<SqliteStore>(folder);
    }
};
// The browser's store: the on-disk store with a copy started after each write.
struct SyncedStoreMaker {
    static std::unique_ptr<KeyValueStore> Make(const std::filesystem::path& folder) {
        // The hook does nothing here: the shared tests only show that the wrapper behaves like the
        // store inside it.
        return std::make_unique<SyncedStore>(std::make_unique<SqliteStore>(folder), [] {});
    }
};

template <class Maker>
class KeyValueStoreTest : public testing::Test {
protected:
    testing_support::TempFolder folder_;
    // Declared after folder_ on purpose: members are built in order and destroyed in reverse, so
    // the folder exists before the store opens in it and outlasts it.
    std::unique_ptr<KeyValueStore> store_ = Maker::Make(folder_.path());
};

using Makers = testing::Types<MemoryStoreMaker, SqliteStoreMaker, SyncedStoreMaker>;
// Gives the typed tests readable names in place of the type's index.
class MakerNames {
public:
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, MemoryStoreMaker>) return "Memory";
        return std::is_same_v<T, SqliteStoreMaker> ? "Sqlite" : "Synced";
    }
};
TYPED_TEST_SUITE(KeyValueStoreTest, Makers, MakerNames);

TYPED_TEST(KeyValueStoreTest, AbsentKeysReadTheDefault) {
    KeyValueStore& store = *this->store_;
    EXPECT_EQ(store.GetInt("Coins"), 0);
    // The default belongs to the call and is not stored: asking with 42 leaves the key absent.
    EXPECT_EQ(store.GetInt("Coins", 42), 42);
    EXPECT_FALSE(store.HasKey("Coins"));

    store.SetInt("Coins", 7);
    EXPECT_EQ(store.GetInt("Coins", 42), 7);
    EXPECT_TRUE(store.HasKey("Coins"));
    // Names are case-sensitive.
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", -3), -3);
}

TYPED_TEST(KeyValueStoreTest, WritesReplaceAndDeletesRemove) {
    KeyValueStore& store = *this->store_;
    store.SetInt("Unlocked", 3);
    store.SetInt("Unlocked", 4);
    store.SetInt("Mode", 1);
    EXPECT_EQ(store.GetInt("Unlocked"), 4);

    store.DeleteKey("Unlocked");
    EXPECT_FALSE(store.HasKey("Unlocked"));
    EXPECT_EQ(store.GetInt("Unlocked", 9), 9);
    EXPECT_EQ(store.GetInt("Mode"), 1);
    store.DeleteKey("NeverWritten");  // harmless
    EXPECT_EQ(store.GetInt("Mode"), 1);
}

TYPED_TEST(KeyValueStoreTest, KeepsTheWholeIntRange) {
    KeyValueStore& store = *this->store_;
    const std::vector<int> values{INT_MIN, -1, 0, 1, 10000, INT_MAX};
    for (int value : values) {
        store.SetInt("Coins", value);
        // 123 is not among the values, so a write that was lost would show up as the default.
        EXPECT_EQ(store.GetInt("Coins", 123), value);
    }
}

// Keys are stored literally: quotes and SQL-looking text are never interpreted.
TYPED_TEST(KeyValueStoreTest, KeysWithOddCharactersAreTheirOwnKeys) {
    KeyValueStore& store = *this->store_;
    // The last two keys carry an explicit length because they contain a NUL. They agree up to it,
    // so a store that cut keys there would merge them, and the first would read 109 instead of
    // 108.
    const std::vector<std::string> keys{
        "it's",        "say \"hi\"",  "a'); DROP TABLE progress; --", "Gün_ß_木",
        "\xF0\x9F\x8E\xAF",           "",                             " Coins ",
        "%_*?",        std::string("nul\0inside", 10), std::string("nul\0other", 9)};
    // All keys are written before any is read, so two keys that fell together would show as an
    // overwritten value.
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << i;
    // Neither name was written: " Coins " must not be trimmed to match, nor "it's" cut at its
    // quote.
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_FALSE(store.HasKey("it"));
}

TYPED_TEST(KeyValueStoreTest, ObserverSeesEachWriteAfterItLanded) {
    KeyValueStore& store = *this->store_;
    std::vector<std::pair<std::string, int>> seen;
    store.SetWriteObserver([&](std::string_view key, int value) {
        seen.emplace_back(key, value);
        // The default differs from the value just written, so a key that is not there yet cannot
        // pass.
        EXPECT_EQ(store.GetInt(key, value + 1), value);  // already readable when told
    });
    store.SetInt("Coins", 2000);
    store.SetInt("Coins", 2500);
    store.DeleteKey("Coins");
    store.SetInt("Gun1", 1);
    // The delete between the writes is not reported to the observer.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Coins", 2000}, {"Coins", 2500}, {"Gun1", 1}}));

    // An empty function removes the observer, so the next write leaves the count at three.
    store.SetWriteObserver({});
    store.SetInt("Gun2", 1);
    EXPECT_EQ(seen.size(), 3u);
}

// Each sync starts once the write is in the file: a second store opened on the folder in the
// hook already reads it. Reads start no sync.
TEST(SyncedStoreTest, SyncsAfterEachWriteHasReachedTheFile) {
    testing_support::TempFolder folder;
    std::vector<std::string> seenInFile;
    SyncedStore store(std::make_unique<SqliteStore>(folder.path()), [&] {
        // Opening a separate store reads what is in the file, not what the writing store may hold
        // in memory.
        SqliteStore reader(folder.path());
        seenInFile.push_back(std::to_string(reader.GetInt("Coins", -1)));
    });
    store.SetInt("Coins", 10);
    EXPECT_EQ(store.GetInt("Coins"), 10);
    EXPECT_TRUE(store.HasKey("Coins"));
    store.SetInt("Coins", 25);
    store.DeleteKey("Coins");
    // Three changes, three syncs: 10, 25, then -1, the reader's default once the key is gone. So a
    // delete syncs as well, though observers are not told of it, and the GetInt and HasKey calls
    // in between add no entry.
    EXPECT_EQ(seenInFile, (std::vector<std::string>{"10", "25", "-1"}));
}

} // namespace
} // namespace engine
