/*
 * Serves prepared HTTP answers from a loopback port, so that tests can drive a client over real
 * sockets. The constructor binds the port and starts the thread that runs serve(), which accepts a
 * connection, reads the request head, counts the path, sends the matching answer and closes. Tests
 * may change answers and read counts while it runs, so both maps are touched only under mutex_.
 */
#pragma once
// A stand-in update server on 127.0.0.1 for the native tests: answers each
// GET from a table of paths, one connection at a time, on a thread of its own.
#include <asio.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace qs::testing {

struct StandInAnswer {
    int status = 200;
    std::string body;
    std::string content_type = "application/octet-stream";
};

class StandInUpdateServer {
public:
    // Port 0 lets the system choose a free port, which origin() reads back. The thread starts in
    // the body, when the members declared after thread_ are already initialised.
    StandInUpdateServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        thread_ = std::thread([this] { serve(); });
    }
    ~StandInUpdateServer() {
        // Set before the connection below, so the accept it wakes sees the flag; otherwise the
        // loop would block again and join() would not return.
        stopping_ = true;
        asio::error_code ignored;
        // Wakes the blocking accept.
        asio::ip::tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()); }

    void answer(const std::string& path, StandInAnswer response) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(response);
    }

    int requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A path not yet requested is inserted here with a count of 0.
        return counts_[path];
    }

private:
    void serve() {
        while (!stopping_) {
            asio::ip::tcp::socket socket(io_);
            asio::error_code error;
            acceptor_.accept(socket, error);
            if (error || stopping_) continue;
            asio::streambuf request;
            asio::read_until(socket, request, "\r\n\r\n", error);
            if (error) continue;
            std::string head(asio::buffers_begin(request.data()), asio::buffers_end(request.data()));
            auto first_space = head.find(' ');
            auto second_space = head.find(' ', first_space + 1);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 2 characters from 4:
            // "/a".
            std::string path = head.substr(first_space + 1, second_space - first_space - 1);
            StandInAnswer response{404, "not found", "text/plain"};
            {
                std::lock_guard lock(mutex_);
                ++counts_[path];
                // Copied out so the write below runs without the lock. Unknown paths are counted
                // too, and keep the 404.
                if (auto it = routes_.find(path); it != routes_.end()) response = it->second;
            }
            std::string text = "HTTP/1.1 " + std::to_string(response.status) + " Stand-in\r\nContent-Type: " +
                               response.content_type + "\r\nContent-Length: " + std::to_string(response.body.size()) +
                               "\r\nConnection: close\r\n\r\n" + (response.status == 204 ? "" : response.body);
            asio::write(socket, asio::buffer(text), error);
        }
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<std::string, StandInAnswer> routes_;
    std::map<std::string, int> counts_;
};

}  // namespace qs::testing
