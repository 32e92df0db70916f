// The local-storage store: the Storage semantics the pages rely on, strings
// kept code unit for code unit, writes seen by other connections at once, a
// full disk reported as such, and the file's lock and damage handling.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>

#include <nlohmann/json.hpp>

#include "change_counter.h"
#include "checkpointer.h"
#include "local_store.h"
#include "store_file.h"
#include "store_file_probe.h"
#include "store_recovery.h"

namespace fs = std::filesystem;
using namespace qs::localstore;

namespace {

class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qs-local-storage-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<LocalStore> open(StoreOptions options = {}) {
        auto store = LocalStore::open(store_path(dir_), options);
        EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error().message);
        return store.ok() ? std::move(store.value()) : nullptr;
    }

    fs::path dir_;
};

std::optional<Text> get(LocalStore& store, const Text& key) {
    auto value = store.get(key);
    EXPECT_TRUE(value.ok());
    return value.ok() ? value.value() : std::nullopt;
}

void set(LocalStore& store, const Text& key, const Text& value) {
    auto done = store.set(key, value);
    ASSERT_TRUE(done.ok()) << done.error().message;
}

std::vector<Text> keys_by_index(LocalStore& store) {
    std::vector<Text> keys;
    auto length = store.length();
    EXPECT_TRUE(length.ok());
    for (std::uint64_t i = 0; i < length.value(); ++i) keys.push_back(*store.key(i).value());
    return keys;
}

TEST_F(LocalStoreTest, SetGetRemoveAndClearFollowTheStorageInterface) {
    auto store = open();
    EXPECT_EQ(get(*store, u"missing"), std::nullopt);
    set(*store, u"quillstead:db:projects", u"[]");
    set(*store, u"qs_crdt_sync", u"0");
    EXPECT_EQ(get(*store, u"quillstead:db:projects"), u"[]");
    EXPECT_EQ(store->length().value(), 2u);

    // A second set replaces the value; it does not add a key.
    set(*store, u"quillstead:db:projects", u"[{}]");
    EXPECT_EQ(get(*store, u"quillstead:db:projects"), u"[{}]");
    EXPECT_EQ(store->length().value(), 2u);

    auto removed = store->remove(u"qs_crdt_sync");
    ASSERT_TRUE(removed.ok());
    EXPECT_TRUE(removed.value().changed);
    EXPECT_EQ(removed.value().old_value, u"0");
    EXPECT_EQ(get(*store, u"qs_crdt_sync"), std::nullopt);
    EXPECT_FALSE(store->remove(u"qs_crdt_sync").value().changed);

    EXPECT_TRUE(store->clear().value().changed);
    EXPECT_EQ(store->length().value(), 0u);
    EXPECT_EQ(store->key(0).value(), std::nullopt);
    EXPECT_EQ(get(*store, u"quillstead:db:projects"), std::nullopt);
    // Clearing an empty store changes nothing, so no window hears of it.
    EXPECT_FALSE(store->clear().value().changed);
}

TEST_F(LocalStoreTest, ReportsTheOldValueAndSkipsUnchangedWrites) {
    auto store = open();
    auto first = store->set(u"k", u"one");
    EXPECT_TRUE(first.value().changed);
    EXPECT_EQ(first.value().old_value, std::nullopt);
    auto second = store->set(u"k", u"two");
    EXPECT_TRUE(second.value().changed);
    EXPECT_EQ(second.value().old_value, u"one");
    EXPECT_FALSE(store->set(u"k", u"two").value().changed);
}

