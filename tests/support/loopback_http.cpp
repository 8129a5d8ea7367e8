/*
 * Serves prepared replies over HTTP on a loopback port from one background thread. The constructor
 * binds and listens before it starts that thread, so an address from url() works at once. The
 * thread then takes one connection at a time: it reads the request head, notes the path, sends
 * head and body, and closes. The reply table stays unchanged after construction, so only the list
 * of paths needs the mutex.
 */
#include "support/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace marvik::test {

namespace {

// Port 0 lets the system pick a free port, which getsockname then reports through `port`. The
// socket does not listen yet; closed_port relies on that.
int bound_socket(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

bool send_all(int fd, std::string_view s)
{
    std::size_t sent = 0;
    while (sent < s.size()) {
        // One send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a hang-up by
        // the asker an error result instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackHttp::LoopbackHttp(std::map<std::string, Reply> routes) : routes_(std::move(routes))
{
    listener_ = bound_socket(port_);
    ::listen(listener_, 16);
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttp::~LoopbackHttp()
{
    // Set before the join, or serve would never return; the listener is closed only after the
    // thread has stopped polling it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttp::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttp::asked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

int LoopbackHttp::closed_port()
{
    int port = 0;
    ::close(bound_socket(port));
    return port;
}

void LoopbackHttp::serve()
{
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // Waits at most 50 ms at a time, so the stop flag is noticed even when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        std::string request;
        char buf[4096];
        // The head may arrive in several parts. Two seconds of silence or a hang-up ends the
        // reading, and whatever has come is used.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd q{fd, POLLIN, 0};
            if (::poll(&q, 1, 2000) <= 0) break;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        // "GET /path HTTP/1.1"
        const std::size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        const std::string path = sp1 == std::string::npos || sp2 == std::string::npos
                                     ? std::string()
                                     : request.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Noted before the reply goes out, so an asker that has its answer finds its path in
            // asked().
            asked_.push_back(path);
        }
        auto it = routes_.find(path);
        static const Reply notHere{"not here", 404, -1};
        const Reply& reply = it != routes_.end() ? it->second : notHere;
        // The repeated part counts here: a 10-byte body plus 3 bytes repeated 5 times gives 25.
        const long long length = reply.announced >= 0 ? reply.announced
                                                      : static_cast<long long>(reply.body.size() +
                                                                               reply.repeated.size() * reply.repeats);
        const std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                                 (reply.status == 200 ? " OK" : " Not Found") +
                                 (reply.chunked       ? std::string("\r\nTransfer-Encoding: chunked")
                                  : reply.unannounced ? std::string()
                                                      : "\r\nContent-Length: " + std::to_string(length)) +
                                 "\r\nConnection: close\r\n\r\n";
        std::string chunks;
        if (reply.chunked) {
            // Chunks of at most 4 kB, then the last, empty one.
            char size[32];
            // A 5000-byte body becomes a chunk of 4096 bytes headed 1000 (hexadecimal) and one of
            // 904 headed 388.
            for (std::size_t at = 0; at < reply.body.size(); at += 4096) {
                const std::size_t n = std::min<std::size_t>(4096, reply.body.size() - at);
                std::snprintf(size, sizeof size, "%zx\r\n", n);
                chunks += size;
                chunks.append(reply.body, at, n);
                chunks += "\r\n";
            }
            chunks += "0\r\n\r\n";
        }
        const std::string_view body(reply.chunked ? std::string_view(chunks) : std::string_view(reply.body));
        // Pieces are cut from the encoded text, so with chunks they need not end where a chunk
        // does.
        const std::size_t piece = reply.pieceBytes ? reply.pieceBytes : std::max<std::size_t>(body.size(), 1);
        bool open = send_all(fd, head);
        for (std::size_t at = 0; open && at < body.size() && !stop_; at += piece) {
            // A pause that ends early when the asker hangs up (so the next
            // request is answered at once) or the test ends.
            for (int waited = 0; open && waited < reply.pauseMs && !stop_; waited += 10) {
                pollfd q{fd, POLLIN, 0};
                if (::poll(&q, 1, 10) > 0 && ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) <= 0) open = false;
            }
            if (open) open = send_all(fd, body.substr(at, piece));
        }
        if (open && reply.repeats > 0 && !reply.repeated.empty()) {
            std::string block;
            // Whole copies up to 64 kB, but at least one: 100 bytes repeated 1000 times go out as
            // 655 copies, then 345.
            const std::size_t perBlock = std::max<std::size_t>(1, (64 << 10) / reply.repeated.size());
            for (std::size_t i = 0; i < perBlock; ++i) block += reply.repeated;
            for (std::size_t left = reply.repeats; open && left > 0 && !stop_;) {
                const std::size_t n = std::min(left, perBlock);
                open = send_all(fd, std::string_view(block).substr(0, n * reply.repeated.size()));
                left -= n;
            }
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

}  // namespace marvik::test
