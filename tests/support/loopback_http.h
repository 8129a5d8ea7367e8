// A small HTTP server on 127.0.0.1 for the tests of downloads, answering
// from its own thread so that a child process (the probe) can fetch from it
// while the test waits. Paths not in its table answer 404. One request is
// answered at a time, to its end.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace marvik::test {

class LoopbackHttp {
public:
    struct Reply {
        std::string body;
        int status = 200;
        // The Content-Length announced; -1 for the body's own length. A larger
        // value cuts the body short of what the server promised.
        long long announced = -1;
        // No Content-Length: the body ends where the server closes the
        // connection, as a server does that sends what it has and hangs up.
        bool unannounced = false;
        // The body in chunks (Transfer-Encoding: chunked), properly ended
        // by the last chunk; no Content-Length.
        bool chunked = false;
        // After the body, `repeated` sent `repeats` times, made up as it is
        // sent: a large body without holding it (not with `chunked`, nor
        // counted in the length announced).
        std::string repeated{};
        std::size_t repeats = 0;
        // The body in pieces of `pieceBytes`, each sent after a pause of
        // `pauseMs` (0: all at once): a slow link, or with a long pause one
        // that falls silent.
        std::size_t pieceBytes = 0;
        int pauseMs = 0;
    };
    explicit LoopbackHttp(std::map<std::string, Reply> routes);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    // The paths asked for, in order (complete after the asking process ended).
    std::vector<std::string> asked() const;

    // A loopback port that nothing listens on: a fetch from it fails at once.
    static int closed_port();

private:
    void serve();
    std::map<std::string, Reply> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
    std::thread thread_;
};

}  // namespace marvik::test