TEST_F(LocalStoreTest, TheValueCacheLetsRemovedKeysGoAndStaysWithinItsBudget) {
    auto store = open();
    // A document's update log: a key written and removed per keystroke.
    for (int i = 0; i < 5000; ++i) {
        Text key = u"log:" + Text(std::u16string(std::to_string(i).begin(), std::to_string(i).end()));
        set(*store, key, u"update");
        ASSERT_TRUE(store->remove(key).ok());
    }
    EXPECT_EQ(store->cached_entries(), 0u);
    EXPECT_EQ(store->cached_units(), 0u);

    // Large values written one after another: the cache keeps to its budget,
    // and every value still reads back whole.
    const Text big(LocalStore::kCacheBudgetUnits / 3, u'x');
    for (int i = 0; i < 10; ++i) {
        Text key = u"big:" + Text(1, char16_t(u'0' + i));
        set(*store, key, big);
        EXPECT_LE(store->cached_units(), LocalStore::kCacheBudgetUnits);
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(get(*store, u"big:" + Text(1, char16_t(u'0' + i))), big);

    // A value larger than the budget is written, replaced and read, never cached.
    const Text huge(LocalStore::kCacheBudgetUnits + 1, u'y');
    set(*store, u"huge", huge);
    auto second = store->set(u"huge", huge + u"z");
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.value().old_value, huge);
    EXPECT_EQ(get(*store, u"huge"), huge + u"z");
    EXPECT_LE(store->cached_units(), LocalStore::kCacheBudgetUnits);
}

TEST_F(LocalStoreTest, KeysKeepTheOrderTheyWereFirstSetIn) {
    auto store = open();
    for (const Text key : {u"c", u"a", u"b"}) set(*store, key, u"x");
    set(*store, u"a", u"updated");  // an update keeps its place
    EXPECT_EQ(keys_by_index(*store), (std::vector<Text>{u"c", u"a", u"b"}));
    store->remove(u"c");
    set(*store, u"c", u"back");  // a key set again after removal goes last
    EXPECT_EQ(keys_by_index(*store), (std::vector<Text>{u"a", u"b", u"c"}));
    EXPECT_EQ(store->key(3).value(), std::nullopt);
    EXPECT_EQ(store->keys().value(), (std::vector<Text>{u"a", u"b", u"c"}));
}

TEST_F(LocalStoreTest, StringsRoundTripCodeUnitForCodeUnit) {
    const Text lone_high(1, char16_t(0xD800));
    const Text lone_low(1, char16_t(0xDFFF));
    const Text cases[] = {
        u"",
        Text(u"a\0b", 3),                    // NUL inside
        u"\U0001F4D6 \U0001D11E",            // surrogate pairs
        u"\u0645\u0631\u062D\u0628\u0627 \u202Eabc\u202C",  // Arabic with a bidi override
        lone_high + u"x" + lone_low,        // unpaired surrogates
        Text(2 * 1024 * 1024, u'\uFFFF'),   // a large value
    };
    {
        auto store = open();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            set(*store, cases[i], cases[i]);  // every case is a key, too
        }
    }
    auto reopened = open();  // read from the file, not the cache
    for (const auto& text : cases) EXPECT_EQ(get(*reopened, text), text) << "case of length " << text.size();
    EXPECT_EQ(reopened->length().value(), std::size(cases));
}

// What the page's read hands over: the text itself, ASCII as its own bytes
// (NUL-terminated for the engine's C-string call), the rest as UTF-16.
struct PageRead {
    bool found = false;
    bool as_ascii = false;
    bool terminated = false;
    Text text;
};

PageRead read_for_page(LocalStore& store, const Text& key) {
    PageRead out;
    auto done = store.read_for_page(key, [&](const LocalStore::ValueView& value) {
        out.found = value.found;
        if (value.wide) out.text = *value.wide;
        if (value.found && !value.wide) {
            out.as_ascii = true;
            out.terminated = value.ascii.data()[value.ascii.size()] == '\0';
            out.text.assign(value.ascii.begin(), value.ascii.end());
        }
    });
    EXPECT_TRUE(done.ok());
    return out;
}

