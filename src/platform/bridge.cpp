/*
 * Turns a page's text messages into calls on the app, and builds the two scripts that carry them.
 * The API script numbers each call and dispatches it as a document event; the relay script passes
 * the text to the native handler and sends the envelope back under the same number.
 * handle_page_message checks the page's origin, then the nesting, then routes by kind; services
 * and emits also need a grant for the window's label. Native events travel the other way, through
 * __qsDeliverEvent to the page's listeners.
 */
#include "platform/bridge.h"

#include "platform/app.h"
#include "platform/services/services.h"

namespace qs::platform {

std::string app_origin() { return std::string(kAppScheme) + "://" + std::string(kAppHost); }

std::string page_url(std::string_view route) {
    std::string path(route);
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    return app_origin() + path;
}

static bool has_origin(std::string_view uri, std::string_view origin) {
    if (uri.substr(0, origin.size()) != origin) return false;
    return uri.size() == origin.size() || uri[origin.size()] == '/';
}

bool is_own_page(const App& app, std::string_view uri) {
    if (has_origin(uri, app_origin())) return true;
    const auto& dev = app.context().dev_url;
    if (dev) {
        // Trailing slashes are dropped because has_origin looks for the slash after the origin;
        // one left on would make it demand a second.
        std::string origin = *dev;
        while (!origin.empty() && origin.back() == '/') origin.pop_back();
        return has_origin(uri, origin);
    }
    return false;
}

// The value is spliced in as it is, so it must already be JSON text: "null" gives
// {"ok":true,"value":null}.
std::string ok_envelope(const std::string& value_json) { return "{\"ok\":true,\"value\":" + value_json + "}"; }

std::string error_envelope(const std::string& message) {
    return json{{"ok", false}, {"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// Event names are plain words such as "xwin:panel-intent".
bool is_event_name(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (unsigned char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
                  c == '-' || c == '_' || c == '/' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The pointer leads into `object` and is good only while that value lives unchanged.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string text_member(const json& object, const char* key) {
    const json* v = member(object, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

void handle_emit(App& app, const std::string& label, const json& message, const Reply& reply) {
    std::string event = text_member(message, "event");
    const json* target = member(message, "target");
    // The API script sends a null target when the page names none, so anything but a string means
    // every window. The two cases need separate grants.
    bool to_one = target && target->is_string();
    const char* operation = to_one ? "event.emit_to" : "event.emit";
    if (!app.context().access.find(operation, label)) return reply.reject(acl_refusal(operation, label));
    if (!is_event_name(event)) return reply.reject("invalid event name");
    const json* payload = member(message, "payload");
    json value = payload ? *payload : json();
    if (to_one)
        app.emit_to(target->get<std::string>(), event, value);
    else
        app.emit_all(event, value);
    // Success means the event was handed on, not that it arrived: a target label without a window
    // is answered the same way.
    reply.resolve("null");
}

}  // namespace

void handle_page_message(App& app, const std::string& label, std::string_view page_uri, std::string_view text,
                         std::function<void(std::string envelope)> answer) {
    // A successful body is JSON text already, while a failed one is a plain message that still
    // needs quoting.
    Reply reply([answer = std::move(answer)](bool ok, std::string body) {
        answer(ok ? ok_envelope(body) : error_envelope(body));
    });
    if (!is_own_page(app, page_uri)) return reply.reject("refused: the page is not one of the application's own");

    // The parser itself keeps no stack per level, but copying, writing out or
    // decoding a value recurses once per level: a value nested deeper than the
    // bound is dropped while it is read, and the message refused.
    bool too_deep = false;
    auto bound_depth = [&too_deep](int depth, json::parse_event_t event, json&) {
        bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        // The parser counts the message object itself as depth 0, so with a bound of 512 the
        // depths 0 to 511 may open and the 513th level trips the flag.
        if (opens && depth >= kMaxMessageDepth) too_deep = true;
        return !too_deep;
    };
    json message = json::parse(text, bound_depth, /*allow_exceptions=*/false);
    // Tested before the discarded check, because dropping values can discard the whole message and
    // the page would then be told the wrong reason.
    if (too_deep)
        return reply.reject("invalid message: nested deeper than " + std::to_string(kMaxMessageDepth) + " levels");
    if (message.is_discarded() || !message.is_object()) return reply.reject("invalid message: not a JSON object");

    std::string kind = text_member(message, "kind");
    if (kind == "invoke") {
        Invocation call;
        call.command = text_member(message, "cmd");
        if (const json* args = member(message, "args")) call.payload.value = *args;
        call.window_label = label;
        // Copied rather than moved, since the local reply is still needed to reject an unknown
        // command.
        call.reply = reply;
        if (!app.handle_invocation(call)) reply.reject("Command " + call.command + " not found");
        return;
    }
    if (kind == "service") {
        // Joined into the dotted form the access table is searched by, as with "event.emit" above.
        std::string operation = text_member(message, "service") + "." + text_member(message, "op");
        const Grant* grant = app.context().access.find(operation, label);
        if (!grant) return reply.reject(acl_refusal(operation, label));
        const json* args = member(message, "args");
        // Missing arguments, or ones that are not an object, reach the service as an empty object.
        services::call(app, *grant, label, args && args->is_object() ? *args : json::object(), reply);
        return;
    }
    if (kind == "emit") return handle_emit(app, label, message, reply);
    reply.reject("invalid message: unknown kind");
}

// Each call's promise waits in a map under its number until the matching reply settles it; a reply
// with an unknown number is ignored. The envelope is a JSON string inside JSON, so it is parsed in
// a second step. An event goes to a copy of the listener set, so a handler can unsubscribe itself
// meanwhile, and one that throws does not stop the rest.
std::string page_api_script(const std::string& label) {
    // The label is spliced in as a JSON string literal: labels are checked
    // words, and dump() escapes anything else.
    return "(() => {\n"
           "  const label = " + json(label).dump() + ";\n" + R"JS(
  if (window.top !== window) return;
  let next = 1;
  const pending = new Map();
  const listeners = new Map();
  document.addEventListener('quillstead:reply', (e) => {
    let msg;
    try { msg = JSON.parse(e.detail); } catch { return; }
    const p = pending.get(msg.id);
    if (!p) return;
    pending.delete(msg.id);
    let env;
    try { env = JSON.parse(msg.envelope); } catch { env = { ok: false, error: 'invalid answer from the native core' }; }
    if (env.ok) p.resolve(env.value); else p.reject(env.error);
  });
  document.addEventListener('quillstead:event', (e) => {
    let msg, payload;
    try { msg = JSON.parse(e.detail); payload = JSON.parse(msg.payload); } catch { return; }
    const set = listeners.get(msg.name);
    if (!set) return;
    for (const handler of [...set]) {
      try { handler(payload); } catch (err) { console.error(err); }
    }
  });
  const send = (message) => new Promise((resolve, reject) => {
    const id = next++;
    pending.set(id, { resolve, reject });
    document.dispatchEvent(new CustomEvent('quillstead:call', { detail: JSON.stringify({ id, text: JSON.stringify(message) }) }));
  });
  const api = Object.freeze({
    label,
    invoke: (cmd, args) => send({ kind: 'invoke', cmd: String(cmd), args: args === undefined ? {} : args }),
    service: (service, op, args) => send({ kind: 'service', service: String(service), op: String(op), args: args === undefined ? {} : args }),
    emit: (event, payload, target) => send({ kind: 'emit', event: String(event), payload: payload === undefined ? null : payload, target: target === undefined ? null : target }).then(() => undefined),
    listen: (event, handler) => {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(handler);
      return () => { set.delete(handler); };
    },
  });
  Object.defineProperty(window, '__QUILLSTEAD__', { value: api, writable: false, configurable: false, enumerable: false });
})();
)JS";
}

// The two script worlds share the document but not their globals, so calls and answers cross as
// document events with JSON text in `detail`. A rejected postMessage is turned into an error
// envelope, which gives the page one shape of answer to unpack.
std::string relay_script() {
    return std::string(R"JS((() => {
  if (window.top !== window) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.)JS") +
           kMessageHandler + R"JS(;
  if (!handler) return;
  const answer = (id, envelope) => document.dispatchEvent(new CustomEvent('quillstead:reply', { detail: JSON.stringify({ id, envelope }) }));
  document.addEventListener('quillstead:call', (e) => {
    let msg;
    try { msg = JSON.parse(e.detail); } catch { return; }
    handler.postMessage(String(msg.text)).then(
      (envelope) => answer(msg.id, String(envelope)),
      (err) => answer(msg.id, JSON.stringify({ ok: false, error: String(err && err.message ? err.message : err) })));
  });
  // Called by the native core with the event name and the payload's JSON text.
  window.__qsDeliverEvent = (name, payload) =>
    document.dispatchEvent(new CustomEvent('quillstead:event', { detail: JSON.stringify({ name, payload }) }));
})();
)JS";
}

}  // namespace qs::platform
