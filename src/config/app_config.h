#pragma once
// The application configuration: fixed at build time, carried in the
// executable, and turned into the shell's context once at start.
#include <string>

#include "config/version.h"
#include "platform/context.h"

namespace qs::config {

inline constexpr const char* kProductName = "Quillstead";
inline constexpr const char* kIdentifier = "com.quillstead.app";
inline constexpr const char* kDescription = "Quillstead desktop";
inline constexpr const char* kPackageName = "quillstead";

// The six directives, in order, before the shell adds the script hashes.
std::string content_security_policy();

// "/v1/updates/stable/{{target}}/{{current_version}}" on the API origin
// (unless the build names another endpoint), and that template filled.
// The endpoint and the key are the generated update_source.cpp's.
std::string update_endpoint_template();
// The Base64 minisign public key update packages must be signed with (empty: none).
std::string update_public_key();
std::string update_url(const std::string& target, const std::string& version);
// The address this build asks for updates: its system ("linux") and version.
std::string update_check_url();

platform::AccessTable permissions();
platform::ProgramScope program_scope();
platform::WindowSpec main_window();

// The whole context; `assets` is the embedded front end (may be null in tests).
platform::Context make_context(const platform::AssetTable* assets);

}  // namespace qs::config
