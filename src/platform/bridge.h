#pragma once
// The page-to-native message protocol, shared by every backend. A page sends
// one JSON text per call; the answer is always a JSON envelope
// {"ok":true,"value":…} or {"ok":false,"error":"…"}, so the page can reject
// with the plain error string (the web view's own error path would wrap it).
#include <functional>
#include <string>
#include <string_view>

#include "platform/invocation.h"

namespace qs::platform {

class App;

// The origin every page of ours is served from.
inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kAppHost = "quillstead";
std::string app_origin();  // "app://quillstead"
std::string page_url(std::string_view route);

// Whether `uri` is a page of ours: the application origin, or in a
// development build the development server.
bool is_own_page(const App& app, std::string_view uri);

// The answer texts the page's bridge script unpacks.
std::string ok_envelope(const std::string& value_json);
std::string error_envelope(const std::string& message);

// How many levels a page's message may nest, the message object itself the first.
inline constexpr int kMaxMessageDepth = 512;

// Handles one message from the page of window `label`, currently showing
// `page_uri`. `answer` receives the envelope text exactly once, possibly
// later and from another thread.
void handle_page_message(App& app, const std::string& label, std::string_view page_uri, std::string_view text,
                         std::function<void(std::string envelope)> answer);

// The scripts injected at document start into our own top frame: the page's
// API in the page's world, and the relay that alone can reach the native
// handler, in a world of its own.
inline constexpr const char* kBridgeWorld = "quillstead-bridge";
inline constexpr const char* kMessageHandler = "quillstead";
std::string page_api_script(const std::string& label);
std::string relay_script();

}  // namespace qs::platform
