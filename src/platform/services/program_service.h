#pragma once
// The shell service's programs: only those of the program scope, each given
// its arguments as a vector (no shell ever reads them), looked up on PATH,
// with standard input and output on /dev/null.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/access.h"
#include "platform/invocation.h"

namespace qs::platform {
class App;
}

namespace qs::platform::services::program {

using nlohmann::json;

// Runs the program to its end; answers {"code": exit code, -1 when a signal ended it}.
void execute(App&, const Grant&, const std::string&, const json&, const Reply&);
// Starts the program and leaves it running; answers {"pid": …}.
void spawn(App&, const Grant&, const std::string&, const json&, const Reply&);
// Shows the application data directory in the desktop's file manager. It
// takes no path: the page can open this one folder and no other.
void open_data_dir(App&, const Grant&, const std::string&, const json&, const Reply&);

}  // namespace qs::platform::services::program
