#pragma once

#include <optional>

#include <QWidget>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/SymbolRegistry.h"

class QVariantAnimation;

namespace tamsel {

// The thin widget behind every bar part: shows the drawing its pure view computed, centred in
// the widget, and moves to a new one over a transition when asked. It takes no input; the
// bar's hosting view hit-tests the frames the parts report.
class DrawingView : public QWidget {
public:
    explicit DrawingView(QWidget* parent = nullptr, SymbolRegistry& symbols = SymbolRegistry::shared());

    // Shows `drawing`, at once or moving from what is shown now over `transition`.
    void setDrawing(Drawing drawing, std::optional<Transition> transition = std::nullopt);
    // The drawing last set (the end of any running transition).
    const Drawing& drawing() const { return target_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolRegistry& symbols_;
    Drawing start_;
    Drawing target_;
    Drawing shown_;
    QVariantAnimation* animation_ = nullptr;
};

}  // namespace tamsel
