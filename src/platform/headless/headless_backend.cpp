/*
 * Stands in for a windowing system so the app can run in native tests with no display. Posted
 * closures go into a queue that pump() empties, and timers wait on a clock that moves when
 * advance() is called. send() feeds in a page message and pumps until the answer arrives, while
 * events and save requests are recorded for a test to read. One mutex guards the queue, timers and
 * records, since workers may post from other threads. attach() has to come before run(), send()
 * and build_window(), which dereference app_.
 */
#include "platform/headless/headless_backend.h"

#include <chrono>

#include "platform/bridge.h"

namespace qs::platform {

namespace {

class HeadlessWindow final : public Window {
public:
    HeadlessWindow(App& app, std::string label) : app_(app), label_(std::move(label)) {}
    const std::string& label() const override { return label_; }
    void show() override { hidden_ = false; }
    void hide() override { hidden_ = true; }
    void focus() override {}
    // The app's handlers see the event first and may set prevent_close. If they don't and close
    // requests are held, the page is told and the window stays open; otherwise it is destroyed.
    void close() override {
        WindowEvent event{WindowEvent::Kind::CloseRequested, label_};
        app_.handle_window_event(event);
        if (!event.prevent_close && close_requests_held()) {
            app_.emit_to(label_, kCloseRequestedEvent, nullptr);
            return;
        }
        if (!event.prevent_close) destroy();
    }
    void destroy() override {
        if (destroyed_) return;
        // Set before the app is told, so a handler that calls destroy() again returns at once and
        // Destroyed is sent once.
        destroyed_ = true;
        WindowEvent event{WindowEvent::Kind::Destroyed, label_};
        app_.handle_window_event(event);
        app_.window_gone(label_);
    }
    bool is_destroyed() const override { return destroyed_; }
    bool is_hidden() const override { return hidden_; }
    void* native_web_view() const override { return nullptr; }

private:
    App& app_;
    std::string label_;
    bool destroyed_ = false;
    bool hidden_ = false;
};

}  // namespace

HeadlessBackend::HeadlessBackend() : main_thread_(std::this_thread::get_id()) {}

// Windows exist before setup runs. The call returns once the queue is empty, without waiting for
// quit() or for pending timers.
int HeadlessBackend::run() {
    for (const auto& spec : app_->context().windows) app_->create_window(spec);
    app_->run_setup();
    pump();
    return exit_code_;
}

void HeadlessBackend::quit(int code) {
    quit_ = true;
    exit_code_ = code;
}

void HeadlessBackend::post(MainClosure work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_all();
}

void HeadlessBackend::pump() {
    for (;;) {
        MainClosure next;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
            // Moved out so that it runs after the lock is released: a closure that calls post()
            // would otherwise deadlock on the mutex. What it posts runs in this same pump.
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        next();
    }
}

void HeadlessBackend::after(std::chrono::milliseconds delay, MainClosure work) {
    std::lock_guard lock(mutex_);
    timers_.emplace(now_ + delay, std::move(work));
}

// From time 0 with timers at 10 and 30, advance(20) runs the first with the clock at 10. If that
// one arms another 5 later, it is due at 15 and runs too; the timer at 30 stays, and the clock
// ends at 20.
void HeadlessBackend::advance(std::chrono::milliseconds span) {
    const auto until = now_ + span;
    pump();
    for (;;) {
        MainClosure due;
        {
            std::lock_guard lock(mutex_);
            auto next = timers_.begin();
            if (next == timers_.end() || next->first > until) break;
            now_ = next->first;
            due = std::move(next->second);
            timers_.erase(next);
        }
        due();
        pump();
    }
    std::lock_guard lock(mutex_);
    now_ = until;
}

Result<std::shared_ptr<Window>> HeadlessBackend::build_window(const WindowSpec& spec) {
    return std::shared_ptr<Window>(std::make_shared<HeadlessWindow>(*app_, spec.label));
}

void HeadlessBackend::deliver_event(Window& window, const std::string& event, const std::string& payload_json) {
    std::lock_guard lock(mutex_);
    delivered_.push_back({window.label(), event, payload_json});
}

std::string HeadlessBackend::send(const std::string& label, const std::string& page_uri, const std::string& text) {
    // A promise can't be copied, so it is shared to keep the callback copyable.
    auto answer = std::make_shared<std::promise<std::string>>();
    auto future = answer->get_future();
    handle_page_message(*app_, label, page_uri, text, [answer](std::string envelope) { answer->set_value(envelope); });
    // Answers from workers arrive as posted closures or directly; keep
    // pumping until this one is in.
    for (;;) {
        pump();
        if (future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) return future.get();
        std::unique_lock lock(mutex_);
        // An answer set directly by a worker doesn't signal wake_, so the wait is cut off after 5
        // ms to look at the future again.
        wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return !queue_.empty(); });
    }
}

void HeadlessBackend::choose_save_path(const std::string& label, const services::SaveDialogRequest& request,
                                       services::SaveDialogAnswer answer) {
    {
        std::lock_guard lock(mutex_);
        save_requests_.push_back(request);
    }
    // The dialog runs outside the lock, so it may itself call save_requests().
    if (!save_dialog) return answer(std::optional<std::filesystem::path>());
    answer(save_dialog(label, request));
}

std::vector<services::SaveDialogRequest> HeadlessBackend::save_requests() const {
    std::lock_guard lock(mutex_);
    return save_requests_;
}

std::vector<HeadlessBackend::Delivered> HeadlessBackend::delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

}  // namespace qs::platform