TEST_F(LocalStoreTest, ThePagesReadHandsOverStoredAsciiAsBytesAndTheRestAsUtf16) {
    struct Case {
        Text value;
        bool stored_as_ascii;
    };
    const Case cases[] = {
        {u"{\"plain\":\"json\"}", true},
        {u"", true},
        {Text(u"nul\0inside", 11), true},
        {u"caf\u00e9", false},
        {Text(1, char16_t(0xD800)), false},
        {Text(3 * 1024 * 1024, u'x'), true},
    };
    auto writer = open();
    for (std::size_t i = 0; i < std::size(cases); ++i) set(*writer, u"k" + Text(1, char16_t(u'0' + i)), cases[i].value);
    auto reader = open();  // nothing cached: every value comes from its row
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Text key = u"k" + Text(1, char16_t(u'0' + i));
        auto fresh = read_for_page(*reader, key);
        EXPECT_TRUE(fresh.found) << i;
        EXPECT_EQ(fresh.text, cases[i].value) << i;
        EXPECT_EQ(fresh.as_ascii, cases[i].stored_as_ascii) << i;
        if (fresh.as_ascii) EXPECT_TRUE(fresh.terminated) << i;
        auto cached = read_for_page(*writer, key);  // the writer holds it as written
        EXPECT_EQ(cached.text, cases[i].value) << i;
    }
    EXPECT_FALSE(read_for_page(*reader, u"absent").found);
    // The page's read keeps nothing, yet a write still reports the stored old value.
    auto overwrite = reader->set(u"k0", u"new");
    EXPECT_EQ(overwrite.value().old_value, cases[0].value);
    set(*writer, u"k0", u"newer");
    EXPECT_EQ(read_for_page(*reader, u"k0").text, u"newer");
}

TEST_F(LocalStoreTest, AnotherConnectionSeesEachWriteOnItsNextRead) {
    auto first = open();
    auto second = open();
    EXPECT_EQ(get(*second, u"k"), std::nullopt);  // now cached as absent
    EXPECT_EQ(second->length().value(), 0u);
    set(*first, u"k", u"v1");
    EXPECT_EQ(get(*second, u"k"), u"v1");
    EXPECT_EQ(second->length().value(), 1u);
    set(*first, u"k", u"v2");
    EXPECT_EQ(get(*second, u"k"), u"v2");
    // The old value a write reports is the stored one, not a stale cache.
    auto overwrite = second->set(u"k", u"v3");
    EXPECT_EQ(overwrite.value().old_value, u"v2");
    first->clear();
    EXPECT_EQ(get(*second, u"k"), std::nullopt);
    EXPECT_EQ(second->key(0).value(), std::nullopt);
}

TEST_F(LocalStoreTest, CompareAndSetWritesOnlyOverTheExpectedValueEvenFromAStaleCache) {
    auto mine = open();
    auto theirs = open();
    struct Case {
        const char* name;
        std::optional<Text> stored;
        std::optional<Text> expected;
        bool matched;
    };
    const Case cases[] = {
        {"absent, expected absent", std::nullopt, std::nullopt, true},
        {"absent, expected a value", std::nullopt, u"v", false},
        {"a value, expected absent", u"v", std::nullopt, false},
        {"the expected value", u"v", u"v", true},
        {"another value", u"w", u"v", false},
        {"a value the expected one begins with", u"v-longer", u"v", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mine->clear();
        EXPECT_EQ(get(*mine, u"k"), std::nullopt);  // cached as absent, as a page would hold it
        if (c.stored) set(*theirs, u"k", *c.stored);
        auto swap = mine->compare_and_set(u"k", c.expected ? std::optional<TextView>(*c.expected) : std::nullopt, u"mine");
        ASSERT_TRUE(swap.ok()) << swap.error().message;
        EXPECT_EQ(swap.value().matched, c.matched);
        EXPECT_EQ(swap.value().change.changed, c.matched);
        EXPECT_EQ(get(*theirs, u"k"), c.matched ? std::optional<Text>(u"mine") : c.stored);
        EXPECT_EQ(get(*mine, u"k"), get(*theirs, u"k"));
    }
    // Matching what is already there writes nothing and reports no change.
    set(*theirs, u"k", u"mine");
    auto same = mine->compare_and_set(u"k", std::optional<TextView>(u"mine"), u"mine");
    EXPECT_TRUE(same.value().matched);
    EXPECT_FALSE(same.value().change.changed);
}

TEST_F(LocalStoreTest, TheSharedCounterCountsEachAnsweredWriteOnce) {
    auto writer = open();
    auto reader = open();
    ASSERT_TRUE(writer->counter() && reader->counter());
    const auto start = reader->counter()->load();

    auto first = writer->set(u"k", u"v1");
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value().counted_after, start);
    EXPECT_EQ(reader->counter()->load(), start + 1) << "both connections map the same word";

    // Writes that change nothing are not counted, so they drop no cache.
    struct Case {
        const char* what;
        std::function<Outcome<Change>()> write;
    };
    const Case unchanged[] = {
        {"the same value again", [&] { return writer->set(u"k", u"v1"); }},
        {"removing a missing key", [&] { return writer->remove(u"missing"); }},
    };
    for (const auto& c : unchanged) {
        auto done = c.write();
        ASSERT_TRUE(done.ok()) << c.what;
        EXPECT_FALSE(done.value().counted_after) << c.what;
        EXPECT_EQ(reader->counter()->load(), start + 1) << c.what;
    }
    EXPECT_EQ(writer->remove(u"k").value().counted_after, start + 1);
    EXPECT_EQ(writer->clear().value().counted_after, std::nullopt) << "already empty";
    set(*writer, u"k", u"v2");
    EXPECT_EQ(writer->clear().value().counted_after, start + 3);
}

