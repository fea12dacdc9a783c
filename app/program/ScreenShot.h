#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimDesktop.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class QWidget;

namespace tamsel {

// The program's panels that show now (every visible taskbar and popup panel) and the Task
// Manager, settings, first-run and What's New windows when they show, bottom first: by window
// level, then in the order their windows were made.
std::vector<QWidget*> shownPanels();

// The size of the one image that holds displays with these frames, a pixel a point; none when
// no image can: a side longer than Qt's painter reaches (32767) or more pixels than a display
// of the largest size has (16384 × 16384, a gigabyte of colour).
std::optional<QSize> pictureSize(const std::vector<Rect>& frames);

// The whole simulated screen on one image: the union of the displays, each display's scene at
// its place, and each panel's picture as `shownPicture` gives it on top, within its display, with
// the window server's shadow and edge below it (title bar included) when its shadow is on. Areas
// no display covers are black. A null image when `pictureSize` gives none.
QImage shootScreen(const sim::SimDesktop& desktop, const std::vector<QWidget*>& panels);

// The frame a panel is shown at on the simulated screen: a window in its own frame (a Task
// Manager in the Mac's look, the settings, first-run and What's New windows) with the title bar
// the window server draws above its content.
QRect shownFrame(const QWidget& panel);

// A panel's picture as the window server shows it, and the frame it stands at (`shownFrame`):
// the title bar of a window in its own frame drawn above its content, in the window's
// appearance.
struct ShownPicture {
    QImage image;
    QRect frame;
};
ShownPicture shownPicture(QWidget& panel);

// Whether an image shows nothing: no pixels, or every pixel the same colour.
bool isBlank(const QImage& image);

// Qt's own messages held back while it lives: the off-screen platform's notes (no runtime
// folder, no raising of windows) say nothing when every picture is written, and are told with
// the failure when one is not. One at a time; the previous handler comes back when it goes.
class HeldQtMessages {
public:
    HeldQtMessages();
    ~HeldQtMessages();
    HeldQtMessages(const HeldQtMessages&) = delete;
    HeldQtMessages& operator=(const HeldQtMessages&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }
    // Writes the messages held so far to standard error and forgets them.
    void release();

private:
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& message);

    std::vector<std::string> messages_;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace tamsel
