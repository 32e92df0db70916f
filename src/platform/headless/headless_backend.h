#pragma once
// A backend without display or web view, for native tests: windows are
// records, main-thread closures run when the test pumps them, and page
// messages are fed in by hand.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <condition_variable>
#include <thread>
#include <vector>

#include "platform/app.h"

namespace qs::platform {

class HeadlessBackend final : public Backend {
public:
    struct Delivered {
        std::string label, event, payload;
    };

    HeadlessBackend();

    void attach(App& app) override { app_ = &app; }
    int run() override;
    void quit(int code) override;
    void post(MainClosure work) override;
    // On the backend's own clock, which stands still until `advance`.
    void after(std::chrono::milliseconds delay, MainClosure work) override;
    bool on_main_thread() const override { return std::this_thread::get_id() == main_thread_; }
    Result<std::shared_ptr<Window>> build_window(const WindowSpec& spec) override;
    void deliver_event(Window& window, const std::string& event, const std::string& payload_json) override;
    void choose_save_path(const std::string& label, const services::SaveDialogRequest& request,
                          services::SaveDialogAnswer answer) override;

    // What the writer answers the save dialog in a test: a path, nothing
    // (cancelled) or an error. Without one the dialog is cancelled.
    std::function<Result<std::optional<std::filesystem::path>>(const std::string& label,
                                                               const services::SaveDialogRequest&)>
        save_dialog;
    std::vector<services::SaveDialogRequest> save_requests() const;

    // Runs posted closures until none is left.
    void pump();
    // Moves the clock on by `span`, running each timer that falls due (in
    // order of their times) and what it posts, then pumps.
    void advance(std::chrono::milliseconds span);
    // Sends a page message from the window `label`, as if its page at
    // `page_uri` had posted `text`, and pumps until it is answered.
    std::string send(const std::string& label, const std::string& page_uri, const std::string& text);

    std::vector<Delivered> delivered() const;
    bool quit_requested() const { return quit_; }

private:
    App* app_ = nullptr;
    std::thread::id main_thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<MainClosure> queue_;
    std::vector<Delivered> delivered_;
    std::chrono::milliseconds now_{0};
    // Due time, then order of arming, so timers of one time run as armed.
    std::multimap<std::chrono::milliseconds, MainClosure> timers_;
    std::vector<services::SaveDialogRequest> save_requests_;
    bool quit_ = false;
    int exit_code_ = 0;
};

}  // namespace qs::platform