TEST_F(LocalStoreTest, AReaderHoldingAStaleCacheSeesTheNextCountedWrite) {
    auto writer = open();
    auto reader = open();
    set(*writer, u"k", u"old");
    // Cached now: the value, the absent key and the key list.
    EXPECT_EQ(get(*reader, u"k"), u"old");
    EXPECT_EQ(get(*reader, u"absent"), std::nullopt);
    EXPECT_EQ(reader->length().value(), 1u);

    set(*writer, u"k", u"new");
    set(*writer, u"absent", u"here");
    EXPECT_EQ(get(*reader, u"k"), u"new");
    EXPECT_EQ(get(*reader, u"absent"), u"here");
    EXPECT_EQ(reader->keys().value(), (std::vector<Text>{u"k", u"absent"}));

    // The reader's own write keeps its cache: the writer's next write is
    // still seen after it.
    set(*reader, u"mine", u"1");
    set(*writer, u"k", u"newer");
    EXPECT_EQ(get(*reader, u"k"), u"newer");
    EXPECT_EQ(get(*reader, u"mine"), u"1");
}

TEST_F(LocalStoreTest, AWriteTrustsSQLiteNotTheCounterForTheOldValue) {
    auto store = open();
    set(*store, u"k", u"v");
    EXPECT_EQ(get(*store, u"k"), u"v");
    // A commit the counter has not heard of yet (its writer has not bumped
    // it): a write must neither skip as unchanged nor report a stale old value.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(store_path(dir_).c_str(), &raw), SQLITE_OK);
    const std::u16string other = u"other";
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE items SET value = ?1", -1, &update, nullptr);
    sqlite3_bind_blob(update, 1, other.data(), other.size() * 2, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(raw);

    auto done = store->set(u"k", u"v");
    ASSERT_TRUE(done.ok());
    EXPECT_TRUE(done.value().changed);
    EXPECT_EQ(done.value().old_value, u"other");
    EXPECT_EQ(get(*open(), u"k"), u"v");
}

TEST_F(LocalStoreTest, WithoutACounterEveryReadAsksSQLite) {
    // A directory where the counter's file would go: it cannot be mapped.
    fs::create_directories(counter_path(store_path(dir_)));
    auto first = open();
    auto second = open();
    ASSERT_FALSE(first->counter());
    EXPECT_EQ(get(*second, u"k"), std::nullopt);
    auto done = first->set(u"k", u"v");
    EXPECT_EQ(done.value().counted_after, std::nullopt);
    EXPECT_EQ(get(*second, u"k"), u"v");
}

TEST_F(LocalStoreTest, ACounterOnlyGrowsItsFileAndCountsPagesBothWays) {
    const auto path = dir_ / "pages";
    auto one = ChangeCounter::open(path);
    ASSERT_TRUE(one);
    one->add(2);
    auto two = ChangeCounter::open(path);  // opening again keeps the count
    ASSERT_TRUE(two);
    EXPECT_EQ(two->load(), 2u);
    EXPECT_EQ(two->add(-1), 2u);
    EXPECT_EQ(one->load(), 1u);
    two->reset();
    EXPECT_EQ(one->load(), 0u);
}

TEST_F(LocalStoreTest, ValuesAreStoredInTheNarrowestLosslessForm) {
    const Text cases[] = {u"", Text(u"json\0{}", 7), u"\x7f", u"\u0080", u"caf\u00e9", Text(1, char16_t(0xDC00))};
    {
        auto store = open();
        for (std::size_t i = 0; i < std::size(cases); ++i) set(*store, Text(1, char16_t(u'a' + i)), cases[i]);
        // One key changing between the forms.
        set(*store, u"switch", u"ascii");
        set(*store, u"switch", u"\u00fcber");
        set(*store, u"switch", u"ascii again");
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(store_path(dir_).c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* types = nullptr;
    sqlite3_prepare_v2(raw, "SELECT typeof(value) FROM items ORDER BY rowid", -1, &types, nullptr);
    std::vector<std::string> seen;
    while (sqlite3_step(types) == SQLITE_ROW) seen.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(types, 0)));
    sqlite3_finalize(types);
    sqlite3_close(raw);
    EXPECT_EQ(seen, (std::vector<std::string>{"text", "text", "text", "blob", "blob", "blob", "text"}));

    auto reopened = open();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(get(*reopened, Text(1, char16_t(u'a' + i))), cases[i]) << "case " << i;
    EXPECT_EQ(get(*reopened, u"switch"), u"ascii again");
}

TEST_F(LocalStoreTest, WritesLeftToTheProgramStayInTheWalUntilItCheckpoints) {
    const auto path = store_path(dir_);
    auto store = open({.max_page_count = std::nullopt, .checkpoints_elsewhere = true});
    set(*store, u"big", Text(512 * 1024, u'x'));
    EXPECT_LT(fs::file_size(path), 256u * 1024) << "a write checkpointed by itself";
    {
        Checkpointer checkpointer(path, std::chrono::hours(1));
        EXPECT_EQ(checkpointer.checkpoint_now(), SQLITE_OK);
    }
    EXPECT_GE(fs::file_size(path), 512u * 1024);
    // The checkpointer's last checkpoint on stopping takes what came after.
    set(*store, u"later", Text(512 * 1024, u'y'));
    { Checkpointer checkpointer(path, std::chrono::hours(1)); }
    EXPECT_GE(fs::file_size(path), 1024u * 1024);
    EXPECT_EQ(get(*open(), u"later")->size(), 512u * 1024);
}

using qs::testing::size_or_zero;
using qs::testing::pragma_value;

// After large rewrites the file gives its free pages back, and a clean stop
// leaves no WAL to speak of beside it.
TEST_F(LocalStoreTest, FreedPagesAreGivenBackAndAStopLeavesAnEmptyWal) {
    const auto path = store_path(dir_);
    auto store = open({.max_page_count = std::nullopt, .checkpoints_elsewhere = true});
    EXPECT_EQ(pragma_value(path, "auto_vacuum"), 2) << "a new store frees pages incrementally";
    std::optional<Checkpointer> upkeep(std::in_place, path, std::chrono::hours(1));
    for (int i = 0; i < 40; ++i) set(*store, u"big:" + Text(1, char16_t(u'a' + i)), Text(128 * 1024, u'x'));
    ASSERT_EQ(upkeep->checkpoint_now(), SQLITE_OK);
    const auto full = fs::file_size(path);
    EXPECT_GE(full, 40u * 128 * 1024);
    // The rewrite keeps a quarter of the data.
    for (int i = 0; i < 40; ++i)
        if (i % 4) ASSERT_TRUE(store->remove(u"big:" + Text(1, char16_t(u'a' + i))).ok());
    const std::uintmax_t data = 10u * 128 * 1024;
    for (int step = 0; step < 100 && pragma_value(path, "freelist_count") >= 256; ++step) {
        ASSERT_EQ(upkeep->reclaim_step(), SQLITE_OK);
        upkeep->checkpoint_now();
    }
    EXPECT_LT(pragma_value(path, "freelist_count"), 256);
    upkeep.reset();  // the program's clean exit
    EXPECT_EQ(size_or_zero(dir_ / "local-storage.db-wal"), 0u) << "the WAL is truncated on the way out";
    EXPECT_LE(fs::file_size(path), data * 3 / 2) << "the store against its data";
    EXPECT_EQ(get(*open(), u"big:a")->size(), 128u * 1024);
}

// A store from before is rebuilt once to free pages the same way, rows and order kept.
TEST_F(LocalStoreTest, AnOlderStoreIsMigratedToIncrementalVacuumWithItsRows) {
    const auto path = store_path(dir_);
    {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE items (key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    EXPECT_EQ(pragma_value(path, "auto_vacuum"), 0);
    {
        auto store = open();
        for (const Text key : {u"c", u"a", u"b"}) set(*store, key, key + u" value");
    }
    ASSERT_TRUE(prepare_store(path).ok());
    EXPECT_EQ(pragma_value(path, "auto_vacuum"), 2);
    auto store = open();
    EXPECT_EQ(keys_by_index(*store), (std::vector<Text>{u"c", u"a", u"b"}));
    EXPECT_EQ(get(*store, u"a"), u"a value");
}

TEST_F(LocalStoreTest, AFullDiskIsReportedAsSuchAndKeepsTheOldValue) {
    auto store = open({.max_page_count = 64});
    set(*store, u"small", u"kept");
    auto failed = store->set(u"big", Text(1024 * 1024, u'x'));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().disk_full);
    EXPECT_EQ(failed.error().code, SQLITE_FULL);
    EXPECT_EQ(get(*store, u"big"), std::nullopt);
    EXPECT_EQ(get(*store, u"small"), u"kept");
    EXPECT_EQ(store->length().value(), 1u);
    // The store goes on working once there is room.
    set(*store, u"small", u"changed");
    EXPECT_EQ(get(*open(), u"small"), u"changed");
}

TEST_F(LocalStoreTest, OtherFailuresAreNotTakenForAFullDisk) {
    std::ofstream(store_path(dir_), std::ios::binary) << std::string(8192, 'Z');
    auto store = LocalStore::open(store_path(dir_));
    ASSERT_FALSE(store.ok());
    EXPECT_FALSE(store.error().disk_full);
    EXPECT_EQ(store.error().code, SQLITE_NOTADB);
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string narrow(const Text& text) { return std::string(text.begin(), text.end()); }

// The report left for the writer's notice, as the page will parse it.
nlohmann::json recovery_report_in(LocalStore& store) {
    auto report = get(store, kRecoveryReportKey);
    EXPECT_TRUE(report) << "no recovery report";
    return report ? nlohmann::json::parse(narrow(*report)) : nlohmann::json();
}

TEST_F(LocalStoreTest, AFileThatIsNoDatabaseIsKeptWholeAndReportedWithNothingRecovered) {
    const std::string garbage(8192, 'Z');
    std::ofstream(store_path(dir_), std::ios::binary) << garbage;
    std::ofstream(dir_ / "local-storage.db-wal", std::ios::binary) << "wal bytes";

    auto prepared = prepare_store(store_path(dir_));
    ASSERT_TRUE(prepared.ok()) << prepared.error().message;
    ASSERT_TRUE(prepared.value().set_aside);
    const fs::path kept = *prepared.value().set_aside;
    EXPECT_EQ(kept.parent_path(), dir_);
    EXPECT_EQ(kept.filename().string().rfind("local-storage.db.damaged-", 0), 0u) << kept;
    // Kept whole, with its WAL beside it, and nothing left of the copy it was read through.
    EXPECT_EQ(file_bytes(kept), garbage);
    EXPECT_EQ(file_bytes(kept.string() + "-wal"), "wal bytes");
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".reading"), std::string::npos) << entry.path();

    auto store = open();
    EXPECT_EQ(keys_by_index(*store), std::vector<Text>{kRecoveryReportKey});
    auto report = recovery_report_in(*store);
    EXPECT_EQ(report["damagedFile"], fs::absolute(kept).string());
    EXPECT_EQ(report["recoveredKeys"], 0);
    EXPECT_EQ(report["complete"], false);
    set(*store, u"k", u"v");
}

// A store of enough rows to fill many pages, each value told apart by its key.
std::vector<std::pair<Text, Text>> write_rows(LocalStore& store, int count) {
    std::vector<std::pair<Text, Text>> rows;
    for (int i = 0; i < count; ++i) {
        Text key = u"quillstead:row:" + Text(1, char16_t(u'a' + i % 26)) + Text(std::to_string(i).begin(), std::to_string(i).end());
        // ASCII and wide values, as pages write both.
        Text value = (i % 3 == 0 ? Text(u"\u0413\u043b\u0430\u0432\u0430 ") : Text(u"chapter "));
        value += Text(600, char16_t(u'a' + i % 26));
        set(store, key, value);
        rows.emplace_back(key, value);
    }
    return rows;
}

// One page of the items table (or of its key index) overwritten with noise.
std::string damage_one_page(const fs::path& path, const char* btree, std::string* pageno_out = nullptr) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* pages = nullptr;
    std::string query = std::string("SELECT pageno FROM dbstat WHERE name = '") + btree + "' AND pagetype = 'leaf' ORDER BY pageno";
    sqlite3_prepare_v2(raw, query.c_str(), -1, &pages, nullptr);
    std::vector<std::int64_t> leaves;
    while (sqlite3_step(pages) == SQLITE_ROW) leaves.push_back(sqlite3_column_int64(pages, 0));
    sqlite3_finalize(pages);
    int page_size = 4096;
    sqlite3_close(raw);
    EXPECT_GE(leaves.size(), 4u) << btree;
    const std::int64_t victim = leaves[leaves.size() / 2];
    if (pageno_out) *pageno_out = std::to_string(victim);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((victim - 1) * page_size);
    std::string noise(page_size, '\0');
    for (int i = 0; i < page_size; ++i) noise[i] = char((i * 131 + 7) & 0xff);
    file.write(noise.data(), noise.size());
    file.close();
    return file_bytes(path);
}

