#pragma once

#include <memory>

#include "platform/Http.h"
#include "platform/RunLoop.h"

namespace tamsel::host {

// HTTP GET through Qt Network, on a thread of its own, so that it works whatever runs the main
// loop (Qt's event loop or the simulated Mac's). Completions and time-outs run on `mainLoop`:
// a time-out counts on that loop's clock. Needs the Qt application object to exist. Requests
// still running when the object goes are dropped without completion.
class QtHttp final : public platform::Http {
public:
    explicit QtHttp(platform::RunLoop& mainLoop);
    ~QtHttp() override;
    QtHttp(const QtHttp&) = delete;
    QtHttp& operator=(const QtHttp&) = delete;

    void get(platform::HttpRequest request, std::function<void(platform::HttpResult)> completion) override;

private:
    struct Network;
    platform::RunLoop& main_;
    std::shared_ptr<Network> network_;
};

}  // namespace tamsel::host
