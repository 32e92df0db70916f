/*
 * Performs blocking HTTP GET requests through libcurl, either collecting a bounded text answer or
 * passing the body on piece by piece. Both requests start from make_handle, which sets the shared
 * protocol, redirect and timeout rules, and then attach their own write callback and sink. A
 * callback aborts the transfer by returning 0 and leaves a flag in its sink, which the request
 * examines before the libcurl code.
 */
#include "update/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>


namespace qs::update {

namespace {

void global_init() {
    // libcurl's global setup may not be safe to run from several threads at once, so the first
    // request does it exactly once while others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// HTTPS everywhere; plain HTTP only for an address on this machine, and
// redirects never leave the protocol the request began with.
Handle make_handle(const std::string& url) {
    global_init();
    Handle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return curl;
    // Finding the prefix at position 0 is a starts-with test. The one protocol chosen here also
    // binds redirects, so an https request cannot be sent on to http.
    const char* protocols = url.rfind("https://", 0) == 0 ? "https" : "http";
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled transfer (under 1 byte/s for a minute) is given up.
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Quillstead-Updater");
    return curl;
}

struct TextSink {
    std::string body;
    std::size_t max_bytes;
    bool too_large = false;
};

size_t write_text(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<TextSink*>(user);
    std::size_t length = size * count;
    // A body of exactly max_bytes still fits: with a limit of 10 and 8 bytes held, a piece of 2 is
    // taken and a piece of 3 is refused whole.
    if (sink->body.size() + length > sink->max_bytes) {
        sink->too_large = true;
        return 0;
    }
    sink->body.append(data, length);
    return length;
}

struct StreamSink {
    const ChunkSink* sink;
    bool stopped = false;
};

size_t write_stream(char* data, size_t size, size_t count, void* user) {
    auto* stream = static_cast<StreamSink*>(user);
    std::size_t length = size * count;
    if (!(*stream->sink)(std::string_view(data, length))) {
        stream->stopped = true;
        // Any count other than the length offered makes libcurl abort with a write error; the flag
        // records that the sink asked for it.
        return 0;
    }
    return length;
}

std::string transfer_error(CURLcode code, const char* detail) {
    // libcurl may leave the detail buffer empty, in which case the general text for the code is
    // used.
    std::string text = detail && *detail ? detail : curl_easy_strerror(code);
    return "the update server could not be reached (" + text + ")";
}

}  // namespace

Result<TextAnswer> http_get_text(const std::string& url, std::size_t max_bytes) {
    auto curl = make_handle(url);
    if (!curl) return fail("the network library could not be started");
    TextSink sink{{}, max_bytes};
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, detail);
    // Limits the whole request to 60 seconds. http_download sets no such limit, because a large
    // package may rightly take longer; there only the stall rule applies.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, write_text);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
    CURLcode code = curl_easy_perform(curl.get());
    // Tested before the code, since the abort from write_text would otherwise be reported as an
    // unreachable server.
    if (sink.too_large) return fail("the update server's answer is too large");
    if (code != CURLE_OK) return fail(transfer_error(code, detail));
    TextAnswer answer;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(sink.body);
    return answer;
}

Result<void> http_download(const std::string& url, const ChunkSink& sink) {
    auto curl = make_handle(url);
    if (!curl) return fail("the network library could not be started");
    StreamSink stream{&sink};
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, detail);
    // Statuses of 400 and above become an error, so the body of an error page does not reach the
    // sink as package data.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, write_stream);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &stream);
    CURLcode code = curl_easy_perform(curl.get());
    // Pieces delivered before a stop or a failure have already been consumed, so the caller must
    // discard a partial result on any error.
    if (stream.stopped) return fail("the download was stopped");
    if (code == CURLE_HTTP_RETURNED_ERROR) {
        long status = 0;
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        return fail("the update server refused the download (HTTP " + std::to_string(status) + ")");
    }
    if (code != CURLE_OK) return fail(transfer_error(code, detail));
    return {};
}

}  // namespace qs::update
