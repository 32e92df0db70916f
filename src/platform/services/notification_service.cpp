#include "platform/services/notification_service.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gio/gio.h>

#include "platform/app.h"

namespace qs::platform::services::notification {

namespace {

// The longest texts a notification shows in full; longer ones are cut, not refused.
constexpr std::size_t kMaxTitle = 200;
constexpr std::size_t kMaxBody = 2000;

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
using ApplicationPtr = std::unique_ptr<GApplication, GObjectUnref>;
using NotificationPtr = std::unique_ptr<GNotification, GObjectUnref>;

struct ErrorFree {
    void operator()(GError* error) const { g_clear_error(&error); }
};

// Only a bus that is already there: GIO would otherwise autolaunch a bus of
// its own, which outlives the program.
bool session_bus_configured() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// GNotification needs a registered GApplication. The program runs its own
// main loop, so this one is never run: it is registered non-unique, which
// connects it to the bus without claiming the identifier's name there.
GApplication* notifier(const std::string& identifier) {
    static ApplicationPtr application;
    if (application) return application.get();
    if (!session_bus_configured() || !g_application_id_is_valid(identifier.c_str())) return nullptr;
    ApplicationPtr candidate(g_application_new(identifier.c_str(), G_APPLICATION_NON_UNIQUE));
    GError* raw = nullptr;
    bool registered = g_application_register(candidate.get(), nullptr, &raw);
    std::unique_ptr<GError, ErrorFree> error(raw);
    if (!registered || !g_application_get_dbus_connection(candidate.get())) return nullptr;
    application = std::move(candidate);
    return application.get();
}

bool available(const App& app) { return notifier(app.context().identity.identifier) != nullptr; }

const char* state_of(const App& app) { return available(app) ? "granted" : "denied"; }

std::string text_arg(const json& args, const char* key, std::size_t limit) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return {};
    auto value = it->get<std::string>();
    if (value.size() > limit) value.resize(limit);
    // A cut inside a multi-byte character would make the text invalid UTF-8.
    const char* end = nullptr;
    if (!g_utf8_validate(value.data(), static_cast<gssize>(value.size()), &end)) value.resize(end - value.data());
    return value;
}

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void notify(App& app, const Grant&, const std::string&, const json& args, const Reply& reply) {
    auto title = text_arg(args, "title", kMaxTitle);
    if (blank(title)) return reply.reject("notification.notify needs a `title`");
    auto body = text_arg(args, "body", kMaxBody);
    GApplication* application = notifier(app.context().identity.identifier);
    if (!application) return reply.reject("notifications are not available: no session bus");
    NotificationPtr notification(g_notification_new(title.c_str()));
    if (!body.empty()) g_notification_set_body(notification.get(), body.c_str());
    g_application_send_notification(application, nullptr, notification.get());
    reply.resolve("null");
}

void permission_state(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    reply.resolve(json(state_of(app)).dump());
}

void request_permission(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    reply.resolve(json(state_of(app)).dump());
}

void is_permission_granted(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    reply.resolve(json(available(app)).dump());
}

}  // namespace qs::platform::services::notification
