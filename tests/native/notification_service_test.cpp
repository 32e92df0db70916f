// The notification service hands a reminder to the desktop's notification
// server on the session bus. A stand-in server owns the freedesktop name on a
// connection of its own and records what it is asked to show.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "headless_app.h"

namespace {

using nlohmann::json;
using qs::testing::error;
using qs::testing::HeadlessApp;
using qs::testing::ok;

// GDBus checks incoming calls against this description, so the argument types and their order must
// match what a client sends. The order also fixes the indexes on_call reads: summary is argument 3
// and body argument 4, counted from zero.
constexpr const char* kIntrospection = R"XML(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg direction="in" type="s" name="app_name"/>
      <arg direction="in" type="u" name="replaces_id"/>
      <arg direction="in" type="s" name="app_icon"/>
      <arg direction="in" type="s" name="summary"/>
      <arg direction="in" type="s" name="body"/>
      <arg direction="in" type="as" name="actions"/>
      <arg direction="in" type="a{sv}" name="hints"/>
      <arg direction="in" type="i" name="expire_timeout"/>
      <arg direction="out" type="u" name="id"/>
    </method>
    <method name="GetCapabilities"><arg direction="out" type="as" name="caps"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/><arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
  </interface>
</node>)XML";

struct Shown {
    std::string summary;
    std::string body;
};

// Owns org.freedesktop.Notifications for the length of a test.
class StandInServer {
public:
    // Each failure returns early and leaves owned_ false, so a test learns of it through ready()
    // and not through an exception. The destructor copes with whatever was set up by then.
    StandInServer() {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!address) {
            g_clear_error(&error);
            return;
        }
        // The message-bus flag makes GDBus introduce itself to the bus and receive a unique name,
        // without which the connection could not own a well-known one.
        connection_ = g_dbus_connection_new_for_address_sync(
            address, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(address);
        if (!connection_) {
            g_clear_error(&error);
            return;
        }
        info_ = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {&StandInServer::on_call, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a client that calls as soon as
        // the name appears finds something to answer it.
        registration_ = g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications",
                                                          info_->interfaces[0], &vtable, this, nullptr, nullptr);
        // Replacing works only if a present owner allows it. Otherwise this request waits in the
        // bus's queue, on_acquired does not run, and ready() stays false once the wait below runs
        // out.
        owner_ = g_bus_own_name_on_connection(connection_, "org.freedesktop.Notifications",
                                              G_BUS_NAME_OWNER_FLAGS_REPLACE, &StandInServer::on_acquired, nullptr,
                                              this, nullptr);
        // Ownership is reported by a callback from the main context, so the constructor has to run
        // that context before it can know the result.
        wait_for([this] { return owned_; });
    }
    // Undoes the setup with the connection last, since giving up the name and the object still
    // needs it. Zero ids and null pointers mark steps that were not reached.
    ~StandInServer() {
        if (owner_) g_bus_unown_name(owner_);
        if (registration_) g_dbus_connection_unregister_object(connection_, registration_);
        if (info_) g_dbus_node_info_unref(info_);
        if (connection_) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
    }
    // GLib holds this object's address as callback data, and the destructor releases handles the
    // object owns. A copy would receive no callbacks and would release the same handles again.
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    bool ready() const { return owned_; }
    const std::vector<Shown>& shown() const { return shown_; }

    // Polls `done` for up to ten seconds, running the default main context without blocking
    // between checks. That iteration is what lets on_acquired and on_call run; a plain sleep would
    // wait in vain. The condition is tested first, so one that already holds returns true at once.
    template <typename Done>
    static bool wait_for(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(2000);
        }
        return true;
    }

private:
    static void on_acquired(GDBusConnection*, const gchar*, gpointer self) { static_cast<StandInServer*>(self)->owned_ = true; }

    // Each branch answers the invocation exactly once, as the caller may be waiting for a reply
    // and returning a value gives up the invocation. The last branch serves GetServerInformation,
    // the one other method declared above.
    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* server = static_cast<StandInServer*>(self);
        std::string name = method;
        if (name == "Notify") {
            const gchar* summary = nullptr;
            const gchar* body = nullptr;
            // "&s" borrows the text from `parameters` without copying, so there is nothing to
            // free. The strings must be copied before the call ends, which building a Shown does.
            g_variant_get_child(parameters, 3, "&s", &summary);
            g_variant_get_child(parameters, 4, "&s", &body);
            server->shown_.push_back({summary, body});
            // The reply must be a tuple that matches the declared out arguments, even for a single
            // value: "(u)" for the id here, "(ssss)" for the server information.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
        } else if (name == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "qs", "1", "1.2"));
        }
    }

    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* info_ = nullptr;
    guint registration_ = 0;
    guint owner_ = 0;
    bool owned_ = false;
    std::vector<Shown> shown_;
};

// An empty address counts the same as an unset one.
bool has_session_bus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address && *address;
}

TEST(NotificationService, RefusesANotificationWithoutATitle) {
    HeadlessApp app;
    // The title is missing, blank, or a number. The last case also has a valid body, which does
    // not make up for the bad title.
    for (const json& args : {json::object(), json{{"title", "  "}}, json{{"title", 3}, {"body", "x"}}})
        EXPECT_EQ(app.service("main", "notification", "notify", args), error("notification.notify needs a `title`"))
            << args.dump();
}

TEST(NotificationService, IsTheMainWindowsOnly) {
    HeadlessApp app;
    app.add_window("detached-codex");
    // The request itself is well formed, so the refusal comes from the window's label and not from
    // the arguments.
    auto answer = app.service("detached-codex", "notification", "notify", {{"title", "Time to write"}});
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find("not allowed by ACL"), std::string::npos) << answer.dump();
}

TEST(NotificationService, ShowsTheTitleAndBodyThroughTheNotificationServer) {
    if (!has_session_bus()) GTEST_SKIP() << "needs a session bus (tests/native/with-keyring.sh)";
    // The server is declared before the app so that the name is owned before the app exists, and
    // so that the app is destroyed first.
    StandInServer server;
    ASSERT_TRUE(server.ready());
    HeadlessApp app;
    EXPECT_EQ(app.service("main", "notification", "permission_state"), ok("granted"));
    EXPECT_EQ(app.service("main", "notification", "request_permission"), ok("granted"));
    EXPECT_EQ(app.service("main", "notification", "is_permission_granted"), ok(true));
    EXPECT_EQ(app.service("main", "notification", "notify",
                          {{"title", "Time to write"}, {"body", "Your daily writing goal is waiting."}}),
              ok(nullptr));
    ASSERT_TRUE(StandInServer::wait_for([&] { return !server.shown().empty(); }));
    EXPECT_EQ(server.shown()[0].summary, "Time to write");
    EXPECT_EQ(server.shown()[0].body, "Your daily writing goal is waiting.");
}

}  // namespace
