#pragma once
// One call from a page: a named command or a shell-service operation, with
// the resolver that answers it exactly once.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qs::platform {

using json = nlohmann::json;

class App;

// What arrived as the call's arguments: normally a JSON object; the bridge
// can in principle deliver raw bytes instead.
struct Payload {
    json value = json::object();
    std::optional<std::vector<unsigned char>> bytes;
    bool is_bytes() const { return bytes.has_value(); }
};

// Answers a call once. The first answer wins; later ones are ignored, so a
// task and a timeout can race without answering twice. Safe to call from any
// thread: the sink is responsible for reaching the page from the main thread.
class Reply {
public:
    using Sink = std::function<void(bool ok, std::string text)>;

    Reply() = default;
    explicit Reply(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

    // `json_text` is the JSON text of the success value.
    void resolve(std::string json_text) const { answer(true, std::move(json_text)); }
    // `message` is the plain error string the page is given.
    void reject(std::string message) const { answer(false, std::move(message)); }
    bool answered() const { return state_ && state_->done.load(); }

private:
    struct State {
        explicit State(Sink s) : sink(std::move(s)) {}
        Sink sink;
        std::atomic<bool> done{false};
    };

    void answer(bool ok, std::string text) const {
        if (!state_) return;
        bool expected = false;
        if (!state_->done.compare_exchange_strong(expected, true)) return;
        if (state_->sink) state_->sink(ok, std::move(text));
    }

    std::shared_ptr<State> state_;
};

struct Invocation {
    std::string command;
    Payload payload;
    std::string window_label;
    Reply reply;
    App* app = nullptr;
};

// The one handler of named commands; answers false for a name it does not know.
using CommandHandler = std::function<bool(Invocation&)>;

}  // namespace qs::platform
