#pragma once
// Takes one argument out of a call, with the bridge's exact error texts.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/invocation.h"
#include "platform/result.h"

namespace qs::commands {

// "invalid args `<key>` for command `<command>`: <inner>"
std::string invalid_args(std::string_view key, std::string_view command, std::string_view inner);

class ArgumentReader {
public:
    ArgumentReader(std::string_view command, const platform::Payload& payload) : command_(command), payload_(payload) {}

    Result<std::string> text(const char* key) const;
    Result<double> number(const char* key) const;
    // Absent or null gives nothing; anything but a string fails.
    Result<std::optional<std::string>> optional_text(const char* key) const;

    // The raw value under `key` for a record decoder; fails as a missing key.
    Result<const nlohmann::json*> value(const char* key) const;

    // Wraps a conversion error of the value under `key`.
    Error wrap(const char* key, const std::string& inner) const { return fail(invalid_args(key, command_, inner)); }

private:
    std::string_view command_;
    const platform::Payload& payload_;
};

}  // namespace qs::commands