TEST_F(LocalStoreTest, ADamagedStoreKeepsEveryRowThatStillReadsInItsOrder) {
    std::vector<std::pair<Text, Text>> rows;
    {
        auto store = open();
        rows = write_rows(*store, 400);
    }
    const std::string damaged = damage_one_page(store_path(dir_), "items");

    auto prepared = prepare_store(store_path(dir_));
    ASSERT_TRUE(prepared.ok()) << prepared.error().message;
    ASSERT_TRUE(prepared.value().set_aside);
    EXPECT_EQ(file_bytes(*prepared.value().set_aside), damaged) << "the damaged file is kept byte for byte";
    const auto& recovery = prepared.value().recovery;
    EXPECT_FALSE(recovery.complete);
    // One leaf of about 6 rows is lost; the rows before and after it are not.
    EXPECT_LT(recovery.recovered_keys, 400u);
    EXPECT_GT(recovery.recovered_keys, 380u);

    auto store = open();
    auto keys = keys_by_index(*store);
    ASSERT_EQ(keys.size(), recovery.recovered_keys + 1);
    EXPECT_EQ(keys.back(), kRecoveryReportKey);
    // Every key that came back has its own value and its place in key(i).
    std::size_t next = 0;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        while (next < rows.size() && rows[next].first != keys[i]) ++next;
        ASSERT_LT(next, rows.size()) << "key out of order or unknown: " << narrow(keys[i]);
        EXPECT_EQ(get(*store, keys[i]), rows[next].second);
    }
    EXPECT_EQ(get(*store, rows.front().first), rows.front().second);
    EXPECT_EQ(get(*store, rows.back().first), rows.back().second) << "the rows after the damage are read too";

    auto report = recovery_report_in(*store);
    EXPECT_EQ(report["damagedFile"], fs::absolute(*prepared.value().set_aside).string());
    EXPECT_EQ(report["recoveredKeys"], recovery.recovered_keys);
    EXPECT_EQ(report["complete"], false);
    const std::string at = report["at"];
    EXPECT_TRUE(std::regex_match(at, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << at;
    std::vector<std::string> order;
    const auto stored = nlohmann::ordered_json::parse(narrow(*get(*store, kRecoveryReportKey)));
    for (const auto& [key, value] : stored.items()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"damagedFile", "recoveredKeys", "complete", "at"}));
}

