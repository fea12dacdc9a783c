/*
 * Paints a rounded panel in two steps, background layers inside the outline and then the content,
 * with the clip's lifetime deciding whether the content may reach past the outline.
 */
#include "app/taskbar/PanelPainter.h"

#include <QPainter>
#include <QPainterPath>

#include "app/taskbar/DrawingPainter.h"

namespace tamsel {

void paintRoundedPanel(QPainter& painter, Size size, double cornerRadius,
                       const std::vector<BackgroundLayer>& background, const Drawing& content,
                       bool clipContent, MaterialBackdrop* backdrop) {
    if (size.width <= 0 || size.height <= 0) return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, size.width, size.height);
    QPainterPath outline;
    outline.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.save();
    painter.setClipPath(outline);
    DrawingPainter::paintLayers(painter, background, frame, backdrop);
    // The one `save` is matched by one `restore`, either here or after the content.
    if (!clipContent) painter.restore();
    DrawingPainter::paint(painter, content, SymbolRegistry::shared());
    if (clipContent) painter.restore();
}

}  // namespace tamsel
