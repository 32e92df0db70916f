// The shell service runs the model runner's program as the scope allows it:
// arguments as a vector, never through a shell, and nothing else at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>

#include "headless_app.h"

namespace {

using nlohmann::json;
using qs::testing::error;
using qs::testing::HeadlessApp;
using qs::testing::ok;

// Puts the stand-in `ollama` first on PATH and gives it a log of its calls.
class ProgramService : public ::testing::Test {
protected:
    // The fixture's `app` is constructed before this runs, so the tests rely on the environment
    // being read when a program is started, not when the app is made.
    void SetUp() override {
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv below.
        saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        std::string path = std::string(QS_STANDIN_DIR) + ":" + saved_path_;
        setenv("PATH", path.c_str(), 1);
        log_ = qs::testing::fresh_directory("qs-ollama") / "calls.log";
        setenv("QS_OLLAMA_STANDIN_LOG", log_.c_str(), 1);
        // Clears an exit code inherited from the surrounding environment, so that a test has to
        // ask for a failure explicitly.
        unsetenv("QS_OLLAMA_STANDIN_EXIT");
    }
    void TearDown() override {
        setenv("PATH", saved_path_.c_str(), 1);
        unsetenv("QS_OLLAMA_STANDIN_LOG");
        unsetenv("QS_OLLAMA_STANDIN_EXIT");
        std::filesystem::remove_all(log_.parent_path());
    }
    std::string calls() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    HeadlessApp app;
    std::filesystem::path log_;
    std::string saved_path_;
};

TEST_F(ProgramService, ExecuteRunsToItsEndWithEachArgumentAsGiven) {
    auto answer = app.service("main", "shell", "execute", {{"program", "ollama"}, {"args", {"pull", "library/qwen2.5:7b"}}});
    EXPECT_EQ(answer, ok({{"code", 0}}));
    // The log has one argument per line and "--" after each call, so an argument that had been
    // split or joined on the way would change the lines.
    EXPECT_EQ(calls(), "pull\nlibrary/qwen2.5:7b\n--\n");
}

TEST_F(ProgramService, ExecuteAnswersTheExitCode) {
    // A program that ran and failed is still an `ok` answer carrying its code; `error` is for one
    // that was refused or could not start.
    setenv("QS_OLLAMA_STANDIN_EXIT", "3", 1);
    EXPECT_EQ(app.service("main", "shell", "execute", {{"program", "ollama"}, {"args", {"pull", "gemma3:12b"}}}),
              ok({{"code", 3}}));
}

TEST_F(ProgramService, SpawnAnswersAtOnceAndReapsTheProgramWhenItEnds) {
    auto answer = app.service("main", "shell", "spawn", {{"program", "ollama"}, {"args", {"serve"}}});
    ASSERT_TRUE(answer["ok"]) << answer.dump();
    auto pid = answer["value"]["pid"].get<pid_t>();
    // With WNOHANG, waitpid returns 0 while the child runs and -1 once this process has no such
    // child. The deadline keeps a program that never ends from hanging the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Reaped by the service: no zombie is left for anyone to wait for.
    while (::waitpid(pid, nullptr, WNOHANG) != -1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    // Read only after the wait, because spawn answers while the program may still be writing its
    // log.
    EXPECT_EQ(calls(), "serve\n--\n");
}

TEST_F(ProgramService, AnythingOutsideTheScopeIsRefusedBeforeItRuns) {
    struct Case {
        json args;
        std::string error;
    };
    const std::string refusal = "program not allowed on the configured shell scope: ";
    const Case cases[] = {
        {{{"program", "ollama"}, {"args", {"run", "llama3"}}}, refusal + "ollama"},
        {{{"program", "ollama"}, {"args", {"pull", "x; touch /tmp/qs-pwned"}}}, refusal + "ollama"},
        {{{"program", "ollama"}, {"args", {"pull", "--insecure"}}}, refusal + "ollama"},
        {{{"program", "ollama"}, {"args", {"pull", "a", "b"}}}, refusal + "ollama"},
        {{{"program", "sh"}, {"args", {"-c", "ollama serve"}}}, refusal + "sh"},
        {{{"program", QS_STANDIN_DIR "/ollama"}, {"args", {"serve"}}}, refusal + QS_STANDIN_DIR "/ollama"},
        {{{"args", {"serve"}}}, "missing required key program"},
        {{{"program", "ollama"}, {"args", {"pull", 7}}}, "args must be a list of strings"},
    };
    // Both commands must give the same refusal, so each case goes through execute and spawn.
    for (const auto& c : cases) {
        EXPECT_EQ(app.service("main", "shell", "execute", c.args), error(c.error)) << c.args.dump();
        EXPECT_EQ(app.service("main", "shell", "spawn", c.args), error(c.error)) << c.args.dump();
    }
    EXPECT_EQ(calls(), "");
}

TEST_F(ProgramService, OnlyTheMainWindowMayRunPrograms) {
    app.add_window("detached-canvas");
    // The main window may make this same request, as the spawn test shows, so the label alone
    // causes the refusal.
    EXPECT_EQ(app.service("detached-canvas", "shell", "spawn", {{"program", "ollama"}, {"args", {"serve"}}}),
              error("shell.spawn not allowed by ACL"));
    EXPECT_EQ(calls(), "");
}

TEST_F(ProgramService, AProgramMissingFromPathIsAFailure) {
    // PATH holds just an empty directory, so the request passes the scope and fails at launch.
    // TearDown puts the old PATH back.
    auto empty = qs::testing::fresh_directory("qs-empty-path");
    setenv("PATH", empty.c_str(), 1);
    EXPECT_EQ(app.service("main", "shell", "execute", {{"program", "ollama"}, {"args", {"serve"}}}),
              error("failed to run ollama: No such file or directory"));
    std::filesystem::remove_all(empty);
}

}  // namespace
