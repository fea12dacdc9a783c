#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/ScreenCapture.h"
#include "platform/sim/view/ScreenPainter.h"
#include "platform/sim/view/ScreenScene.h"

namespace tamsel::sim {

class SimDesktop;
struct SimWindow;

// Captures windows, handing a window's last capture out again while someone still holds it and
// the window would look the same: a thumbnail refreshed on every focus change is then neither
// painted nor copied again. It keeps no pixels of its own, only weak references to those it
// handed out.
class CaptureReuse {
public:
    platform::CapturedImage capture(const SimDesktop& desktop, const SimWindow& window, int width, int height);

private:
    struct Last {
        SceneWindow shown;
        int width = 0, height = 0;
        std::weak_ptr<const platform::Pixels> pixels;
    };
    void dropForgotten();

    CaptureCache cache_;
    std::unordered_map<uint64_t, Last> last_;  // by window serial
    size_t sweepAt_ = 64;
};

}  // namespace tamsel::sim
