#include "app/program/ScreenShot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdio>

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QPainter>
#include <QWidget>

#include "app/onboarding/views/OnboardingWidgets.h"
#include "app/settings/views/SettingsWindow.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/TamselPanel.h"
#include "app/taskmanager/views/TaskManagerWindow.h"
#include "core/ScreenGeometry.h"
#include "platform/sim/view/ScreenPainter.h"
#include "platform/sim/view/WindowChrome.h"

namespace tamsel {

std::vector<QWidget*> shownPanels() {
    std::vector<QWidget*> panels;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if ((dynamic_cast<TamselPanel*>(widget) || dynamic_cast<TaskManagerWindow*>(widget) ||
             dynamic_cast<SettingsWindow*>(widget) || widget->property(OnboardingWidgets::titledWindowProperty).toBool()) &&
            widget->isVisible())
            panels.push_back(widget);
    // Qt lists top-level widgets in no set order, and overlapping panels must be drawn as the
    // window server stacks them: by window level, then in the order their windows were made.
    // Qt keeps its windows newest first.
    const QWindowList windows = QGuiApplication::allWindows();
    const auto made = [&](const QWidget* w) { return -windows.indexOf(w->windowHandle()); };
    const auto level = [](const QWidget* w) {
        const auto* panel = dynamic_cast<const TamselPanel*>(w);
        return panel ? panel->level : 0;
    };
    std::stable_sort(panels.begin(), panels.end(), [&](const QWidget* a, const QWidget* b) {
        return std::pair(level(a), made(a)) < std::pair(level(b), made(b));
    });
    return panels;
}

std::optional<QSize> pictureSize(const std::vector<Rect>& frames) {
    if (frames.empty()) return std::nullopt;
    Rect bounds = frames.front();
    for (const auto& frame : frames) bounds = bounds.united(frame);
    const double width = std::ceil(bounds.width()), height = std::ceil(bounds.height());
    constexpr double longestSide = 32767, mostPixels = 16384.0 * 16384.0;
    if (!(width >= 1 && height >= 1) || width > longestSide || height > longestSide || width * height > mostPixels)
        return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

namespace {

// The frame of the display a panel at `frame` shows on: the one it covers most (the first of
// equals); none when it covers none.
std::optional<Rect> displayOf(const Rect& frame, const std::vector<Rect>& displays) {
    std::optional<Rect> most;
    double mostArea = 0;
    for (const Rect& display : displays)
        if (const double area = ScreenGeometry::intersectionArea(frame, display); area > mostArea) {
            most = display;
            mostArea = area;
        }
    return most;
}

// Whether the top row of a window's content is dark, on average.
bool topIsDark(const QImage& content) {
    if (content.isNull()) return false;
    const QImage row = content.copy(0, 0, content.width(), 1).convertToFormat(QImage::Format_ARGB32);
    double lightness = 0;
    for (int x = 0; x < row.width(); ++x) lightness += QColor(row.pixel(x, 0)).lightnessF();
    return lightness / row.width() < 0.5;
}

// Whether the window system draws a title bar above the panel: a window in its own frame.
bool isTitled(const QWidget& panel) {
    const auto* taskManager = dynamic_cast<const TaskManagerWindow*>(&panel);
    return (taskManager && !taskManager->isThemed()) || dynamic_cast<const SettingsWindow*>(&panel) ||
           panel.property(OnboardingWidgets::titledWindowProperty).toBool();
}

}  // namespace

QRect shownFrame(const QWidget& panel) {
    const QRect g = panel.geometry();
    return isTitled(panel) ? g.adjusted(0, -static_cast<int>(sim::ScreenScene::titleBarHeight), 0, 0) : g;
}

ShownPicture shownPicture(QWidget& panel) {
    const QRect g = panel.geometry();
    QImage content = panel.grab().toImage();
    if (!isTitled(panel)) return {std::move(content), g};
    // A window in its own frame gets the title bar the window system would draw above it.
    const QRect shown = shownFrame(panel);
    const int bar = g.top() - shown.top();
    sim::SceneWindow frame;
    frame.title = panel.windowTitle().toStdString();
    frame.frame = {0, 0, static_cast<double>(shown.width()), static_cast<double>(shown.height())};
    frame.active = true;
    // The title bar takes the window's appearance, as the top of its content shows it.
    frame.dark = topIsDark(content);
    QImage decorated = sim::renderWindow(frame, shown.size());
    QPainter painter(&decorated);
    painter.drawImage(QRect(0, bar, g.width(), g.height()), content);
    painter.end();
    return {std::move(decorated), shown};
}

QImage shootScreen(const sim::SimDesktop& desktop, const std::vector<QWidget*>& panels) {
    const auto displays = desktop.displays();
    std::vector<Rect> frames;
    for (const auto& d : displays) frames.push_back(d.frame);
    const auto size = pictureSize(frames);
    if (!size) return {};
    Rect bounds = frames.front();
    for (const auto& frame : frames) bounds = bounds.united(frame);

    QImage image(*size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(-bounds.minX(), -bounds.minY());
    for (const auto& d : displays) {
        const auto scene = sim::sceneOf(desktop, d.id);
        if (!scene) continue;
        painter.save();
        painter.translate(d.frame.minX(), d.frame.minY());
        sim::paintScene(painter, *scene);
        painter.restore();
    }
    for (QWidget* panel : panels) {
        // A panel shows on its display alone: what reaches beyond it (a bar slid off its edge)
        // is not on any screen.
        const QRect g = panel->geometry();
        const auto display = displayOf(Rect(g.x(), g.y(), g.width(), g.height()), frames);
        if (!display) continue;
        painter.save();
        painter.setClipRect(DrawingPainter::qRect(*display));
        const ShownPicture shown = shownPicture(*panel);
        if (sim::WindowChrome::hasShadow(*panel)) sim::WindowChrome::paintBelow(painter, shown.image, shown.frame);
        painter.drawImage(shown.frame, shown.image);
        painter.restore();
    }
    return image;
}

bool isBlank(const QImage& image) {
    if (image.isNull() || image.width() == 0 || image.height() == 0) return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (line[x] != first) return false;
    }
    return true;
}

namespace {
HeldQtMessages* holding = nullptr;
}  // namespace

HeldQtMessages::HeldQtMessages() {
    holding = this;
    previous_ = qInstallMessageHandler(&HeldQtMessages::hold);
}

HeldQtMessages::~HeldQtMessages() {
    qInstallMessageHandler(previous_);
    holding = nullptr;
}

void HeldQtMessages::hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (holding) holding->messages_.push_back(qFormatLogMessage(type, context, message).toStdString());
}

void HeldQtMessages::release() {
    for (const auto& message : messages_) std::fprintf(stderr, "%s\n", message.c_str());
    messages_.clear();
}

}  // namespace tamsel
