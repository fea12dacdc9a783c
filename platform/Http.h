#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tamsel::platform {

// One GET. Local caches are never used.
struct HttpRequest {
    std::string url;  // http or https
    std::vector<std::pair<std::string, std::string>> headers;
    double timeout = 60;  // seconds until the request gives up
    // A larger answer is not read to its end: the request fails as `tooLarge`.
    size_t maxBodyBytes = 4u << 20;
};

// Why no HTTP answer came.
enum class HttpFailure {
    none,            // an HTTP answer: `status` and `body` hold it
    notHttp,         // the server answered something that is not HTTP
    timedOut,        // no complete answer within the request's time-out
    cannotConnect,   // no such host, or the connection was refused
    connectionLost,  // the connection ended before the answer was complete
    tooLarge,        // the body is longer than the request allows
    unsupportedURL,  // not an http or https address
    other,
};

// The failure's name, for logs ("timedOut").
const char* failureName(HttpFailure failure);

struct HttpResult {
    HttpFailure failure = HttpFailure::none;
    int status = 0;
    std::string body;
    std::string message;  // what the transport reported, when it failed

    bool isHttp() const { return failure == HttpFailure::none; }
};

// HTTP GET requests. `get` is called on the main thread; its completion runs exactly once, on
// a later turn of the main run loop.
class Http {
public:
    virtual ~Http() = default;
    virtual void get(HttpRequest request, std::function<void(HttpResult)> completion) = 0;
};

inline const char* failureName(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::none: return "none";
        case HttpFailure::notHttp: return "notHttp";
        case HttpFailure::timedOut: return "timedOut";
        case HttpFailure::cannotConnect: return "cannotConnect";
        case HttpFailure::connectionLost: return "connectionLost";
        case HttpFailure::tooLarge: return "tooLarge";
        case HttpFailure::unsupportedURL: return "unsupportedURL";
        case HttpFailure::other: return "other";
    }
    return "other";
}

}  // namespace tamsel::platform
