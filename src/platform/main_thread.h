#pragma once
// Work that must run on the main thread (every window and web-view call) is
// posted there as a closure; a waiting worker gets the answer through a
// one-shot channel.
#include <functional>
#include <future>
#include <memory>

namespace qs::platform {

using MainClosure = std::function<void()>;

// A one-shot channel: one value sent, one receiver. A sender dropped without
// sending breaks the promise, which the receiver sees as "never responded".
template <class T>
struct OneShot {
    std::shared_ptr<std::promise<T>> sender = std::make_shared<std::promise<T>>();
    std::future<T> receiver = sender->get_future();
};

}  // namespace qs::platform
