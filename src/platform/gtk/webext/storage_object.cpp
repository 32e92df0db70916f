/*
 * Backs the page's storage script with calls into the process's LocalStore and carries change
 * notices both ways. Installation evaluates the embedded script and hands its result an object
 * whose functions convert the arguments, fetch the store through the shared hooks, run one store
 * operation and turn its Outcome into a JavaScript value or exception. A write that changed
 * something is also announced under the page id held in that object, while a change from elsewhere
 * enters through the window's dispatcher function. The hooks must be set before a page uses its
 * storage, since without a store hook these functions throw.
 */
#include "storage_object.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "change_counter.h"

namespace qs::localstore {

// The page's side: a script of the front end's
// (web/platform/desktopStorage/installLocalStorage.js), evaluated once per
// document before any page script; its value is the function that installs
// the page's `localStorage` over the native object below. Embedded by the build.
extern const char kStorageProgram[];

namespace {

// The members start null: open_store then reports the store as unavailable, and announce does
// nothing.
StorageHooks hooks{};

// Fires the `storage` event; a window property so the program can reach it
// in whichever document the window shows now. A page calling it itself only
// gets an untrusted event, as with dispatchEvent.
constexpr const char* kDispatcherName = "__qsLocalStorageChanged";

// Private data of the native object, telling announce which page made a change.
struct PageLink {
    std::uint64_t page_id;
};

// Owns one reference to an engine string and releases it on destruction. The reference is null
// after a failed conversion, so callers check get() before they call text().
class JsString {
public:
    explicit JsString(JSStringRef adopted) : ref_(adopted) {}
    // Reads up to the first NUL; text that may hold one needs the constructor below, which passes
    // a length.
    explicit JsString(const char* utf8) : ref_(JSStringCreateWithUTF8CString(utf8)) {}
    explicit JsString(TextView text)
        : ref_(JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.data()), text.size())) {}
    ~JsString() {
        if (ref_) JSStringRelease(ref_);
    }
    JsString(const JsString&) = delete;
    JsString& operator=(const JsString&) = delete;

    JSStringRef get() const { return ref_; }
    // Valid while this lives.
    TextView text() const {
        return TextView(reinterpret_cast<const char16_t*>(JSStringGetCharactersPtr(ref_)), JSStringGetLength(ref_));
    }

private:
    JSStringRef ref_;
};

std::string utf8_of(JSStringRef string) {
    std::string out(JSStringGetMaximumUTF8CStringSize(string), '\0');
    // The count returned includes the terminating NUL, which the string must not keep: for "abc"
    // the call writes 4 bytes and the result is cut to 3.
    out.resize(JSStringGetUTF8CString(string, out.data(), out.size()) - 1);
    return out;
}

JSValueRef make_string(JSContextRef context, TextView text) {
    JsString string(text);
    return JSValueMakeString(context, string.get());
}

// Stored ASCII becomes a one-byte string in the engine (half the memory, a
// faster JSON.parse) without a widened copy on our side. Text holding a NUL
// cannot go through the C-string call and is widened instead.
JSValueRef make_ascii_string(JSContextRef context, std::string_view ascii) {
    // Looking one byte past the view relies on the terminator ValueView promises there. The
    // C-string call stops at the first NUL, so one inside the text would cut the value short: a,
    // NUL, b would arrive as just a.
    if (ascii.find('\0') == std::string_view::npos && ascii.data()[ascii.size()] == '\0') {
        JsString string(ascii.data());
        return JSValueMakeString(context, string.get());
    }
    Text wide(ascii.begin(), ascii.end());
    return make_string(context, wide);
}

// Takes both the owning optionals the store returns and the optional views in StorageChange.
// Nothing becomes null, while an empty string stays an empty string.
template <class Optional>
JSValueRef make_optional_string(JSContextRef context, const Optional& text) {
    return text ? make_string(context, *text) : JSValueMakeNull(context);
}

JSValueRef global_member(JSContextRef context, JSObjectRef object, const char* name) {
    JsString key(name);
    return JSObjectGetProperty(context, object, key.get(), nullptr);
}

