/*
 * Lays out the settings window as a fixed-size widget with a painted tab list at the left, a
 * one-colour divider and a scrolling detail area. The navigation's tab is the state both sides
 * share: a click in the sidebar goes through SettingsSidebar::select, and the tab's changed signal
 * then leads to showPage, which builds the page for that tab. The sidebar keeps no selection of
 * its own and reads the tab again on each paint. Both views hold the navigation by reference, so
 * it must outlive them.
 */
#include "app/settings/views/SettingsView.h"

#include "app/settings/SettingsLook.h"
#include "app/settings/SettingsMetrics.h"
#include "app/settings/SettingsSidebar.h"
#include "app/settings/views/SettingsPageView.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/QtMeasure.h"
#include "app/taskbar/SymbolRegistry.h"
#include "core/SurfacePalette.h"
#include "platform/Appearance.h"
#include "platform/host/QtSurfaceLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace tamsel {

namespace {

// Looks up the colour scheme on each call, so a repaint picks up the scheme then in force. The
// platform's appearance pointer must not be null.
QColor settingsSemantic(const platform::Platform& platform, platform::SemanticColor color) {
    return DrawingPainter::qColor(platform.appearance->semanticColor(color, platform.appearance->colorScheme()));
}

}  // namespace

SettingsSidebarView::SettingsSidebarView(SettingsNavigation& navigation, const platform::Platform& platform,
                                         QWidget* parent)
    : QWidget(parent), navigation_(navigation), platform_(platform) {}

void SettingsSidebarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto scheme = platform_.appearance->colorScheme();
    const QColor label = settingsSemantic(platform_, platform::SemanticColor::label);
    const QFont font = QtMeasure::systemFont({SettingsMetrics::bodyFontSize});
    // Rows are computed afresh for the current tab, in this widget's own coordinates, so the
    // frames can be painted without an offset.
    for (const auto& row : SettingsSidebar::rows(navigation_.tab.get())) {
        QColor ink = label;
        if (row.selected) {
            QPainterPath path;
            path.addRoundedRect(QRectF(row.frame.minX(), row.frame.minY(), row.frame.width(), row.frame.height()), 5, 5);
            // White on the accent, deepened where the accent is too light for it.
            painter.fillPath(path, DrawingPainter::qColor(SurfaceColors::readable(
                                       SurfaceColors::over(platform_.appearance->accentColor(scheme),
                                                           platform_.appearance->semanticColor(
                                                               platform::SemanticColor::windowBackground, scheme)),
                                       Color::white())));
            // The fill was adjusted for contrast with white, so the symbol and the title of the
            // selected row must both be white too.
            ink = Qt::white;
        }
        SymbolRegistry::shared().draw(painter, row.symbol,
                                      QRectF(row.symbolFrame.minX(), row.symbolFrame.minY(), row.symbolFrame.width(),
                                             row.symbolFrame.height()),
                                      FontSpec{14}, ink);
        painter.setPen(ink);
        painter.setFont(font);
        painter.drawText(QRectF(row.titleFrame.minX(), row.titleFrame.minY(), row.titleFrame.width(),
                                row.titleFrame.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(row.title));
    }
}

// Passes the click on in widget coordinates, the same ones the rows are painted in. The page is
// not switched here but by whoever observes the tab.
void SettingsSidebarView::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    SettingsSidebar::select(navigation_, SettingsSidebar::tabAt({at.x(), at.y()}));
    update();
}

SettingsView::SettingsView(const SettingsContext& context, SettingsNavigation& navigation, AppCoordinator& coordinator,
                           QWidget* parent)
    : QWidget(parent), context_(context), navigation_(navigation), coordinator_(coordinator) {
    using namespace SettingsMetrics;
    setFixedSize(static_cast<int>(windowWidth), static_cast<int>(windowHeight));
    const auto* appearance = context_.platform.appearance;
    host::dressSurface(*this, host::systemPalette(appearance, appearance->colorScheme()));
    // Qt fills the background from the palette before paintEvent runs, which leaves only the
    // divider to paint there.
    setAutoFillBackground(true);

    sidebar_ = new SettingsSidebarView(navigation_, context_.platform, this);
    sidebar_->setGeometry(0, 0, static_cast<int>(sidebarWidth), static_cast<int>(windowHeight));
    scroll_ = new QScrollArea(this);
    scroll_->setGeometry(static_cast<int>(sidebarWidth + dividerWidth), 0, static_cast<int>(detailWidth),
                         static_cast<int>(windowHeight));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page view keeps its own size instead of being stretched to the viewport, so a page
    // taller than the window scrolls.
    scroll_->setWidgetResizable(false);
    // Made without a parent because setWidget makes the scroll area its owner.
    pageView_ = new SettingsPageView(context_.platform, nullptr);
    scroll_->setWidget(pageView_);
    // The first page is shown directly, since the connection below serves later changes of the
    // tab.
    showPage(navigation_.tab.get());
    tabObserver_ = navigation_.tab.changed.connect([this](const SettingsTab& tab) { showPage(tab); });
}

void SettingsView::showPage(SettingsTab tab) {
    shownTab_ = tab;
    pageView_->setPage(SettingsPages::make(tab, context_, coordinator_));
    // The scroll area is kept from page to page, so without this a new page would open at the
    // offset left by the last one.
    scroll_->verticalScrollBar()->setValue(0);
    sidebar_->update();
}

// Paints the strip between the sidebar and the scroll area, which no child widget covers.
void SettingsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(SettingsMetrics::sidebarWidth, 0, SettingsMetrics::dividerWidth, height()),
                     settingsSemantic(context_.platform, platform::SemanticColor::separator));
}

}  // namespace tamsel
