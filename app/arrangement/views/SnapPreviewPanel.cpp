/*
 * Shows the snap preview as a floating panel with one child widget that paints a translucent
 * rounded box over it. The child asks its owner for the look at each paint, and the look reads the
 * accent colour and colour scheme afresh, so a changed accent shows at the next repaint. setFrame
 * moves the panel and stretches the child with it.
 */
#include "app/arrangement/views/SnapPreviewPanel.h"

#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/TamselPanel.h"
#include "platform/Appearance.h"
#include "platform/Screens.h"

#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <cmath>

namespace tamsel {

namespace {

// The panel's content: the look, painted over the whole panel.
class SnapPreviewContent final : public QWidget {
public:
    SnapPreviewContent(const SnapPreviewPanel& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const SnapPreviewLook look = owner_.look();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The border is drawn inside the bounds, as a layer's border is.
        const double inset = SnapPreviewLook::borderWidth / 2;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        QPainterPath path;
        // The pen straddles the path. With a border of 2 the path runs 1 inside the bounds, and
        // its radius of 7 puts the border's outer edge at radius 8.
        path.addRoundedRect(box, SnapPreviewLook::cornerRadius - inset, SnapPreviewLook::cornerRadius - inset);
        painter.fillPath(path, DrawingPainter::qColor(look.fill));
        painter.setPen(QPen(DrawingPainter::qColor(look.border), SnapPreviewLook::borderWidth));
        painter.drawPath(path);
    }

private:
    // Stays valid because the owner holds the panel, and the panel deletes this child.
    const SnapPreviewPanel& owner_;
};

}  // namespace

SnapPreviewPanel::SnapPreviewPanel(const platform::Platform& platform)
    : platform_(platform), panel_(std::make_unique<TamselPanel>(platform)) {
    TamselPanel& p = *panel_;
    p.setUpAsOverlay(TamselPanel::floatingLevel);
    // The pointer goes through to the window being dragged.
    p.setAttribute(Qt::WA_TransparentForMouseEvents);
    // The attribute works among Qt's widgets; the flag tells the window system itself to pass
    // input by.
    p.setWindowFlag(Qt::WindowTransparentForInput);
    p.setAccessibleName(QStringLiteral("Snap preview"));
    auto* content = new SnapPreviewContent(*this, &p);
    content->setGeometry(p.rect());
}

// Defined here because the unique_ptr needs the complete TamselPanel to delete it, and the header
// only declares that type.
SnapPreviewPanel::~SnapPreviewPanel() = default;

SnapPreviewLook SnapPreviewPanel::look() const {
    return SnapPreviewLook::make(platform_.appearance->accentColor(platform_.appearance->colorScheme()));
}

void SnapPreviewPanel::setFrame(const Rect& frame) {
    panel_->setFrame(frame, BarPlacement::primaryHeight(platform_.screens->screens()));
    // No layout resizes the content, so it is done by hand. Sizes are rounded up, 300.5 to 301, so
    // no strip at the edge stays unpainted.
    for (QWidget* child : panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setGeometry(0, 0, static_cast<int>(std::ceil(frame.width())), static_cast<int>(std::ceil(frame.height())));
    panel_->update();
}

void SnapPreviewPanel::orderFrontRegardless() { panel_->orderFrontRegardless(); }

void SnapPreviewPanel::orderOut() { panel_->orderOut(); }

}  // namespace tamsel
