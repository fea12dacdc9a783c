#pragma once

#include <memory>

#include "platform/Material.h"
#include "platform/RunLoop.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

// The simulated window server's materials. A surface's backdrop is what its display shows
// behind it as the screens draw it (the desktop, the menu bar, the Dock and the applications'
// windows; not this program's own panels), blurred and tinted by the material. Each display is
// kept as a picture a quarter of its size, painted again only where its scene changed and a
// backdrop reads it; a backdrop blurs its piece of that small copy. The desktop is read again
// `delay` after it says something changed (changes meanwhile are read together), and only while
// some watch is still current and the change may show within its reach; a watch asked whether
// it is current, and every backdrop, read it at once.
class SimMaterials final : public platform::Materials {
public:
    static constexpr double delay = 0.1;
    // The displays' pictures have a pixel for each block of `reduction` × `reduction` points.
    static constexpr int reduction = 4;

    // Changes are told on the main run loop `loop`.
    SimMaterials(SimDesktop& desktop, platform::RunLoop& loop);
    ~SimMaterials() override;
    SimMaterials(const SimMaterials&) = delete;
    SimMaterials& operator=(const SimMaterials&) = delete;

    std::optional<platform::CapturedImage> backdrop(const Rect& frame, platform::Material material) override;
    std::unique_ptr<Watch> watch(const Rect& frame, std::function<void()> changed) override;

    // How often the displays' scenes were read again since made.
    int reads() const;

private:
    struct Core;
    class ScreenWatch;
    std::shared_ptr<Core> core_;
};

}  // namespace tamsel::sim
