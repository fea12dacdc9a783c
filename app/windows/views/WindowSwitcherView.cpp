#include "app/windows/views/WindowSwitcherView.h"

#include <QPainter>
#include <QPainterPath>

#include "app/taskbar/DrawingPainter.h"
#include "platform/Appearance.h"
#include "platform/Workspace.h"

namespace tamsel {

WindowSwitcherView::WindowSwitcherView(const WindowSwitcherModel& model, SettingsStore& store,
                                       const platform::Platform& platform, QWidget* parent)
    : QWidget(parent), model_(model), store_(store), platform_(platform), icons_(*platform.icons) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Size WindowSwitcherView::relayout() {
    const auto scheme = platform_.appearance ? platform_.appearance->colorScheme() : platform::ColorScheme::light;
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    const ThemeStyle style(store_.settings().theme, scheme);
    auto iconFor = [this](int32_t pid) {
        // A process that is gone, or has no bundle, shows the generic application icon.
        const auto app = platform_.workspace->runningApplication(pid);
        return icons_.icon(app ? app->bundlePath() : std::nullopt);
    };
    layout_ = WindowSwitcherRoot::layout(model_, style, reduceTransparency, iconFor, measure_);
    update();
    return layout_.size;
}

void WindowSwitcherView::paintEvent(QPaintEvent*) {
    if (layout_.size.width <= 0 || layout_.size.height <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, layout_.size.width, layout_.size.height);
    QPainterPath outline;
    outline.addRoundedRect(frame, layout_.cornerRadius, layout_.cornerRadius);
    painter.setClipPath(outline);
    DrawingPainter::paintLayers(painter, layout_.background, frame);
    DrawingPainter::paint(painter, layout_.content, SymbolRegistry::shared());
}

}  // namespace tamsel
