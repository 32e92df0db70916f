#include "storage_object.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace qs::localstore {

namespace {

StorageHooks hooks{};

// Fires the `storage` event; a window property so the program can reach it
// in whichever document the window shows now. A page calling it itself only
// gets an untrusted event, as with dispatchEvent.
constexpr const char* kDispatcherName = "__qsLocalStorageChanged";

// Runs once per document, before any page script. Takes the built-ins it
// needs now, so a page that replaces them later cannot break the event.
constexpr const char* kInstallerSource = R"JS((function (storage) {
  'use strict';
  const define = Object.defineProperty;
  const StorageEventType = StorageEvent;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const target = window;
  define(target, 'localStorage', { configurable: true, enumerable: true, get: () => storage });
  define(target, '__qsLocalStorageChanged', {
    value(key, oldValue, newValue, url) {
      const event = new StorageEventType('storage', { key, oldValue, newValue, url });
      // The event's own storageArea must be an engine Storage; ours is not.
      define(event, 'storageArea', { value: storage, enumerable: true });
      dispatch.call(target, event);
    },
  });
}))JS";

struct PageLink {
    std::uint64_t page_id;
};

class JsString {
public:
    explicit JsString(JSStringRef adopted) : ref_(adopted) {}
    explicit JsString(const char* utf8) : ref_(JSStringCreateWithUTF8CString(utf8)) {}
    explicit JsString(const Text& text)
        : ref_(JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.data()), text.size())) {}
    ~JsString() {
        if (ref_) JSStringRelease(ref_);
    }
    JsString(const JsString&) = delete;
    JsString& operator=(const JsString&) = delete;

    JSStringRef get() const { return ref_; }

private:
    JSStringRef ref_;
};

Text text_of(JSStringRef string) {
    return Text(reinterpret_cast<const char16_t*>(JSStringGetCharactersPtr(string)), JSStringGetLength(string));
}

std::string utf8_of(JSStringRef string) {
    std::string out(JSStringGetMaximumUTF8CStringSize(string), '\0');
    out.resize(JSStringGetUTF8CString(string, out.data(), out.size()) - 1);
    return out;
}

JSValueRef make_string(JSContextRef context, const Text& text) {
    JsString string(text);
    return JSValueMakeString(context, string.get());
}

JSValueRef make_optional_string(JSContextRef context, const std::optional<Text>& text) {
    return text ? make_string(context, *text) : JSValueMakeNull(context);
}

JSValueRef global_member(JSContextRef context, JSObjectRef object, const char* name) {
    JsString key(name);
    return JSObjectGetProperty(context, object, key.get(), nullptr);
}

JSObjectRef as_object(JSContextRef context, JSValueRef value) {
    return value && JSValueIsObject(context, value) ? JSValueToObject(context, value, nullptr) : nullptr;
}

std::string text_member(JSContextRef context, JSObjectRef object, const char* name) {
    JSValueRef value = global_member(context, object, name);
    if (!value || !JSValueIsString(context, value)) return {};
    JsString string(JSValueToStringCopy(context, value, nullptr));
    return string.get() ? utf8_of(string.get()) : std::string();
}

// `new <name>(...args)` with the window's constructor of that name.
JSValueRef construct(JSContextRef context, const char* name, std::initializer_list<std::string> args) {
    JSObjectRef constructor = as_object(context, global_member(context, JSContextGetGlobalObject(context), name));
    std::vector<JSValueRef> values;
    for (const auto& arg : args) {
        JsString string(arg.c_str());
        values.push_back(JSValueMakeString(context, string.get()));
    }
    if (!constructor || !JSObjectIsConstructor(context, constructor)) return values.front();
    JSValueRef thrown = nullptr;
    JSObjectRef made = JSObjectCallAsConstructor(context, constructor, values.size(), values.data(), &thrown);
    return made ? made : thrown;
}

JSValueRef type_error(JSContextRef context, const std::string& message) {
    return construct(context, "TypeError", {message});
}

JSValueRef store_error(JSContextRef context, const StoreError& error) {
    // The only quota is the disk: pages handle its exhaustion as the
    // standard's QuotaExceededError.
    if (error.disk_full)
        return construct(context, "DOMException",
                         {"The disk is full; the value was not stored (" + error.message + ")", "QuotaExceededError"});
    return construct(context, "Error", {"local storage failed: " + error.message});
}

JSClassRef storage_class();

bool is_storage(JSContextRef context, JSValueRef value, JSValueRef* exception) {
    if (JSValueIsObjectOfClass(context, value, storage_class())) return true;
    *exception = type_error(context, "Can only call Storage methods on instances of Storage");
    return false;
}

LocalStore* open_store(JSContextRef context, JSValueRef* exception) {
    std::string why;
    LocalStore* store = hooks.store ? hooks.store(&why) : nullptr;
    if (!store && exception) *exception = construct(context, "Error", {"local storage is unavailable: " + why});
    return store;
}