// Answers null for a missing value and for primitives, which are not boxed, so one null check
// covers both at the caller.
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
    // A page can replace or delete a global constructor. The first argument, the message, then
    // becomes the exception itself, so args must not be empty.
    if (!constructor || !JSObjectIsConstructor(context, constructor)) return values.front();
    JSValueRef thrown = nullptr;
    JSObjectRef made = JSObjectCallAsConstructor(context, constructor, values.size(), values.data(), &thrown);
    // If the constructor throws, what it threw is reported in place of the object.
    return made ? made : thrown;
}

JSValueRef store_error(JSContextRef context, const StoreError& error) {
    // The only quota is the disk: pages handle its exhaustion as the
    // standard's QuotaExceededError.
    if (error.disk_full)
        return construct(context, "DOMException",
                         {"The disk is full; the value was not stored (" + error.message + ")", "QuotaExceededError"});
    return construct(context, "Error", {"local storage failed: " + error.message});
}

// Asks the hook on each call rather than once at installation. When it answers null the exception
// is already filled in, so the native functions just return null.
LocalStore* open_store(JSContextRef context, JSValueRef* exception) {
    std::string why;
    LocalStore* store = hooks.store ? hooks.store(&why) : nullptr;
    if (!store && exception) *exception = construct(context, "Error", {"local storage is unavailable: " + why});
    return store;
}

// The installer has made every argument a string already; this is only the
// conversion the C API needs.
JSStringRef take_string(JSContextRef context, size_t count, const JSValueRef args[], size_t index,
                        JSValueRef* exception) {
    if (index >= count) {
        *exception = construct(context, "TypeError", {"Not enough arguments"});
        return nullptr;
    }
    // The caller owns the returned string and wraps it in a JsString. A failed conversion gives
    // null with the exception set, the same signal as a missing argument.
    return JSValueToStringCopy(context, args[index], exception);
}

// Adds the document's address, which is why callers leave url empty. The views in the change point
// into the caller's strings and store result, which stay alive until the hook returns.
void announce(JSContextRef context, JSObjectRef native, StorageChange change) {
    auto* link = static_cast<PageLink*>(JSObjectGetPrivate(native));
    if (!link || !hooks.announce) return;
    JSObjectRef location = as_object(context, global_member(context, JSContextGetGlobalObject(context), "location"));
    if (location) change.url = text_member(context, location, "href");
    hooks.announce(link->page_id, change);
}

// A write's answer to the page script: the count before its own bump, or -1.
JSValueRef counted(JSContextRef context, const Change& change) {
    // With the counter at 41 before the write this answers 41, and a reader current at 41 may move
    // on to 42. Counts are not negative, which leaves -1 free for the case without one.
    return JSValueMakeNumber(context, change.counted_after ? static_cast<double>(*change.counted_after) : -1.0);
}

// --- the native functions behind the page's object

JSValueRef native_get(JSContextRef context, JSObjectRef, JSObjectRef, size_t count, const JSValueRef args[],
                      JSValueRef* exception) {
    JsString key(take_string(context, count, args, 0, exception));
    if (!key.get()) return nullptr;
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    JSValueRef result = nullptr;
    // The view lives only during the callback, so the engine string is built inside it. The
    // callback runs before read_for_page returns, so result is set once a read has succeeded.
    auto read = store->read_for_page(key.text(), [&](const LocalStore::ValueView& value) {
        if (!value.found)
            result = JSValueMakeNull(context);
        else if (value.wide)
            result = make_string(context, *value.wide);
        else
            result = make_ascii_string(context, value.ascii);
    });
    if (!read) {
        *exception = store_error(context, read.error());
        return nullptr;
    }
    return result;
}

JSValueRef native_set(JSContextRef context, JSObjectRef, JSObjectRef self, size_t count, const JSValueRef args[],
                      JSValueRef* exception) {
    JsString key(take_string(context, count, args, 0, exception));
    if (!key.get()) return nullptr;
    JsString value(take_string(context, count, args, 1, exception));
    if (!value.get()) return nullptr;
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto done = store->set(key.text(), value.text());
    if (!done) {
        *exception = store_error(context, done.error());
        return nullptr;
    }
    auto& change = done.value();
    // Storing the value the key already holds is not announced. An old value of nothing means the
    // key is new.
    if (change.changed) announce(context, self, {key.text(), change.old_value, value.text(), {}});
    return counted(context, change);
}

