/*
 * Answers HTTP requests on the loopback interface from scripted lists, and runs a virtual loop
 * against real time while such answers arrive. One thread accepts connections and starts a further
 * thread for each, which reads one request, picks its answer, sends it and closes. The threads and
 * the test share the scripts, the request log and the open descriptors under one mutex, and one
 * condition variable announces new requests, release and shutdown. A byte in a pipe ends the
 * accepting thread, which waits without a timeout.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include "platform/sim/VirtualRunLoop.h"

namespace tamsel::test {

namespace {

std::string lowerCased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// `send` may take part of the data, so the rest is offered again. MSG_NOSIGNAL turns a client that
// has gone away into a false result instead of a SIGPIPE that would end the test binary.
bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("no socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; `getsockname` below reads back which one, for
    // `base`.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("cannot listen on the loopback interface");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::pipe(wake_) != 0) throw std::runtime_error("no pipe");
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Shutting the sockets down makes a `recv` blocked in `serve` return, and `stopping_` ends
        // a held answer's wait. The lock is let go before the joins because `serve` needs it to
        // finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    changed_.notify_all();
    (void)!::write(wake_[1], "x", 1);
    // The acceptor goes first: it is the thread that adds to `connections_`, so the list is stable
    // once it has ended.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string LoopbackHttpServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackHttpServer::script(const std::string& path, std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    scripts_[path] = std::move(answers);
    // A new script starts at its first answer, while requests already received stay counted.
    served_[path] = 0;
}

void LoopbackHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int LoopbackHttpServer::count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(received_.begin(), received_.end(), [&](const Request& r) { return r.path == path; }));
}

bool LoopbackHttpServer::waitForCount(const std::string& path, int n, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return std::count_if(received_.begin(), received_.end(), [&](const Request& r) { return r.path == path; }) >= n;
    });
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        // A connection accepted after the destructor went through `open_` would miss its shutdown,
        // so it is closed here and gets no thread.
        if (stopping_) {
            ::close(connection);
            return;
        }
        open_.push_back(connection);
        connections_.emplace_back([this, connection] { serve(connection); });
    }
}

// Called with `mutex_` held. With two answers, the third request finds `served` at 2 and takes
// index min(2, 1) = 1, the last one again. An empty script counts as none.
LoopbackHttpServer::Answer LoopbackHttpServer::next(const Request& request) {
    const auto it = scripts_.find(request.path);
    if (it == scripts_.end() || it->second.empty()) return {404, "{}", Answer::Fault::none};
    size_t& served = served_[request.path];
    const Answer answer = it->second[std::min(served, it->second.size() - 1)];
    ++served;
    return answer;
}

void LoopbackHttpServer::serve(int connection) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, size_t(n));
    }
    Request request;
    const size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
    // "/a?b=1", split into path "/a" and query "b=1". Without a second space the target runs to
    // the end of the line; without any it is empty.
    const size_t first = line.find(' '), second = line.find(' ', first + 1);
    std::string target = first == std::string::npos ? "" : line.substr(first + 1, second - first - 1);
    const size_t q = target.find('?');
    request.path = target.substr(0, q);
    if (q != std::string::npos) request.query = target.substr(q + 1);
    for (size_t at = lineEnd + 2; at < head.size();) {
        const size_t end = head.find("\r\n", at);
        if (end == std::string::npos || end == at) break;
        const std::string header = head.substr(at, end - at);
        const size_t colon = header.find(':');
        if (colon != std::string::npos) {
            std::string value = header.substr(colon + 1);
            // A value of nothing but spaces becomes empty, since `erase` then gets npos as its
            // count.
            value.erase(0, value.find_first_not_of(' '));
            request.headers[lowerCased(header.substr(0, colon))] = value;
        }
        at = end + 2;
    }

    Answer answer;
    {
        std::unique_lock lock(mutex_);
        answer = next(request);
        // Logged before any hold, so `waitForCount` can see a request whose answer is still held
        // back.
        received_.push_back(request);
        changed_.notify_all();
        if (answer.fault == Answer::Fault::hold) changed_.wait(lock, [&] { return released_ || stopping_; });
        if (stopping_) answer.fault = Answer::Fault::drop;
    }
    switch (answer.fault) {
        case Answer::Fault::drop: break;
        case Answer::Fault::garbage: sendAll(connection, "\x01\x02 this is not http \xff\xfe\r\n\r\n"); break;
        case Answer::Fault::none:
        case Answer::Fault::hold:
            sendAll(connection, "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) +
                                    "\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
            break;
    }
    // Closing and forgetting the descriptor under one lock keeps the destructor from shutting down
    // a number the system has since given to something else.
    std::lock_guard lock(mutex_);
    ::shutdown(connection, SHUT_RDWR);
    ::close(connection);
    std::erase(open_, connection);
}

bool awaitOnMain(sim::VirtualRunLoop& loop, const std::function<bool()>& done, double seconds) {
    std::mutex mutex;
    std::condition_variable woken;
    // Remembers a wake-up that comes between the loop going idle and the wait below, which would
    // otherwise be slept through.
    bool posted = false;
    loop.setWakeUp([&] {
        std::lock_guard lock(mutex);
        posted = true;
        woken.notify_all();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool result = false;
    for (;;) {
        loop.runUntilIdle();
        if ((result = done())) break;
        std::unique_lock lock(mutex);
        // Work handed over while the loop was running wakes no one: it is due now.
        if (const auto due = loop.secondsUntilNextDue(); due && *due == 0) continue;
        if (!woken.wait_until(lock, deadline, [&] { return posted; })) break;
        posted = false;
    }
    // The handler refers to locals of this function, so it is taken off before they go.
    loop.setWakeUp(nullptr);
    // After a timeout the condition gets one last look, as it may have come true since the
    // previous one.
    if (!result) result = done();
    return result;
}

}  // namespace tamsel::test
