#include <gtest/gtest.h>

#include <libsecret/secret.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "commands/bodies.h"
#include "store/secure_store.h"

namespace {

using namespace qs::commands;

std::string shown(const Answer& answer) { return answer.ok() ? answer.value() : "error: " + answer.error(); }

// Keys of this test run only, so a real keyring is never touched beyond them.
std::string key(const std::string& name) { return "quillstead-test." + name + "." + std::to_string(getpid()); }

// Whether a Secret Service answers on this session bus (with an unlocked
// default collection). Without one the round-trip tests have nothing to test.
bool secret_service_answers() {
    static const bool answers = [] {
        if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) return false;
        const auto probe = key("probe");
        if (!store_secure_value(probe, "probe").ok()) return false;
        delete_secure_value(probe);
        return true;
    }();
    return answers;
}

class SecureValues : public ::testing::Test {
protected:
    void SetUp() override {
        if (!secret_service_answers())
            GTEST_SKIP() << "no Secret Service on this session bus (run under tests/native/with-keyring.sh)";
    }
};

TEST_F(SecureValues, StoreReadBackOverwriteAndDelete) {
    const auto k = key("round-trip");
    EXPECT_EQ(shown(get_secure_value(k)), "null") << "never stored";
    EXPECT_EQ(shown(store_secure_value(k, R"({"OpenAI":"sk-1"})")), "null");
    EXPECT_EQ(shown(get_secure_value(k)), R"("{\"OpenAI\":\"sk-1\"}")");
    EXPECT_EQ(shown(store_secure_value(k, "second")), "null");
    EXPECT_EQ(shown(get_secure_value(k)), R"("second")");
    EXPECT_EQ(shown(delete_secure_value(k)), "null");
    EXPECT_EQ(shown(get_secure_value(k)), "null");
    EXPECT_EQ(shown(delete_secure_value(k)), "null") << "deleting twice is no error";
}

TEST_F(SecureValues, AnEmptyValueIsAnEmptyStringNotNull) {
    const auto k = key("empty");
    ASSERT_EQ(shown(store_secure_value(k, "")), "null");
    EXPECT_EQ(shown(get_secure_value(k)), R"("")");
    delete_secure_value(k);
}

TEST_F(SecureValues, KeysAreKeptApartAndTextSurvivesUnchanged) {
    const auto a = key("a"), b = key("b");
    ASSERT_EQ(shown(store_secure_value(a, "Ünïcödé 🙂 \"quoted\"")), "null");
    ASSERT_EQ(shown(store_secure_value(b, "other")), "null");
    EXPECT_EQ(shown(get_secure_value(a)), "\"Ünïcödé 🙂 \\\"quoted\\\"\"");
    ASSERT_EQ(shown(delete_secure_value(b)), "null");
    EXPECT_EQ(shown(get_secure_value(a)), "\"Ünïcödé 🙂 \\\"quoted\\\"\"");
    delete_secure_value(a);
}

// A JavaScript string may hold NUL; it is stored and read back whole, never
// cut at the first NUL and answered as a success.
TEST_F(SecureValues, AValueHoldingNulIsStoredWhole) {
    const auto k = key("nul");
    const std::string value("before\0after\0", 13);
    ASSERT_EQ(shown(store_secure_value(k, value)), "null");
    EXPECT_EQ(shown(get_secure_value(k)), R"("before\u0000after\u0000")");
    delete_secure_value(k);
}

TEST_F(SecureValues, TheItemIsFoundByServiceAndUserName) {
    const auto k = key("layout");
    ASSERT_EQ(shown(store_secure_value(k, "v")), "null");
    // Looked up the way any other Secret Service client would find it.
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>("quillstead"));
    g_hash_table_insert(attributes, const_cast<char*>("username"), const_cast<char*>(k.c_str()));
    GError* error = nullptr;
    GList* items = secret_service_search_sync(nullptr, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
    g_hash_table_unref(attributes);
    ASSERT_EQ(error, nullptr);
    ASSERT_EQ(g_list_length(items), 1u);
    gchar* label = secret_item_get_label(SECRET_ITEM(items->data));
    EXPECT_STREQ(label, (k + ".quillstead").c_str());
    g_free(label);
    g_list_free_full(items, g_object_unref);
    delete_secure_value(k);
}

TEST_F(SecureValues, TheCredentialStoreLimitsHold) {
    const auto k = key("limits");
    EXPECT_EQ(shown(store_secure_value(k, std::string(1280, 'x'))), "null");
    EXPECT_EQ(shown(get_secure_value(k)).size(), 1282u);
    const std::string too_long = "error: value is longer than the credential store's limit of 2560 bytes (UTF-16)";
    EXPECT_EQ(shown(store_secure_value(k, std::string(1281, 'x'))), too_long);
    std::string astral;
    for (int i = 0; i < 1280; ++i) astral += "\U0001F642";  // two UTF-16 units each
    EXPECT_EQ(shown(store_secure_value(k, astral)), too_long);
    EXPECT_EQ(shown(get_secure_value(std::string(514, 'k'))),
              "error: key is longer than the credential store's limit of 513 bytes");
    delete_secure_value(k);
}

// A bus that nobody answers: every command answers the store's own text and the
// program carries on. A process of its own, so GLib's cached bus is not reused.
TEST(SecureValuesWithoutService, AnswerTheStoreErrorAndCarryOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillstead-test-bus", 1);
            unsetenv("DISPLAY");
            const auto stored = store_secure_value("k", "secret-value");
            const auto read = get_secure_value("k");
            const auto removed = delete_secure_value("k");
            const bool all_failed = !stored.ok() && !read.ok() && !removed.ok();
            const bool value_kept_out = stored.ok() || stored.error().find("secret-value") == std::string::npos;
            std::cerr << "answer: " << (stored.ok() ? "ok" : stored.error()) << "\n";
            std::exit(all_failed && value_kept_out && !stored.error().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "answer: .+");
}

}  // namespace
