#pragma once
// The one handler of named commands: matches the name, takes the arguments
// out in each command's fixed order, runs the body and answers the call.
#include <optional>
#include <string_view>

#include "platform/invocation.h"

namespace qs::commands {

// False when the name is not a command; the bridge then answers
// "Command <name> not found".
bool dispatch_command(platform::Invocation& call);

// The command's position in the table, or nothing; exact and case-sensitive.
std::optional<std::size_t> find_command(std::string_view name);

// Every command name, in table order.
std::size_t command_count();
std::string_view command_name(std::size_t index);

}  // namespace qs::commands
