// The update service as a page reaches it: who may call it, what the
// self-update probe answers, the progress events, and the restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "headless_app.h"
#include "minisign_signer.h"
#include "update_standin_server.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using qs::testing::HeadlessApp;
using qs::testing::ok;
using qs::testing::StandInUpdateServer;
using qs::testing::TestSigningKey;
using qs::testing::to_base64;

// Sets up a complete update for each test: an old program on disk, a signing key, and a local
// server that offers a signed package. Later members use earlier ones, as program is built from
// dir, so their order matters.
struct UpdateService : ::testing::Test {
    fs::path dir = qs::testing::fresh_directory("qs-update-service");
    fs::path program = dir / "quillstead";
    TestSigningKey signer = TestSigningKey::generate();
    StandInUpdateServer server;
    // 200004 bytes: 200000 filler letters plus "next". The same string is signed, sized and
    // served, so these agree by construction.
    const std::string package = std::string(200000, 'n') + "next";

    void SetUp() override {
        // The temporary stream closes at the end of this statement, so the file exists with its
        // content before its mode is changed.
        std::ofstream(program, std::ios::binary) << "old";
        fs::permissions(program, fs::perms(0755));
        // The offered 0.5.66 is one step above the 0.5.65 set in updater(), which makes it count
        // as available.
        json release = {{"version", "0.5.66"},     {"notes", "Faster saves"},
                        {"url", server.origin() + "/p"}, {"signature", to_base64(signer.signature_file(package))},
                        {"size", package.size()}};
        server.answer("/check", {200, release.dump(), "application/json"});
        server.answer("/p", {200, package});
    }
    void TearDown() override { fs::remove_all(dir); }

    std::shared_ptr<qs::update::Updater> updater(std::string key) {
        qs::update::UpdaterSettings settings;
        settings.check_url = server.origin() + "/check";
        settings.public_key = std::move(key);
        settings.current_version = "0.5.65";
        settings.executable = program;
        settings.arguments = {program.string(), "--flag"};
        return std::make_shared<qs::update::Updater>(std::move(settings));
    }
};

TEST_F(UpdateService, SelfUpdateIsOfferedOnlyWithABuiltInKey) {
    HeadlessApp without_key(nullptr, updater(""));
    EXPECT_EQ(without_key.invoke("supports_self_update"), ok(false));
    HeadlessApp with_key(nullptr, updater(signer.public_key_setting()));
    EXPECT_EQ(with_key.invoke("supports_self_update"), ok(true));
}

TEST_F(UpdateService, OnlyTheMainWindowMayUpdateOrRestart) {
    HeadlessApp app(nullptr, updater(signer.public_key_setting()));
    app.add_window("detached-codex");
    for (const auto& [service, op] : {std::pair{"updater", "check"}, {"updater", "download"}, {"updater", "install"},
                                      {"updater", "download_and_install"}, {"process", "restart"}}) {
        // No check has been made beforehand, yet each answer must be the access refusal rather
        // than a complaint about a missing update. Only the ending is compared, leaving the words
        // before it free.
        auto answer = app.service("detached-codex", service, op);
        ASSERT_FALSE(answer["ok"]) << service << "." << op;
        EXPECT_TRUE(answer["error"].get<std::string>().ends_with(" not allowed by ACL"));
    }
}

TEST_F(UpdateService, CheckThenDownloadReportsProgressToTheCallingWindow) {
    // The combined operation and its two steps reach the same end.
    const std::vector<std::vector<std::string>> ways = {{"download_and_install"}, {"download", "install"}};
    for (const auto& steps : ways) {
        SCOPED_TRACE(steps.front());
        // The first pass has already replaced the program, so it is set back to "old". Otherwise
        // the second pass could find the new bytes without having installed anything. The new
        // updater likewise carries over no earlier check or download.
        std::ofstream(program, std::ios::binary) << "old";
        auto service = updater(signer.public_key_setting());
        HeadlessApp app(nullptr, service);
        auto offered = app.service("main", "updater", "check");
        ASSERT_TRUE(offered["ok"]) << offered;
        EXPECT_EQ(offered["value"]["available"], true);
        EXPECT_EQ(offered["value"]["version"], "0.5.66");
        EXPECT_EQ(offered["value"]["body"], "Faster saves");

        for (const auto& step : steps)
            ASSERT_EQ(app.service("main", "updater", step, {{"version", "0.5.66"}}), ok(nullptr)) << step;
        app.backend->pump();
        std::uint64_t started = 0, received = 0;
        std::vector<std::string> kinds;
        for (const auto& d : app.backend->delivered()) {
            if (d.event != "updater:progress") continue;
            EXPECT_EQ(d.label, "main");
            auto payload = json::parse(d.payload);
            kinds.push_back(payload["event"]);
            if (payload["event"] == "Started") started = payload["data"]["contentLength"];
            // The number of chunks is not fixed, so their lengths are added up and compared with
            // the package size afterwards.
            if (payload["event"] == "Progress") received += payload["data"]["chunkLength"].get<std::uint64_t>();
        }
        // Three is the least that makes sense: Started, one Progress and Finished. It also guards
        // the front() and back() calls, which need a non-empty list.
        ASSERT_GE(kinds.size(), 3u);
        EXPECT_EQ(kinds.front(), "Started");
        EXPECT_EQ(kinds.back(), "Finished");
        EXPECT_EQ(started, package.size());
        EXPECT_EQ(received, package.size());
        std::ifstream in(program, std::ios::binary);
        // Events alone would not prove an install, so the program file itself must now hold the
        // package bytes.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), package);
    }
}

// A successful check is not enough to install: the download step is missing, so the request fails
// with a fixed message and the program on disk keeps its old bytes.
TEST_F(UpdateService, InstallWithoutADownloadIsRefused) {
    HeadlessApp app(nullptr, updater(signer.public_key_setting()));
    ASSERT_TRUE(app.service("main", "updater", "check")["ok"]);
    auto answer = app.service("main", "updater", "install");
    ASSERT_FALSE(answer["ok"]);
    EXPECT_EQ(answer["error"], "Nothing was installed: no verified update has been downloaded.");
    std::ifstream in(program, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(UpdateService, RestartClosesEveryWindowAndIsRememberedForTheEndOfTheLoop) {
    auto service = updater(signer.public_key_setting());
    HeadlessApp app(nullptr, service);
    app.add_window("detached-planning");
    // Nothing is pending before the request, so the later result can come only from the restart
    // call.
    EXPECT_FALSE(service->take_restart());
    ASSERT_EQ(app.service("main", "process", "restart"), ok(nullptr));
    // The windows and the quit request are examined only after the backend has been advanced by
    // 5000 ms.
    app.backend->advance(std::chrono::milliseconds(5000));
    EXPECT_TRUE(app.app->windows().empty());
    EXPECT_TRUE(app.backend->quit_requested());
    auto relaunch = service->take_restart();
    // Must be an ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(relaunch);
    EXPECT_EQ(relaunch->executable, program);
    EXPECT_EQ(relaunch->arguments, (std::vector<std::string>{program.string(), "--flag"}));
    // Taking the restart also clears it, so a second call finds nothing and one request cannot
    // start the program twice.
    EXPECT_FALSE(service->take_restart());
}

}  // namespace