bool take_text(JSContextRef context, size_t count, const JSValueRef args[], size_t index, Text& out,
               JSValueRef* exception) {
    if (index >= count) {
        *exception = type_error(context, "Not enough arguments");
        return false;
    }
    JsString string(JSValueToStringCopy(context, args[index], exception));
    if (!string.get()) return false;
    out = text_of(string.get());
    return true;
}

void announce(JSContextRef context, JSObjectRef storage, StorageChange change) {
    auto* link = static_cast<PageLink*>(JSObjectGetPrivate(storage));
    if (!link || !hooks.announce) return;
    JSObjectRef location = as_object(context, global_member(context, JSContextGetGlobalObject(context), "location"));
    if (location) change.url = text_member(context, location, "href");
    hooks.announce(link->page_id, change);
}

// --- the write paths, shared by the methods and property assignment

bool store_item(JSContextRef context, JSObjectRef storage, const Text& key, const Text& value, JSValueRef* exception) {
    LocalStore* store = open_store(context, exception);
    if (!store) return false;
    auto done = store->set(key, value);
    if (!done) {
        *exception = store_error(context, done.error());
        return false;
    }
    if (done.value().changed) announce(context, storage, {key, std::move(done.value().old_value), value, {}});
    return true;
}

bool remove_item(JSContextRef context, JSObjectRef storage, const Text& key, JSValueRef* exception) {
    LocalStore* store = open_store(context, exception);
    if (!store) return false;
    auto done = store->remove(key);
    if (!done) {
        *exception = store_error(context, done.error());
        return false;
    }
    if (done.value().changed) announce(context, storage, {key, std::move(done.value().old_value), std::nullopt, {}});
    return true;
}

// --- methods

JSValueRef get_item(JSContextRef context, JSObjectRef, JSObjectRef self, size_t count, const JSValueRef args[],
                    JSValueRef* exception) {
    Text key;
    if (!is_storage(context, self, exception) || !take_text(context, count, args, 0, key, exception)) return nullptr;
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto value = store->get(key);
    if (!value) {
        *exception = store_error(context, value.error());
        return nullptr;
    }
    return make_optional_string(context, value.value());
}

JSValueRef set_item(JSContextRef context, JSObjectRef, JSObjectRef self, size_t count, const JSValueRef args[],
                    JSValueRef* exception) {
    Text key, value;
    if (!is_storage(context, self, exception)) return nullptr;
    if (count < 2) {
        *exception = type_error(context, "Not enough arguments");
        return nullptr;
    }
    if (!take_text(context, count, args, 0, key, exception) || !take_text(context, count, args, 1, value, exception))
        return nullptr;
    store_item(context, self, key, value, exception);
    return JSValueMakeUndefined(context);
}

JSValueRef remove_item_method(JSContextRef context, JSObjectRef, JSObjectRef self, size_t count,
                              const JSValueRef args[], JSValueRef* exception) {
    Text key;
    if (!is_storage(context, self, exception) || !take_text(context, count, args, 0, key, exception)) return nullptr;
    remove_item(context, self, key, exception);
    return JSValueMakeUndefined(context);
}

JSValueRef clear_items(JSContextRef context, JSObjectRef, JSObjectRef self, size_t, const JSValueRef[],
                       JSValueRef* exception) {
    if (!is_storage(context, self, exception)) return nullptr;
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto done = store->clear();
    if (!done) {
        *exception = store_error(context, done.error());
        return nullptr;
    }
    if (done.value().changed) announce(context, self, {});
    return JSValueMakeUndefined(context);
}

