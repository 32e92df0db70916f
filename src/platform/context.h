#pragma once
// The application context the shell is built from: fixed at build time and
// complete before the first window exists.
#include <optional>
#include <string>
#include <vector>

#include "platform/access.h"
#include "platform/assets.h"

namespace qs::platform {

struct WindowSpec {
    std::string label;
    std::string route = "index.html";  // a path on our own origin
    std::string title;
    double width = 800;
    double height = 600;
    std::optional<double> min_width;
    std::optional<double> min_height;
    bool maximized = false;
    bool visible = true;
    bool focus = true;
};

struct Identity {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::string description;
    std::string package_name;
};

struct Context {
    Identity identity;
    std::vector<WindowSpec> windows;       // created when the loop is ready
    std::string content_security_policy;   // without the script hashes
    AccessTable access;                    // service operations by window label
    ProgramScope programs;                 // what the shell service may run
    const AssetTable* assets = nullptr;    // the embedded front end
    std::optional<std::string> dev_url;    // development builds load the front end from here
    std::string update_endpoint;
    std::string update_pubkey;

    // The policy header every page carries: the fixed directives with the
    // hash of every embedded script added to script-src.
    std::string policy_header() const;
};

}  // namespace qs::platform
