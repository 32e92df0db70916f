#include "store/secure_store.h"

#include <memory>

#include <libsecret/secret.h>

namespace qs::store::secure {

namespace {

constexpr const char* kService = "quillstead";

const SecretSchema* schema() {
    static const SecretSchema kSchema = {
        "com.quillstead.app.SecureValue",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &kSchema;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValueHandle = std::unique_ptr<SecretValue, ValueUnref>;

Error store_error(GError* raw) {
    ErrorHandle error(raw);
    return fail(error && error->message ? error->message : "Secret Service call failed");
}

// Code units the value takes in UTF-16: one per code point below U+10000, two above.
std::size_t utf16_units(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

Result<void> check_key(const std::string& key) {
    if (key.size() > kMaxKeyBytes)
        return fail("key is longer than the credential store's limit of " + std::to_string(kMaxKeyBytes) +
                    " bytes");
    return {};
}

}  // namespace

Result<void> store(const std::string& key, const std::string& value) {
    if (auto checked = check_key(key); !checked) return checked;
    if (utf16_units(value) * 2 > kMaxSecretUtf16Bytes)
        return fail("value is longer than the credential store's limit of " +
                    std::to_string(kMaxSecretUtf16Bytes) + " bytes (UTF-16)");
    const std::string label = key + "." + kService;
    // Handed over with its length: a value holding NUL is stored whole, where
    // the C-string call would keep only what comes before the first one.
    ValueHandle secret(secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));
    GError* error = nullptr;
    const gboolean stored = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                              secret.get(), nullptr, &error, "service", kService,
                                                              "username", key.c_str(), nullptr);
    if (!stored || error != nullptr) return store_error(error);
    return {};
}

Result<std::optional<std::string>> lookup(const std::string& key) {
    if (auto checked = check_key(key); !checked) return fail(checked.error());
    GError* error = nullptr;
    ValueHandle secret(secret_password_lookup_binary_sync(schema(), nullptr, &error, "service", kService,
                                                          "username", key.c_str(), nullptr));
    if (error != nullptr) return store_error(error);
    if (!secret) return std::optional<std::string>{};
    gsize length = 0;
    const gchar* bytes = secret_value_get(secret.get(), &length);
    return std::optional<std::string>(std::in_place, bytes, length);  // the handle wipes its copy
}

Result<void> remove(const std::string& key) {
    if (auto checked = check_key(key); !checked) return checked;
    GError* error = nullptr;
    // FALSE without an error means there was nothing to remove.
    secret_password_clear_sync(schema(), nullptr, &error, "service", kService, "username", key.c_str(), nullptr);
    if (error != nullptr) return store_error(error);
    return {};
}

void warm_up() {
    GError* error = nullptr;
    // libsecret keeps the service and its session for the life of the
    // process; later calls reuse them.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (service != nullptr) g_object_unref(service);
    if (error != nullptr) g_error_free(error);
}

}  // namespace qs::store::secure
