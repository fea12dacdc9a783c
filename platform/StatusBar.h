#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Icons.h"
#include "platform/Menu.h"

namespace tamsel::platform {

enum class ControlSize { regular, small, mini };

// The system font size of a control size, in points.
constexpr double systemFontSize(ControlSize size) {
    switch (size) {
        case ControlSize::regular: return 13;
        case ControlSize::small: return 11;
        case ControlSize::mini: return 9;
    }
    return 13;
}

// A font of the system's face, regular weight.
struct SystemFont {
    double size = systemFontSize(ControlSize::regular);
    // Digits of one width, so changing numbers do not move what follows them.
    bool monospacedDigits = false;

    friend bool operator==(const SystemFont&, const SystemFont&) = default;
};

// Where a button's image stands against its title.
enum class ImagePosition { noImage, imageOnly, imageLeading };

// What the menu bar draws for a status item, and what a click on it hits.
class StatusBarButton {
public:
    virtual ~StatusBarButton() = default;
    // A template image takes the menu bar's tint; the description is what accessibility reads.
    virtual void setImage(const Image& image, const std::string& accessibilityDescription, bool isTemplate) = 0;
    virtual void setImagePosition(ImagePosition position) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setFont(const SystemFont& font) = 0;
    virtual void setToolTip(const std::string& toolTip) = 0;
};

// One item in the right-hand part of the system menu bar.
class StatusItem {
public:
    virtual ~StatusItem() = default;
    // None when the system gave the item no button.
    virtual StatusBarButton* button() = 0;
    // The menu a click on the item opens. Just before it opens, `menuNeedsUpdate` runs and may
    // replace the menu's items. The menu must outlive the item or be replaced first.
    virtual void setMenu(Menu* menu, std::function<void()> menuNeedsUpdate) = 0;
};

class StatusBar {
public:
    // An item as wide as what its button shows.
    static constexpr double variableLength = -1;

    virtual ~StatusBar() = default;
    // A new item of the system status bar, left of the items that are there.
    virtual std::shared_ptr<StatusItem> statusItem(double length) = 0;
    // Takes the item out of the menu bar; the object stays valid and inert.
    virtual void removeStatusItem(const std::shared_ptr<StatusItem>& item) = 0;
};

}  // namespace tamsel::platform