// An `unsigned long` argument as Web IDL converts it: modulo 2^32.
std::uint64_t unsigned_long(double number) {
    if (!std::isfinite(number)) return 0;
    double wrapped = std::fmod(std::trunc(number), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::uint64_t>(wrapped);
}

JSValueRef key_at(JSContextRef context, JSObjectRef, JSObjectRef self, size_t count, const JSValueRef args[],
                  JSValueRef* exception) {
    if (!is_storage(context, self, exception)) return nullptr;
    if (count < 1) {
        *exception = type_error(context, "Not enough arguments");
        return nullptr;
    }
    JSValueRef thrown = nullptr;
    double number = JSValueToNumber(context, args[0], &thrown);
    if (thrown) {
        *exception = thrown;
        return nullptr;
    }
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto key = store->key(unsigned_long(number));
    if (!key) {
        *exception = store_error(context, key.error());
        return nullptr;
    }
    return make_optional_string(context, key.value());
}

JSValueRef get_length(JSContextRef context, JSObjectRef, JSStringRef, JSValueRef* exception) {
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto length = store->length();
    if (!length) {
        *exception = store_error(context, length.error());
        return nullptr;
    }
    return JSValueMakeNumber(context, static_cast<double>(length.value()));
}

// --- keys as properties, as the standard's named properties behave

bool is_member_name(JSStringRef name) {
    for (const char* member : {"getItem", "setItem", "removeItem", "clear", "key", "length"})
        if (JSStringIsEqualToUTF8CString(name, member)) return true;
    return false;
}

// A key named like something on the prototype chain ("toString") does not
// hide it.
bool hidden_by_prototype(JSContextRef context, JSObjectRef object, JSStringRef name) {
    JSObjectRef prototype = as_object(context, JSObjectGetPrototype(context, object));
    return prototype && JSObjectHasProperty(context, prototype, name);
}

bool has_named(JSContextRef context, JSObjectRef object, JSStringRef name) {
    if (is_member_name(name)) return false;
    LocalStore* store = open_store(context, nullptr);
    if (!store) return false;
    auto present = store->contains(text_of(name));
    return present && present.value() && !hidden_by_prototype(context, object, name);
}

JSValueRef get_named(JSContextRef context, JSObjectRef object, JSStringRef name, JSValueRef* exception) {
    if (is_member_name(name) || hidden_by_prototype(context, object, name)) return nullptr;
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto value = store->get(text_of(name));
    if (!value) {
        *exception = store_error(context, value.error());
        return nullptr;
    }
    return value.value() ? make_string(context, *value.value()) : nullptr;
}

bool set_named(JSContextRef context, JSObjectRef object, JSStringRef name, JSValueRef value, JSValueRef* exception) {
    JsString text(JSValueToStringCopy(context, value, exception));
    if (!text.get()) return true;
    store_item(context, object, text_of(name), text_of(text.get()), exception);
    return true;
}

bool delete_named(JSContextRef context, JSObjectRef object, JSStringRef name, JSValueRef* exception) {
    if (!has_named(context, object, name)) return false;
    remove_item(context, object, text_of(name), exception);
    return true;
}

void list_named(JSContextRef context, JSObjectRef object, JSPropertyNameAccumulatorRef names) {
    LocalStore* store = open_store(context, nullptr);
    if (!store) return;
    auto keys = store->keys();
    if (!keys) return;
    for (const auto& key : keys.value()) {
        JsString name(key);
        if (!hidden_by_prototype(context, object, name.get())) JSPropertyNameAccumulatorAddName(names, name.get());
    }
}

void finalize(JSObjectRef object) { delete static_cast<PageLink*>(JSObjectGetPrivate(object)); }

JSClassRef storage_class() {
    static JSClassRef made = [] {
        constexpr auto hidden = kJSPropertyAttributeDontEnum;
        static const JSStaticFunction functions[] = {
            {"getItem", get_item, hidden},
            {"setItem", set_item, hidden},
            {"removeItem", remove_item_method, hidden},
            {"clear", clear_items, hidden},
            {"key", key_at, hidden},
            {nullptr, nullptr, 0},
        };
        static const JSStaticValue values[] = {
            {"length", get_length, nullptr, kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontEnum},
            {nullptr, nullptr, nullptr, 0},
        };
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = "Storage";
        // The methods on the object itself: its prototype is the engine's
        // Storage.prototype, whose methods would refuse our object.
        definition.attributes = kJSClassAttributeNoAutomaticPrototype;
        definition.staticFunctions = functions;
        definition.staticValues = values;
        definition.hasProperty = has_named;
        definition.getProperty = get_named;
        definition.setProperty = set_named;
        definition.deleteProperty = delete_named;
        definition.getPropertyNames = list_named;
        definition.finalize = finalize;
        return JSClassCreate(&definition);
    }();
    return made;
}

}  // namespace

void set_storage_hooks(StorageHooks given) { hooks = given; }

bool has_origin(JSContextRef context, const std::vector<std::string>& origins) {
    JSObjectRef location = as_object(context, global_member(context, JSContextGetGlobalObject(context), "location"));
    if (!location) return false;
    std::string origin = text_member(context, location, "origin");
    for (const auto& own : origins)
        if (origin == own) return true;
    return false;
}

bool install_local_storage(JSGlobalContextRef context, std::uint64_t page_id) {
    JSObjectRef storage = JSObjectMake(context, storage_class(), new PageLink{page_id});
    // `localStorage instanceof Storage` holds, as pages may test it.
    JSObjectRef engine_storage = as_object(context, global_member(context, JSContextGetGlobalObject(context), "Storage"));
    if (engine_storage) {
        JSValueRef prototype = global_member(context, engine_storage, "prototype");
        if (as_object(context, prototype)) JSObjectSetPrototype(context, storage, prototype);
    }
    JsString source(kInstallerSource);
    JSValueRef thrown = nullptr;
    JSObjectRef installer = as_object(context, JSEvaluateScript(context, source.get(), nullptr, nullptr, 1, &thrown));
    if (!installer) return false;
    JSValueRef args[] = {storage};
    return JSObjectCallAsFunction(context, installer, nullptr, 1, args, &thrown) && !thrown;
}

void dispatch_storage_event(JSGlobalContextRef context, const StorageChange& change) {
    JSObjectRef dispatcher = as_object(context, global_member(context, JSContextGetGlobalObject(context), kDispatcherName));
    if (!dispatcher || !JSObjectIsFunction(context, dispatcher)) return;
    JsString url(change.url.c_str());
    JSValueRef args[] = {make_optional_string(context, change.key), make_optional_string(context, change.old_value),
                         make_optional_string(context, change.new_value), JSValueMakeString(context, url.get())};
    JSObjectCallAsFunction(context, dispatcher, nullptr, 4, args, nullptr);
}

}  // namespace qs::localstore
