/*
 * Shows a captured picture in a single label window that is created on the first show() and
 * afterwards refilled, moved and hidden.
 */
#include "app/tray/views/DockCoverWindowView.h"

#include <cmath>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "core/ScreenGeometry.h"

namespace tamsel {

DockCoverWindowView::DockCoverWindowView(const platform::Screens& screens) : screens_(screens) {}

DockCoverWindowView::~DockCoverWindowView() = default;

void DockCoverWindowView::show(const Rect& region, const platform::CapturedImage& image) {
    if (!window_) {
        // Made once and hidden, never released, as the shell's panels are.
        window_ = std::make_unique<QLabel>();
        window_->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                                Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->setScaledContents(true);
    }
    // This QImage only borrows the pixel buffer, with rows of four bytes per pixel and no gap: 10
    // pixels take 40 bytes. The deep copy below frees the pixmap from the buffer's lifetime.
    const QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                         image.width * 4, QImage::Format_ARGB32);
    window_->setPixmap(QPixmap::fromImage(picture.copy()));
    const auto screens = screens_.screens();
    // The first screen's height is the reference for the flip; without screens it is 0.
    const Rect frame = ScreenGeometry::flip(region, screens.empty() ? 0 : screens.front().frame.height());
    window_->setGeometry(static_cast<int>(std::lround(frame.minX())), static_cast<int>(std::lround(frame.minY())),
                         static_cast<int>(std::lround(frame.width())), static_cast<int>(std::lround(frame.height())));
    window_->show();
}

void DockCoverWindowView::orderOut() {
    // Before the first show() there is no window and nothing to hide.
    if (window_) window_->hide();
}

}  // namespace tamsel
