#pragma once
// Secrets the front end keeps out of its own storage (AI keys, refresh token,
// device identity), one Secret Service item per key. The store's own error
// texts are passed on; values never appear in a log line or an error text.
//
// The calls are the blocking ones; the commands run them in order on a worker
// of the runtime, so a slow or prompting keyring never holds the main loop.
#include <optional>
#include <string>

#include "platform/result.h"

namespace qs::store::secure {

// The limits of the Windows credential store, kept so that a value accepted on
// one platform is accepted on every one.
inline constexpr std::size_t kMaxKeyBytes = 513;
inline constexpr std::size_t kMaxSecretUtf16Bytes = 2560;

Result<void> store(const std::string& key, const std::string& value);
// No item for the key is an empty optional, not an error.
Result<std::optional<std::string>> lookup(const std::string& key);
// Removing a key that has no item is no error.
Result<void> remove(const std::string& key);

// Connects to the Secret Service and opens its session, so that the first
// value the page asks for does not wait for a bus to start; failures are left
// for the first real call to report.
void warm_up();

}  // namespace qs::store::secure
