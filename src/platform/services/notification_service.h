#pragma once
// Desktop notifications through GIO's GNotification, which hands them to the
// desktop's notification server on the session bus. The desktop asks the
// writer nothing before an application may notify, so "granted" means only
// that a session bus is there to carry the notification; without one the
// state is "denied" and nothing is sent.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/access.h"
#include "platform/invocation.h"

namespace qs::platform {
class App;
}

namespace qs::platform::services::notification {

using nlohmann::json;

// {title, body?}: shows one notification; answers null.
void notify(App&, const Grant&, const std::string&, const json&, const Reply&);
// Answers "granted" or "denied".
void permission_state(App&, const Grant&, const std::string&, const json&, const Reply&);
// The same answer as permission_state: there is nothing to ask.
void request_permission(App&, const Grant&, const std::string&, const json&, const Reply&);
// Answers true or false.
void is_permission_granted(App&, const Grant&, const std::string&, const json&, const Reply&);

}  // namespace qs::platform::services::notification
