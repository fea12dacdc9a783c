#pragma once

#include <functional>
#include <string>

#include "core/Geometry.h"

namespace tamsel {

// What a new content of the quick-settings panel is built with.
struct QuickSettingsContent {
    // The sibling audio product is installed: the link row offers it.
    bool tamselKitInstalled = false;
    // Opens the System Settings pane of that identifier.
    std::function<void(const std::string& pane)> onOpen;
    // The "Audio in TamselKit" link.
    std::function<void()> onAudio;
};

// The quick-settings panel as its popup drives it. The panel lives as long as the surface and is
// only ordered out. Frames are in screen coordinates (bottom-left origin). Main thread.
class QuickSettingsSurface {
public:
    virtual ~QuickSettingsSurface() = default;

    virtual bool isVisible() const = 0;
    // A new root view as the panel's content, dropping the previous one; the size it fits in.
    virtual Size setContent(const QuickSettingsContent& content) = 0;
    virtual void setFrame(const Rect& frame) = 0;
    virtual void makeKeyAndOrderFront() = 0;
    virtual void orderOut() = 0;

    // The panel stopped being key.
    std::function<void()> onResignKey;
};

}  // namespace tamsel
