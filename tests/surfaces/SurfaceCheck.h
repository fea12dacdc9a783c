#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

#include "tests/surfaces/PaintRecorder.h"

class QWidget;

namespace tamsel::surfaces {

// What the check finds wrong with a surface: the kind of fault, what it concerns (the text, or
// the panel or child) and the figure that shows it.
struct Finding {
    std::string kind;
    std::string subject;
    std::string figure;
    friend bool operator==(const Finding&, const Finding&) = default;
};

// The kinds of fault.
inline constexpr const char* contrastKind = "contrast";
inline constexpr const char* cutKind = "cut";
inline constexpr const char* overlapKind = "overlap";
inline constexpr const char* overIconKind = "over icon";
inline constexpr const char* outsideDisplayKind = "outside display";
inline constexpr const char* awayFromAnchorKind = "away from anchor";
inline constexpr const char* overBarKind = "over bar";
inline constexpr const char* childOutsideKind = "child outside";
inline constexpr const char* crampedKind = "cramped";

// The least room between a push button's title and its frame: the Mac keeps 12 points, less
// what a glyph's side bearing and the frame's antialiasing take.
inline constexpr double buttonTitleRoom = 8;

// The relative luminance of an opaque colour and the contrast ratio of two, as the web's
// accessibility guidelines define them.
double luminance(const QColor& color);
double contrastRatio(const QColor& a, const QColor& b);
// A colour laid with its alpha over an opaque one.
QColor over(const QColor& top, const QColor& below);
// 3:1 for large text (18 points, or 14 bold), else 4.5:1.
double neededContrast(const DrawnText& text);

// A panel as drawn alone with and without its texts, and where it stands in the picture of the
// whole screen.
struct DrawnPanel {
    Recording drawn;
    QImage bare;
    // Its top-left pixel in the picture.
    QPoint at;
    // The frames, in the picture, of the panels drawn over it.
    std::vector<QRect> above;
};

// The faults of a panel's texts: cut where neither whole nor elided, overlapping another text
// or an icon, or too faint against the picture's pixels under them.
std::vector<Finding> textFindings(const DrawnPanel& panel, const QImage& picture);

// The room a title has on the face under it, along the middle row of its ink: how far the face
// keeps its colour to the left and to the right of the ink (within `bounds`) before a frame or
// another shape begins; the smaller side.
double titleRoom(const QImage& bare, const QRectF& ink, const QRect& bounds);

// The push buttons of a panel whose title stands closer than `buttonTitleRoom` to the frame,
// read on the panel drawn without its texts. Flat buttons (links) have no frame to keep off.
std::vector<Finding> buttonFindings(const DrawnPanel& panel, const QWidget& window);

// A panel's frame on the simulated screen and what it stands beside.
struct Placement {
    QRectF frame;
    // The frames of the displays.
    std::vector<QRectF> displays;
    // What it opened from: a part of the bar, or the point of a click (an empty rectangle).
    std::optional<QRectF> anchor;
    // The bars' frames it must keep off; empty for a window, which may stand anywhere on its display.
    std::vector<QRectF> bars;
};

// Whether the panel lies inside its anchor's display (else the one it mostly covers), beside
// its anchor, and off the bars, short of one it lies wholly inside (a field laid over the bar).
std::vector<Finding> placementFindings(const std::string& panelName, const Placement& placement);

// The visible children of a window that stick out of it; those inside a scrolled view are held
// to that view instead.
std::vector<Finding> childFindings(const QWidget& window);

// A readable name for a widget: its class, and its object name when it has one.
std::string widgetName(const QWidget& widget);

}  // namespace tamsel::surfaces
