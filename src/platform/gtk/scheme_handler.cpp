/*
 * Answers the app scheme's requests from the embedded asset table. WebKit calls serve with the App
 * registered alongside the scheme; it resolves the path, decompresses the asset and hands the
 * bytes to finish, which builds the response and completes the request. Failures take the same
 * route, as 404 or 500 text.
 */
#include "platform/gtk/scheme_handler.h"

#include <string>

#include "platform/app.h"
#include "platform/assets.h"
#include "platform/bridge.h"

namespace qs::platform {

namespace {

void finish(WebKitURISchemeRequest* request, int status, const char* reason, const std::string& mime,
            std::string body, const std::string& policy) {
    auto size = static_cast<gint64>(body.size());
    // The body is a local string, while WebKit may read the stream after this returns, so the
    // bytes get a heap copy that the GBytes owns and frees.
    GBytes* bytes = g_bytes_new_take(g_memdup2(body.data(), body.size()), body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, status, reason);
    webkit_uri_scheme_response_set_content_type(response, mime.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mime.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    if (!policy.empty()) soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    auto* app = static_cast<App*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* path = webkit_uri_scheme_request_get_path(request);
    const AssetTable* table = app->context().assets;
    const Asset* asset = nullptr;
    // The URI is checked before the path is looked up, so an address outside the app's own pages
    // gets the same 404 as an unknown asset.
    if (table && uri && is_own_page(*app, uri)) asset = resolve_asset(*table, path ? path : "/");
    if (!asset) return finish(request, 404, "Not Found", "text/plain", "Not found", "");
    auto body = decompress(*asset);
    if (!body) return finish(request, 500, "Internal Server Error", "text/plain", "Damaged asset", "");
    // A prefix match, so a type such as text/html; charset=utf-8 also gets the policy.
    bool html = asset->mime.rfind("text/html", 0) == 0;
    finish(request, 200, "OK", std::string(asset->mime), std::move(*body),
           html ? app->context().policy_header() : std::string());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, App& app) {
    std::string scheme(kAppScheme);
    // Only the address of app is kept, with no destroy callback, so app must outlive the context's
    // use of the scheme.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, &app, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace qs::platform
