#pragma once

#include <memory>
#include <optional>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

#include "app/taskbar/VisualEffect.h"
#include "platform/Material.h"

class QPainter;
class QRectF;
class QWidget;

namespace tamsel {

// What a view's material layer shows: the platform's backdrop behind the view's place on the
// screen, kept while it stays current. When what lies behind changes, or the view's window
// moves, the view paints again. Without the platform's materials, and for a material that
// blends within its window, the material's tint alone stands for it.
class MaterialBackdrop : private QObject {
public:
    MaterialBackdrop(QWidget& view, platform::Materials* materials);
    ~MaterialBackdrop() override;
    MaterialBackdrop(const MaterialBackdrop&) = delete;
    MaterialBackdrop& operator=(const MaterialBackdrop&) = delete;

    // Paints `effect` over `frame`, in the painter's coordinates of the view.
    void paint(QPainter& painter, const VisualEffect& effect, const QRectF& frame);
    // The material's tint alone over `frame`.
    static void paintTint(QPainter& painter, platform::Material material, const QRectF& frame);

private:
    // Hears the view's window move.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget& view_;
    platform::Materials* materials_;
    QPointer<QWidget> window_;
    // The backdrop painted last, where and of what.
    QRect place_;
    std::optional<platform::Material> material_;
    QImage image_;
    std::unique_ptr<platform::Materials::Watch> watch_;
};

}  // namespace tamsel