// compareAndSet(key, expected, value): `expected` null stands for an absent
// key. Answers as `set` does, or -2 when the key held something else and
// nothing was written.
JSValueRef native_compare_and_set(JSContextRef context, JSObjectRef, JSObjectRef self, size_t count,
                                  const JSValueRef args[], JSValueRef* exception) {
    JsString key(take_string(context, count, args, 0, exception));
    if (!key.get()) return nullptr;
    // Checked up front because args[1] is read directly below, before take_string could test its
    // index.
    if (count < 3) {
        *exception = construct(context, "TypeError", {"Not enough arguments"});
        return nullptr;
    }
    std::optional<JsString> expected;
    // Null has to be recognised before any conversion, which would turn it into the four-letter
    // string and compare against that.
    if (!JSValueIsNull(context, args[1])) {
        expected.emplace(take_string(context, count, args, 1, exception));
        if (!expected->get()) return nullptr;
    }
    JsString value(take_string(context, count, args, 2, exception));
    if (!value.get()) return nullptr;
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto done = store->compare_and_set(key.text(), expected ? std::optional<TextView>(expected->text()) : std::nullopt,
                                       value.text());
    if (!done) {
        *exception = store_error(context, done.error());
        return nullptr;
    }
    auto& swap = done.value();
    // -2 is kept apart from -1, which means the comparison held but there is no count to give. If
    // the key holds a and null was expected, the answer is -2; if a was expected, the new value is
    // written and counted as usual.
    if (!swap.matched) return JSValueMakeNumber(context, -2.0);
    if (swap.change.changed) announce(context, self, {key.text(), swap.change.old_value, value.text(), {}});
    return counted(context, swap.change);
}

JSValueRef native_remove(JSContextRef context, JSObjectRef, JSObjectRef self, size_t count, const JSValueRef args[],
                         JSValueRef* exception) {
    JsString key(take_string(context, count, args, 0, exception));
    if (!key.get()) return nullptr;
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto done = store->remove(key.text());
    if (!done) {
        *exception = store_error(context, done.error());
        return nullptr;
    }
    auto& change = done.value();
    // A key with no new value marks a removal, whereas a clear announces no key either.
    if (change.changed) announce(context, self, {key.text(), change.old_value, std::nullopt, {}});
    return counted(context, change);
}

JSValueRef native_clear(JSContextRef context, JSObjectRef, JSObjectRef self, size_t, const JSValueRef[],
                        JSValueRef* exception) {
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto done = store->clear();
    if (!done) {
        *exception = store_error(context, done.error());
        return nullptr;
    }
    if (done.value().changed) announce(context, self, {});
    return counted(context, done.value());
}

JSValueRef native_key(JSContextRef context, JSObjectRef, JSObjectRef, size_t count, const JSValueRef args[],
                      JSValueRef* exception) {
    // A missing argument counts as index 0. The conversion can throw, so the exception is tested
    // before the number is used.
    double number = count > 0 ? JSValueToNumber(context, args[0], exception) : 0;
    if (*exception) return nullptr;
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    // Negative numbers and NaN fail the comparison and give null without asking the store; a
    // fraction is cut off, so 1.9 reads key 1.
    auto key = number >= 0 ? store->key(static_cast<std::uint64_t>(number)) : Outcome<std::optional<Text>>(std::nullopt);
    if (!key) {
        *exception = store_error(context, key.error());
        return nullptr;
    }
    return make_optional_string(context, key.value());
}

JSValueRef native_length(JSContextRef context, JSObjectRef, JSObjectRef, size_t, const JSValueRef[],
                         JSValueRef* exception) {
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto length = store->length();
    if (!length) {
        *exception = store_error(context, length.error());
        return nullptr;
    }
    return JSValueMakeNumber(context, static_cast<double>(length.value()));
}

