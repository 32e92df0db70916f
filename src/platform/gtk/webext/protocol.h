#pragma once
// What the program and its web-process extension agree on.

namespace qs::localstore {

// The extension's file, found in "webext" next to the executable.
inline constexpr const char* kExtensionDirName = "webext";
inline constexpr const char* kExtensionFileName = "libquillstead-local-storage.so";

// Initialisation data: the store's path and the origins whose pages use it.
inline constexpr const char* kInitDataType = "(sas)";

// A page changed the store; the program passes it on to every other window.
// Parameters: key, old value, new value (each UTF-16LE bytes, or nothing),
// and the changing document's address. A `clear` has no key.
inline constexpr const char* kChangedMessage = "quillstead-local-storage-changed";
inline constexpr const char* kChangedType = "(maymaymays)";

}  // namespace qs::localstore
