#pragma once

#include <functional>
#include <memory>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/PopupSurface.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {

// A popup's panel that keeps what it is told and counts its fresh contents.
struct RecordingSurface : PopupSurface {
    explicit RecordingSurface(Size content) : content(content) {}

    Size content;
    bool visible = false;
    Rect frame;
    int built = 0;

    bool isVisible() const override { return visible; }
    void orderFrontRegardless() override { visible = true; }
    void orderOut() override { visible = false; }
    void setFrame(const Rect& f) override { frame = f; }
    Size freshContent() override {
        ++built;
        return content;
    }
};

// The simulated Mac with the settings a tray popup reads, and the panel the popup made last.
struct PopupTest : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    RecordingSurface* surface = nullptr;

    // The popup's panel maker: recording panels whose content has this size.
    template <class Popup>
    std::function<std::unique_ptr<PopupSurface>(Popup&)> recordingSurfaces(Size content) {
        return [this, content](Popup&) {
            auto made = std::make_unique<RecordingSurface>(content);
            surface = made.get();
            return made;
        };
    }
};

}  // namespace tamsel::test