JSValueRef native_keys(JSContextRef context, JSObjectRef, JSObjectRef, size_t, const JSValueRef[],
                       JSValueRef* exception) {
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    auto keys = store->keys();
    if (!keys) {
        *exception = store_error(context, keys.error());
        return nullptr;
    }
    std::vector<JSValueRef> names;
    names.reserve(keys.value().size());
    for (const auto& key : keys.value()) names.push_back(make_string(context, key));
    return JSObjectMakeArray(context, names.size(), names.data(), exception);
}

// The shared counter, or -1 when there is none and nothing may be cached.
JSValueRef native_count(JSContextRef context, JSObjectRef, JSObjectRef, size_t, const JSValueRef[],
                        JSValueRef* exception) {
    LocalStore* store = open_store(context, exception);
    if (!store) return nullptr;
    ChangeCounter* counter = store->counter();
    // Exact as a double for the first 2^53 writes.
    return JSValueMakeNumber(context, counter ? static_cast<double>(counter->load()) : -1.0);
}

// Runs when the engine collects the native object, and frees the PageLink made at installation.
void finalize(JSObjectRef object) { delete static_cast<PageLink*>(JSObjectGetPrivate(object)); }

// Builds the class on the first call and keeps it for the life of the process, so later windows
// share one definition.
JSClassRef native_class() {
    static JSClassRef made = [] {
        constexpr auto fixed = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
        // The null entry ends the table and must stay last when functions are added.
        static const JSStaticFunction functions[] = {
            {"get", native_get, fixed},       {"set", native_set, fixed},     {"remove", native_remove, fixed},
            {"clear", native_clear, fixed},   {"key", native_key, fixed},     {"length", native_length, fixed},
            {"keys", native_keys, fixed},     {"count", native_count, fixed},
            {"compareAndSet", native_compare_and_set, fixed}, {nullptr, nullptr, 0},
        };
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = "QuillsteadLocalStorage";
        definition.staticFunctions = functions;
        definition.finalize = finalize;
        return JSClassCreate(&definition);
    }();
    return made;
}

}  // namespace

// The native functions look at the hooks when called, so windows set up earlier use the new ones
// too.
void set_storage_hooks(StorageHooks given) { hooks = given; }

bool has_origin(JSContextRef context, const std::vector<std::string>& origins) {
    JSObjectRef location = as_object(context, global_member(context, JSContextGetGlobalObject(context), "location"));
    if (!location) return false;
    // An origin that is missing or not a string reads as empty text. The comparison below is
    // exact, so case and a trailing slash matter.
    std::string origin = text_member(context, location, "origin");
    for (const auto& own : origins)
        if (origin == own) return true;
    return false;
}

bool install_local_storage(JSGlobalContextRef context, std::uint64_t page_id) {
    // The new object owns the PageLink from here on, even when installation fails below.
    JSObjectRef native = JSObjectMake(context, native_class(), new PageLink{page_id});
    JsString source(kStorageProgram);
    JSValueRef thrown = nullptr;
    // A script that throws yields null here, and installation answers false.
    JSObjectRef installer = as_object(context, JSEvaluateScript(context, source.get(), nullptr, nullptr, 1, &thrown));
    if (!installer) return false;
    JSValueRef args[] = {native};
    // The call returns null when the installer throws. An installer that returns nothing still
    // gives a non-null undefined value, which counts as success.
    return JSObjectCallAsFunction(context, installer, nullptr, 1, args, &thrown) && !thrown;
}

void dispatch_storage_event(JSGlobalContextRef context, const StorageChange& change) {
    JSObjectRef dispatcher = as_object(context, global_member(context, JSContextGetGlobalObject(context), kDispatcherName));
    if (!dispatcher || !JSObjectIsFunction(context, dispatcher)) return;
    JsString url(change.url.c_str());
    // Missing parts reach the dispatcher as null: a removal gives key, old value, null and
    // address, and a clear gives three nulls and the address.
    JSValueRef args[] = {make_optional_string(context, change.key), make_optional_string(context, change.old_value),
                         make_optional_string(context, change.new_value), JSValueMakeString(context, url.get())};
    // No place for an exception is passed, so one thrown by the dispatcher is dropped here.
    JSObjectCallAsFunction(context, dispatcher, nullptr, 4, args, nullptr);
}

}  // namespace qs::localstore
