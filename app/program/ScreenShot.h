#pragma once

#include <vector>

#include "platform/sim/SimDesktop.h"

#include <QImage>

class QWidget;

namespace tamsel {

// The program's panels that show now (every visible taskbar and popup panel).
std::vector<QWidget*> shownPanels();

// The whole simulated screen on one image: the union of the displays, each display's scene at
// its place, and each panel's picture at its frame on top. Areas no display covers are black.
QImage shootScreen(const sim::SimDesktop& desktop, const std::vector<QWidget*>& panels);

// Whether an image shows nothing: no pixels, or every pixel the same colour.
bool isBlank(const QImage& image);

}  // namespace tamsel
