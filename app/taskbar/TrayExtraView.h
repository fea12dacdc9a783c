#pragma once

#include <memory>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"
#include "platform/ScreenCapture.h"

namespace tamsel {

// The picture of another application's menu-bar item, shown in the tray.
struct TrayExtraView {
    // A captured picture, a symbol or an application's icon.
    ImageSource image;
    // Draw the picture as a mask in the foreground colour.
    bool isTemplate = false;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;

    // The picture's size: the height of a tray icon (at most 18), the width keeping the
    // picture's proportions but never narrower than high nor wider than 64.
    Size iconSize() const;
    Drawing drawing() const;

    friend bool operator==(const TrayExtraView&, const TrayExtraView&) = default;
};

}  // namespace tamsel
