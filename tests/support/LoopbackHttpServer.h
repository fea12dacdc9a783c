#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tamsel::sim {
class VirtualRunLoop;
}

namespace tamsel::test {

// An HTTP server on 127.0.0.1 that a test starts and scripts: each request is answered by the
// script of its path, with a status and a body or with a fault. It counts what it received.
// Connections are served on threads of their own; the object ends them all when it goes.
class LoopbackHttpServer {
public:
    struct Answer {
        enum class Fault {
            none,
            hold,     // answer only after `release` (or never)
            drop,     // close the connection without a word
            garbage,  // bytes that are not HTTP
        };
        int status = 200;
        std::string body;
        Fault fault = Fault::none;
    };
    struct Request {
        std::string path;   // without the query
        std::string query;  // after "?", still percent-encoded
        std::map<std::string, std::string> headers;  // names in lower case
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string base() const;

    // Requests for `path` get the answers in turn, the last one again and again. A path without
    // a script answers 404.
    void script(const std::string& path, std::vector<Answer> answers);
    // Held answers go out now, and later ones of that kind are no longer held.
    void release();

    std::vector<Request> received() const;
    int count(const std::string& path) const;
    // Waits (for real I/O, at most `seconds`) until `path` has had `n` requests.
    bool waitForCount(const std::string& path, int n, double seconds = 10);

private:
    void acceptLoop();
    void serve(int connection);
    Answer next(const Request& request);

    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool released_ = false;
    std::map<std::string, std::vector<Answer>> scripts_;
    std::map<std::string, size_t> served_;
    std::vector<Request> received_;
    std::vector<std::thread> connections_;
    std::vector<int> open_;
    std::thread acceptor_;
};

// Runs the main loop's work as it arrives from other threads until `done` holds or `seconds`
// of real time passed; answers `done()`. For results of real I/O (HTTP) handed to the virtual
// loop; the virtual clock does not move.
bool awaitOnMain(sim::VirtualRunLoop& loop, const std::function<bool()>& done, double seconds = 10);

}  // namespace tamsel::test
