/*
 * Finds embedded files by exact path and unpacks them: a request goes through resolve_asset for
 * its entry, then decompress for the bytes.
 */
#include "platform/assets.h"

#include <brotli/decode.h>

namespace qs::platform {

const Asset* AssetTable::find(std::string_view path) const {
    for (const auto& file : files)
        if (file.path == path) return &file;
    return nullptr;
}

const Asset* resolve_asset(const AssetTable& table, std::string_view request_path) {
    // Cuts at whichever mark comes first: "/a.js?v=1#top" becomes "/a.js".
    auto cut = request_path.find_first_of("?#");
    if (cut != std::string_view::npos) request_path = request_path.substr(0, cut);
    if (request_path.empty() || request_path == "/") return table.find("/index.html");
    if (request_path.front() != '/') return nullptr;
    return table.find(request_path);
}

std::optional<std::string> decompress(const Asset& asset) {
    std::string out(asset.size, '\0');
    size_t decoded = out.size();
    auto status = BrotliDecoderDecompress(asset.brotli_size, asset.brotli, &decoded,
                                          reinterpret_cast<uint8_t*>(out.data()));
    // A stream that unpacks to fewer bytes than recorded counts as damaged, just like one that
    // fails to decode.
    if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset.size) return std::nullopt;
    return out;
}

}  // namespace qs::platform
