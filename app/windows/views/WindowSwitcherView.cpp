/*
 * Joins the pure layout to Qt: relayout gathers theme, appearance and icons, stores the resulting
 * layout and asks for a repaint, and paintEvent draws that stored layout. Painting reads nothing
 * from the model, so a change in the model shows only after another relayout.
 */
#include "app/windows/views/WindowSwitcherView.h"
#include "app/taskbar/PopupPalette.h"

#include <QPainter>

#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/PanelPainter.h"
#include "app/taskbar/SymbolRegistry.h"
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
    const auto scheme = platform::colorSchemeOf(platform_.appearance);
    // Without an appearance service, transparency is not reduced.
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    const ThemeStyle style(store_.settings().theme, scheme);
    dressPopup(*this, style);
    auto iconFor = [this](int32_t pid) {
        // A process that is gone, or has no bundle, shows the generic application icon.
        const auto app = platform_.workspace->runningApplication(pid);
        return icons_.icon(app ? app->bundlePath() : std::nullopt);
    };
    layout_ = WindowSwitcherRoot::layout(model_, style, reduceTransparency, iconFor, measure_, room_, firstRow_);
    // The layout may have moved the row to fit the selection or fewer items; keeping its answer
    // makes the next layout start from what is on screen.
    firstRow_ = layout_.firstRow;
    update();
    return layout_.size;
}

void WindowSwitcherView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedPanel(painter, layout_.size, layout_.cornerRadius, layout_.background, layout_.content, true, &backdrop_);
    for (const SwitcherCaption& caption : layout_.captions) {
        painter.save();
        // A caption's drawing starts at its own origin, so the painter is moved to its place, and
        // restored so that the offsets do not add up.
        painter.translate(caption.frame.minX(), caption.frame.minY());
        DrawingPainter::paint(painter, caption.drawing, SymbolRegistry::shared());
        painter.restore();
    }
}

}  // namespace tamsel
