#pragma once
// File operations of the shell's file service, confined by the caller's grant.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/access.h"
#include "platform/invocation.h"
#include "platform/result.h"

namespace qs::platform {
class App;
}

namespace qs::platform::services::file {

using nlohmann::json;

// Writes through a temporary file beside the target, synced and renamed over
// it, so a crash mid-write leaves the old file whole.
Result<void> write_atomically(const std::filesystem::path& target, const std::string& bytes);
// Standard Base64 (line breaks allowed) to bytes.
Result<std::string> decode_base64(const std::string& encoded);

void read_text_file(App&, const Grant&, const std::string&, const json&, const Reply&);
void read_file(App&, const Grant&, const std::string&, const json&, const Reply&);
void write_text_file(App&, const Grant&, const std::string&, const json&, const Reply&);
void write_file(App&, const Grant&, const std::string&, const json&, const Reply&);
void exists(App&, const Grant&, const std::string&, const json&, const Reply&);
void stat(App&, const Grant&, const std::string&, const json&, const Reply&);
void mkdir(App&, const Grant&, const std::string&, const json&, const Reply&);
void read_dir(App&, const Grant&, const std::string&, const json&, const Reply&);
void remove(App&, const Grant&, const std::string&, const json&, const Reply&);

}  // namespace qs::platform::services::file
