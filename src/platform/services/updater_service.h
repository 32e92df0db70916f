#pragma once
// The page's side of the program's update service (the main window only):
// the check, the download and install with its progress events, and the
// restart into the installed program.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/access.h"
#include "platform/invocation.h"

namespace qs::platform {
class App;
}

namespace qs::platform::services::updater {

using nlohmann::json;

// The event each download's progress is sent to the calling window under:
// {"event": "Started", "data": {"contentLength"}}, {"event": "Progress",
// "data": {"chunkLength"}}, then {"event": "Finished"}.
inline constexpr const char* kProgressEvent = "updater:progress";

// Answers null when nothing newer is offered, else {available: true,
// version, currentVersion, body, date}.
void check(App&, const Grant&, const std::string&, const json&, const Reply&);
// {version}: downloads the release the last check offered beside the
// program and checks its size and signature; answers null once a verified
// download waits there, or a readable reason none does.
void download(App&, const Grant&, const std::string&, const json&, const Reply&);
// Replaces the program with the verified download (checked once more);
// refused when none waits.
void install(App&, const Grant&, const std::string&, const json&, const Reply&);
// {version}: `download`, then `install`.
void download_and_install(App&, const Grant&, const std::string&, const json&, const Reply&);
// Closes every window through its close protocol (each page saves what it
// holds) and starts the program again once the last one is gone.
void restart(App&, const Grant&, const std::string&, const json&, const Reply&);

}  // namespace qs::platform::services::updater
