// The save operation: the writer's answer in the dialog decides everything;
// the page only ever suggests a name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "headless_app.h"
#include "platform/services/save_dialog.h"

namespace {

using nlohmann::json;
using qs::testing::HeadlessApp;
using qs::testing::ok;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as written. A missing file reads as an empty string, so tests that
// care about existence check it separately.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends the page's request with one fixed "txt" filter. `base64` is the already encoded content,
// and `label` is the window that asks.
json save(HeadlessApp& app, const std::string& name, const std::string& base64, const std::string& label = "main") {
    return app.service(label, "dialog", "save_file",
                       {{"fileName", name}, {"filters", {{{"name", "Export"}, {"extensions", {"txt"}}}}}, {"base64", base64}});
}

struct SaveDialogTest : ::testing::Test {
    HeadlessApp app;
    fs::path folder = qs::testing::fresh_directory("qs-chosen");
    ~SaveDialogTest() override { fs::remove_all(folder); }
    // Replaces the dialog with one that answers at once. A path means the writer chose it and
    // nullopt means they cancelled; both are successful results. The path is captured by value
    // because the callback runs after this method has returned.
    void answer_with(std::optional<fs::path> path) {
        app.backend->save_dialog = [path](const std::string&, const qs::platform::services::SaveDialogRequest&) {
            return qs::Result<std::optional<fs::path>>(path);
        };
    }
};

TEST_F(SaveDialogTest, WritesTheBytesWhereTheWriterChose) {
    answer_with(folder / "Book.txt");
    EXPECT_EQ(save(app, "Book.txt", "aGVsbG8gd29ybGQ="), ok({{"saved", true}, {"fileName", "Book.txt"}}));
    EXPECT_EQ(read_file(folder / "Book.txt"), "hello world");
    // The backend records what the dialog was asked, which shows that the page's name and filters
    // reached it unchanged.
    auto asked = app.backend->save_requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].suggested_name, "Book.txt");
    ASSERT_EQ(asked[0].filters.size(), 1u);
    EXPECT_EQ(asked[0].filters[0].name, "Export");
    EXPECT_EQ(asked[0].filters[0].extensions, std::vector<std::string>{"txt"});
    // Nothing is left beside it from the write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SaveDialogTest, ReplacingAFileTheWriterConfirmedKeepsOnlyTheNewBytes) {
    // The old text is 24 bytes and the new one 3, so writing over it without truncating would
    // leave a visible tail. The temporary stream closes at the end of the statement, before the
    // save starts.
    std::ofstream(folder / "Book.txt") << "an older and longer text";
    answer_with(folder / "Book.txt");
    EXPECT_TRUE(save(app, "Book.txt", "bmV3")["ok"]);
    EXPECT_EQ(read_file(folder / "Book.txt"), "new");
}

TEST_F(SaveDialogTest, CancellingWritesNothing) {
    answer_with(std::nullopt);
    EXPECT_EQ(save(app, "Book.txt", "aGVsbG8="), ok({{"saved", false}}));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(SaveDialogTest, AFailedWriteIsAnErrorAndLeavesNoFile) {
    // The parent folder does not exist, so the write cannot succeed, and the last check requires
    // that saving does not create it.
    answer_with(folder / "missing-folder" / "Book.txt");
    auto answer = save(app, "Book.txt", "aGVsbG8=");
    ASSERT_FALSE(answer["ok"]);
    // rfind with position 0 tests for a prefix; the reason that follows it is left open.
    EXPECT_EQ(answer["error"].get<std::string>().rfind("could not save Book.txt: ", 0), 0u) << answer.dump();
    EXPECT_FALSE(fs::exists(folder / "missing-folder"));
}

TEST_F(SaveDialogTest, ANameTypedWithoutExtensionGetsTheFiltersOne) {
    // The dialog returns "Book" and the filter offers "txt", so the file becomes Book.txt. The
    // answer reports that final name, not the one typed.
    answer_with(folder / "Book");
    EXPECT_EQ(save(app, "Book.txt", "aGk="), ok({{"saved", true}, {"fileName", "Book.txt"}}));
    EXPECT_EQ(read_file(folder / "Book.txt"), "hi");
}

TEST_F(SaveDialogTest, BadRequestsAreRefusedBeforeTheDialogOpens) {
    // The dialog would accept, so a request that got through would be recorded and could write
    // x.txt; the two checks at the end look for exactly that.
    answer_with(folder / "x.txt");
    // In order: invalid Base64, no content, no file name, an extension containing a slash, and
    // filters that are not a list, sent along with a path.
    const json requests[] = {
        {{"fileName", "a.txt"}, {"base64", "***"}},
        {{"fileName", "a.txt"}},
        {{"base64", "aGk="}},
        {{"fileName", "a.txt"}, {"base64", "aGk="}, {"filters", {{{"name", "x"}, {"extensions", {"t/x"}}}}}},
        {{"fileName", "a.txt"}, {"base64", "aGk="}, {"path", "/tmp/elsewhere.txt"}, {"filters", "txt"}},
    };
    for (const auto& request : requests) {
        EXPECT_FALSE(app.service("main", "dialog", "save_file", request)["ok"]) << request.dump();
    }
    EXPECT_TRUE(app.backend->save_requests().empty());
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(SaveDialogTest, DetachedWindowsHaveNoSaveDialog) {
    app.add_window("detached-canvas");
    answer_with(folder / "x.txt");
    EXPECT_FALSE(save(app, "x.txt", "aGk=", "detached-canvas")["ok"]);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(SaveDialogName, TheSuggestionIsAPlainVisibleFileName) {
    // Directories are cut at both kinds of slash, control characters are removed, and leading dots
    // and outer spaces are stripped. "../../.bashrc" is cut to ".bashrc" and then becomes
    // "bashrc". If nothing remains, as with "...", the name is "Untitled". Letters outside ASCII
    // stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"Book.docx", "Book.docx"},
        {"../../.bashrc", "bashrc"},
        {"/etc/passwd", "passwd"},
        {"notes\\draft.txt", "draft.txt"},
        {"a\nb\x01.txt", "ab.txt"},
        {"", "Untitled"},
        {"...", "Untitled"},
        {"  .hidden  ", "hidden"},
        {"Зима — 冬.pdf", "Зима — 冬.pdf"},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(qs::platform::services::plain_file_name(given), expected) << given;
}

}  // namespace