// Damage to the key index alone costs no row: the table still gives them all.
TEST_F(LocalStoreTest, DamageOutsideTheRowsRecoversEveryRowAsComplete) {
    std::vector<std::pair<Text, Text>> rows;
    {
        auto store = open();
        rows = write_rows(*store, 400);
    }
    damage_one_page(store_path(dir_), "sqlite_autoindex_items_1");
    auto prepared = prepare_store(store_path(dir_));
    ASSERT_TRUE(prepared.ok()) << prepared.error().message;
    ASSERT_TRUE(prepared.value().set_aside) << "the check finds the damaged index";
    EXPECT_TRUE(prepared.value().recovery.complete);
    EXPECT_EQ(prepared.value().recovery.recovered_keys, 400u);
    auto store = open();
    for (const auto& [key, value] : rows) EXPECT_EQ(get(*store, key), value);
    EXPECT_EQ(recovery_report_in(*store)["complete"], true);
    EXPECT_EQ(recovery_report_in(*store)["recoveredKeys"], 400);
}

// A store that was itself recovered once and is damaged again: the new
// report replaces the old one and is not counted as a recovered key.
TEST_F(LocalStoreTest, AnEarlierReportIsReplacedNotCounted) {
    {
        auto store = open();
        write_rows(*store, 400);
        set(*store, kRecoveryReportKey, u"{\"old\":true}");
    }
    damage_one_page(store_path(dir_), "sqlite_autoindex_items_1");
    auto prepared = prepare_store(store_path(dir_));
    ASSERT_TRUE(prepared.ok());
    EXPECT_EQ(prepared.value().recovery.recovered_keys, 400u);
    auto store = open();
    EXPECT_FALSE(recovery_report_in(*store).contains("old"));
    EXPECT_EQ(keys_by_index(*store).back(), kRecoveryReportKey);
}

TEST_F(LocalStoreTest, AHealthyFileIsLeftWhereItIs) {
    set(*open(), u"k", u"v");
    auto prepared = prepare_store(store_path(dir_));
    ASSERT_TRUE(prepared.ok());
    EXPECT_FALSE(prepared.value().set_aside);
    EXPECT_EQ(get(*open(), u"k"), u"v");
}

TEST_F(LocalStoreTest, OnlyOneHolderOfTheLockAtATime) {
    std::string error;
    auto first = try_lock_store(dir_, &error);
    ASSERT_TRUE(first) << error;
    auto second = try_lock_store(dir_, &error);
    EXPECT_FALSE(second);
    EXPECT_EQ(error, "") << "a held lock is not an error";
    first.reset();
    EXPECT_TRUE(try_lock_store(dir_, &error));
}

}  // namespace
