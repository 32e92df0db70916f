/*
 * Saves bytes supplied by the page at a place picked in a native dialog. save_file validates the
 * request and decodes the Base64 before the dialog opens, so malformed input is rejected without
 * bothering anyone. The backend's answer then ends in an error, in {saved: false} for a cancel, or
 * in a write on the runtime that replies when it is done. The name and filters pass through the
 * helpers above it before the backend sees them.
 */
#include "platform/services/save_dialog.h"

#include <cctype>
#include <memory>

#include "platform/app.h"
#include "platform/services/file_service.h"

namespace qs::platform::services {

namespace fs = std::filesystem;
using nlohmann::json;

// For example, `C:\tmp\.notes.txt ` is cut to `.notes.txt `, then loses its leading dot and
// trailing space and becomes `notes.txt`. A text ending in a slash leaves nothing and becomes
// `Untitled`.
std::string plain_file_name(const std::string& suggested) {
    // Only the last part of anything that looks like a path.
    auto slash = suggested.find_last_of("/\\");
    std::string name = slash == std::string::npos ? suggested : suggested.substr(slash + 1);
    std::string kept;
    // Read as unsigned, the bytes of multi-byte UTF-8 characters are 0x80 or more and are kept; as
    // negative chars they would fail the 0x20 test.
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7f) kept.push_back(static_cast<char>(c));
    // A leading dot would hide the file on Linux.
    auto first = kept.find_first_not_of(". ");
    kept = first == std::string::npos ? std::string() : kept.substr(first);
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept.empty() ? "Untitled" : kept;
}

fs::path with_default_extension(fs::path chosen, const SaveDialogRequest& request) {
    // With a first filter of docx, `report` becomes `report.docx`, while `report.txt` stays as
    // typed. Without a filter or extension there is nothing to add.
    if (chosen.has_extension() || request.filters.empty() || request.filters.front().extensions.empty()) return chosen;
    chosen += "." + request.filters.front().extensions.front();
    return chosen;
}

namespace {

// What passes holds no dot, slash or wildcard, so it stays a plain suffix both in a `*.ext`
// pattern and when appended to the chosen path.
bool is_extension(const std::string& text) {
    if (text.empty() || text.size() > 16) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c)) return false;
    return true;
}

Result<SaveDialogRequest> read_request(const json& args) {
    auto name = args.find("fileName");
    if (name == args.end() || !name->is_string()) return fail("missing required key fileName");
    SaveDialogRequest request{plain_file_name(name->get<std::string>()), {}};
    auto filters = args.find("filters");
    // Filters are optional, but once given, one bad entry refuses the whole request.
    if (filters == args.end()) return request;
    if (!filters->is_array()) return fail("filters must be a list");
    for (const auto& f : *filters) {
        if (!f.is_object() || !f.contains("extensions") || !f["extensions"].is_array())
            return fail("a filter needs `extensions`");
        SaveDialogFilter filter{f.value("name", std::string("Export")), {}};
        for (const auto& ext : f["extensions"]) {
            if (!ext.is_string() || !is_extension(ext.get<std::string>()))
                return fail("a filter extension is letters and digits only");
            filter.extensions.push_back(ext.get<std::string>());
        }
        request.filters.push_back(std::move(filter));
    }
    return request;
}

}  // namespace

namespace dialog {

void save_file(App& app, const Grant&, const std::string& label, const json& args, const Reply& reply) {
    auto request = read_request(args);
    if (!request) return reply.reject(request.error());
    auto encoded = args.find("base64");
    if (encoded == args.end() || !encoded->is_string()) return reply.reject("missing required key base64");
    auto decoded = file::decode_base64(encoded->get<std::string>());
    if (!decoded) return reply.reject(decoded.error());
    // Shared because std::function needs copyable captures, and copying the callback must not copy
    // the file's contents.
    auto bytes = std::make_shared<std::string>(std::move(decoded.value()));
    auto asked = request.value();
    // `app` is held by reference and must outlive the open dialog; `asked` is a copy, kept for its
    // default extension.
    app.backend().choose_save_path(label, asked, [&app, reply, bytes, asked](Result<std::optional<fs::path>> chosen) {
        if (!chosen) return reply.reject(chosen.error());
        if (!chosen.value()) return reply.resolve(json{{"saved", false}}.dump());
        auto target = with_default_extension(*chosen.value(), asked);
        // The write leaves the main thread free; the page hears only once the
        // bytes are on disk.
        app.runtime().spawn([reply, bytes, target] {
            auto name = target.filename().string();
            auto written = file::write_atomically(target, *bytes);
            if (!written) return reply.reject("could not save " + name + ": " + written.error());
            // Linux file names need not be valid UTF-8, and a strict dump would throw on them
            // after the file was already written; bad bytes are replaced instead. The -1 keeps the
            // output on one line.
            reply.resolve(json{{"saved", true}, {"fileName", name}}.dump(-1, ' ', false, json::error_handler_t::replace));
        });
    });
}

}  // namespace dialog

}  // namespace qs::platform::services
