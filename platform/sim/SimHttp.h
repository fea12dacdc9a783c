#pragma once

#include <map>
#include <string>

#include "platform/Http.h"
#include "platform/RunLoop.h"

namespace tamsel::sim {

// The simulated Mac's web: the addresses it knows (the maker's release feed of the scenario)
// are answered here, without a network, after their delay; any other address goes to
// `network`, or cannot be reached when there is none. Main thread.
class SimHttp final : public platform::Http {
public:
    struct Answer {
        int status = 200;
        std::string body;
        double delay = 0.2;
    };

    explicit SimHttp(platform::RunLoop& loop) : loop_(loop) {}

    void get(platform::HttpRequest request, std::function<void(platform::HttpResult)> completion) override {
        const auto known = answers.find(request.url);
        if (known == answers.end() && network) {
            network->get(std::move(request), std::move(completion));
            return;
        }
        platform::HttpResult result;
        double delay = 0;
        if (known == answers.end()) {
            result.failure = platform::HttpFailure::cannotConnect;
            result.message = "no such host";
        } else if (known->second.delay >= request.timeout) {
            result.failure = platform::HttpFailure::timedOut;
            delay = request.timeout;
        } else {
            result.status = known->second.status;
            result.body = known->second.body;
            delay = known->second.delay;
        }
        loop_.postAfter(delay, [completion = std::move(completion), result = std::move(result)] { completion(result); });
    }

    // Answers by address.
    std::map<std::string, Answer> answers;
    platform::Http* network = nullptr;

private:
    platform::RunLoop& loop_;
};

}  // namespace tamsel::sim
