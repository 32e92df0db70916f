#pragma once
// The two requests the updater makes, through libcurl: a small GET for the
// release description, and a download streamed to the caller in pieces.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qs::update {

struct TextAnswer {
    long status = 0;
    std::string body;
};

// Answers any HTTP status; fails only when no answer came or it was larger than `max_bytes`.
Result<TextAnswer> http_get_text(const std::string& url, std::size_t max_bytes);

// Each piece of the body as it arrives; answering false stops the download.
using ChunkSink = std::function<bool(std::string_view chunk)>;

// Fails on a status other than 2xx, or when the sink stops it.
Result<void> http_download(const std::string& url, const ChunkSink& sink);

}  // namespace qs::update
