/*
 * Builds the policy text for pages by inserting the embedded scripts' hashes.
 */
#include "platform/context.h"

namespace qs::platform {

std::string Context::policy_header() const {
    if (!assets || assets->script_hashes.empty()) return content_security_policy;
    // Each script's hash joins the script-src directive.
    std::string hashes;
    for (auto hash : assets->script_hashes) hashes += " '" + std::string(hash) + "'";
    std::string policy = content_security_policy;
    // Only the first match is extended, as in "script-src 'self' 'sha256-…'"; a policy without
    // this exact text is returned as it stands.
    auto at = policy.find("script-src 'self'");
    if (at == std::string::npos) return policy;
    policy.insert(at + std::string("script-src 'self'").size(), hashes);
    return policy;
}

}  // namespace qs::platform
