/*
 * Starts external programs without a shell and opens the application's data folder. execute and
 * spawn share one path: allowed_command parses the request and checks it against the program
 * scope, start launches the child, and when_ended collects it so that no zombie stays behind. They
 * differ in when they answer: execute replies from the wait with the exit code, spawn right after
 * the launch with the pid. A refused command or failed launch is rejected before any wait is set
 * up.
 */
#include "platform/services/program_service.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/posix/stream_descriptor.hpp>
#include <gio/gio.h>

#include "platform/app.h"
#include "platform/result.h"

// POSIX leaves this declaration to the program; start passes it on, so the child inherits our
// environment.
extern char** environ;

namespace qs::platform::services::program {

namespace {

struct Command {
    std::string program;
    std::vector<std::string> args;
};

// A missing `args` means no arguments, but one element that is not a string, as in ["-l", 3],
// refuses the whole command rather than being converted or skipped.
Result<Command> command_arg(const json& args) {
    auto program = args.find("program");
    if (program == args.end() || !program->is_string()) return fail("missing required key program");
    Command command{program->get<std::string>(), {}};
    if (auto list = args.find("args"); list != args.end()) {
        if (!list->is_array()) return fail("args must be a list of strings");
        for (const auto& arg : *list) {
            if (!arg.is_string()) return fail("args must be a list of strings");
            command.args.push_back(arg.get<std::string>());
        }
    }
    return command;
}

// Owns a set of spawn file actions for the length of one spawn.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    // A copy would have two destructors release the same actions.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

Result<pid_t> start(const Command& command) {
    FileActions actions;
    // The runner's own output would flood our log; nothing reads its input.
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers borrow from `command`, which outlives the call. Program `convert` with
    // arguments `a` and `b` gives {"convert", "a", "b", nullptr}; the null is how the child finds
    // the end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const auto& arg : command.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, which is why the message is
    // built from `rc`.
    int rc = posix_spawnp(&pid, command.program.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (rc != 0) return fail("failed to run " + command.program + ": " + std::strerror(rc));
    return pid;
}

// Blocks until the child has ended, retrying when a signal interrupts the wait. An exit with 3
// gives 3; a child killed by a signal, or a failed wait, gives -1.
int reap(pid_t pid) {
    int status = 0;
    pid_t got;
    do got = ::waitpid(pid, &status, 0);
    while (got < 0 && errno == EINTR);
    return got == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reaps the child when it ends. The runtime waits on a process descriptor, so
// no thread is held however long the program runs, and shutting the runtime
// down never waits for it.
void when_ended(App& app, pid_t pid, std::function<void(int)> ended) {
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        // Kernels without process descriptors: a thread of its own waits.
        std::thread([pid, ended = std::move(ended)] { ended(reap(pid)); }).detach();
        return;
    }
    // The descriptor owns `fd` and becomes readable when the child ends, so reap then finds a
    // status waiting. The handler keeps a shared pointer to it: otherwise it would be destroyed
    // when this function returns, and the wait cancelled with it.
    auto descriptor = std::make_shared<asio::posix::stream_descriptor>(app.runtime().io(), fd);
    descriptor->async_wait(asio::posix::stream_descriptor::wait_read,
                           [descriptor, pid, ended = std::move(ended)](const asio::error_code&) { ended(reap(pid)); });
}

// The command when its program and arguments are in the program scope.
Result<Command> allowed_command(App& app, const json& args) {
    auto command = command_arg(args);
    if (!command) return command;
    // check returns a reason when it refuses and nothing when it allows, so a value here means
    // stop.
    if (auto refusal = app.context().programs.check(command.value().program, command.value().args))
        return fail(*refusal);
    return command;
}

}  // namespace

void execute(App& app, const Grant&, const std::string&, const json& args, const Reply& reply) {
    auto command = allowed_command(app, args);
    if (!command) return reply.reject(command.error());
    auto pid = start(command.value());
    if (!pid) return reply.reject(pid.error());
    // `reply` is captured by copy because the answer goes out long after execute has returned.
    when_ended(app, pid.value(), [reply](int code) { reply.resolve(json{{"code", code}}.dump()); });
}

void spawn(App& app, const Grant&, const std::string&, const json& args, const Reply& reply) {
    auto command = allowed_command(app, args);
    if (!command) return reply.reject(command.error());
    auto pid = start(command.value());
    if (!pid) return reply.reject(pid.error());
    // The exit code is dropped, but the wait is still needed to reap the child.
    when_ended(app, pid.value(), [](int) {});
    reply.resolve(json{{"pid", pid.value()}}.dump());
}

void open_data_dir(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    std::unique_ptr<GFile, decltype(&g_object_unref)> folder(g_file_new_for_path(app.data_dir().c_str()), g_object_unref);
    std::unique_ptr<char, decltype(&g_free)> uri(g_file_get_uri(folder.get()), g_free);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.get(), nullptr, &error)) {
        // Copied before g_clear_error frees the message.
        std::string message = error ? error->message : "no program opens folders";
        g_clear_error(&error);
        return reply.reject("could not open the data folder: " + message);
    }
    reply.resolve("null");
}

}  // namespace qs::platform::services::program
