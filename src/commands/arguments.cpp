/*
 * Looks up one named argument in a call's payload and converts it, or gives an error text naming
 * the key and the command. The text and number readers go through value() for the lookup, then
 * wrap a conversion failure in the same form. The optional reader does its own lookup, because
 * there absence is an answer and not an error.
 */
#include "commands/arguments.h"

#include "store/json_convert.h"

namespace qs::commands {

std::string invalid_args(std::string_view key, std::string_view command, std::string_view inner) {
    std::string out = "invalid args `";
    out.append(key).append("` for command `").append(command).append("`: ").append(inner);
    return out;
}

// The pointer leads into the payload, so it is valid only while the payload lives unchanged. A
// payload that is not an object is reported as a missing key, while a key holding null counts as
// found.
Result<const nlohmann::json*> ArgumentReader::value(const char* key) const {
    std::string name(command_);
    if (payload_.is_bytes())
        return wrap(key, "command " + name + " expected a value for key " + key +
                             " but the IPC call used a bytes payload");
    const auto& args = payload_.value;
    if (args.is_object()) {
        auto it = args.find(key);
        if (it != args.end()) return &*it;
    }
    return wrap(key, "command " + name + " missing required key " + key);
}

Result<std::string> ArgumentReader::text(const char* key) const {
    auto found = value(key);
    if (!found) return Error{found.error()};
    auto converted = json_convert::to_text(*found.value());
    if (!converted) return wrap(key, converted.error());
    return converted;
}

Result<double> ArgumentReader::number(const char* key) const {
    auto found = value(key);
    if (!found) return Error{found.error()};
    auto converted = json_convert::to_f64(*found.value());
    if (!converted) return wrap(key, converted.error());
    return converted;
}

Result<std::optional<std::string>> ArgumentReader::optional_text(const char* key) const {
    if (payload_.is_bytes()) {
        // value() tests for bytes before anything else, so found surely holds an error here.
        auto found = value(key);  // gives the bytes-payload error
        return Error{found.error()};
    }
    if (!payload_.value.is_object()) return std::optional<std::string>{};
    auto it = payload_.value.find(key);
    if (it == payload_.value.end() || it->is_null()) return std::optional<std::string>{};
    auto converted = json_convert::to_text(*it);
    if (!converted) return wrap(key, converted.error());
    return std::optional<std::string>(std::move(converted).value());
}

}  // namespace qs::commands
