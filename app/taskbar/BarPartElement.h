#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/taskbar/HitTarget.h"

#include <QWidget>

namespace tamsel {

// The element assistive technologies see for one part of a bar: a button with the part's
// label that performs the part's click when pressed, standing at the part's frame. It draws
// nothing and lets every pointer event through to the bar's hosting view.
class BarPartElement : public QWidget {
public:
    explicit BarPartElement(QWidget* parent);

    HitTarget target;
    // The active application or window.
    bool selected = false;
    // The default action: the part's activation.
    std::function<void(const HitTarget&)> onPress;

    void press() const;

    // Makes Qt's accessibility give every element the button role, its selected state and the
    // press action. Installed once per process.
    static void installAccessibility();
};

}  // namespace tamsel
