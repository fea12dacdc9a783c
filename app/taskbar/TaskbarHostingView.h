#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/support/IconCache.h"
#include "app/taskbar/BarSources.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "app/taskbar/TaskbarRootView.h"
#include "app/taskbar/TraySources.h"
#include "platform/Platform.h"

#include <QRegion>
#include <QWidget>

#include "app/taskbar/QtMeasure.h"

class QVariantAnimation;

namespace tamsel {

class BarPartElement;
class SettingsStore;
class TaskbarBarController;

// The view that fills a bar's panel: it evaluates the bar's root view whenever something it
// reads is published, paints it, reports the parts' frames into the bar model, and takes every
// pointer event inside the bar for its controller. No part of the bar is a target of its own.
class TaskbarHostingView : public QWidget {
public:
    TaskbarHostingView(BarModel& model, SettingsStore& store, const platform::Platform& platform, BarSources sources,
                       TraySources& tray, QWidget* parent = nullptr);
    ~TaskbarHostingView() override;

    // Set by the controller after creation; events are dropped once it is gone.
    std::weak_ptr<TaskbarBarController*> controller;

    // The values one evaluation reads besides the model.
    TaskbarRootInputs inputs() const;
    // Evaluates and lays out the root view at the view's size and stores the parts' frames in
    // the bar model (which does not redraw for it).
    void layoutNow();
    const BarLayout& lastLayout() const { return layout_; }
    // What the last layout changed on screen: none when the whole bar must be painted again.
    const std::optional<QRegion>& changedRegion() const { return changed_; }

    // The region a change from `before` to `after` paints differently, in the bar's space;
    // none when the whole bar changes (its size, style or set of parts).
    static std::optional<QRegion> changedRegion(const BarLayout& before, const BarLayout& after);
    // Where a part's drawing may paint, placed in its frame.
    static QRect paintedRect(const BarPart& part);
    static QRect paintedRect(const Rect& frame, const Drawing& drawing);
    // One accessibility element per part that can be pointed at, in the order of the parts.
    const std::vector<BarPartElement*>& elements() const { return elements_; }

    // Modifier flags of the platform's events (EventFlag bits) for Qt's modifiers.
    static uint64_t eventFlags(Qt::KeyboardModifiers modifiers);
    // The virtual key code of a Qt key as a focused bar knows it; `BarKey::other` for the rest.
    static uint16_t keyCode(int qtKey);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Keys reach the bar only while it is focused for the keyboard; Tab moves the bar's focus,
    // never Qt's.
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // As above, for a layout that took the parts flagged in `taken` over from `before`.
    static std::optional<QRegion> changedRegion(const BarLayout& before, const BarLayout& after,
                                                const std::vector<bool>& taken);
    TaskbarBarController* bar() const;
    // Whether a layout now would come out as the last one, which the overflow's buttons alone
    // changed since: it reads only how many there are.
    bool laysOutAlike() const;
    void redraw();
    void updateElements();

    BarModel& model_;
    SettingsStore& store_;
    platform::Platform platform_;
    // The material behind the background, made after `platform_`.
    MaterialBackdrop backdrop_{*this, platform_.materials};
    BarSources sources_;
    TraySources& tray_;
    QtMeasure measure_;
    std::unique_ptr<IconCache> icons_;
    BarLayout layout_;
    // What the last layout read besides the model and the tray.
    TaskbarRootInputs laidOutInputs_;
    // How many buttons overflowed then; none before the first layout.
    std::optional<size_t> laidOutOverflow_;
    QFont laidOutFont_;
    // The item ids of the last layout; where the buttons stood before the running item
    // animation, and the buttons that left with it.
    std::vector<std::string> itemIDs_;
    HitFrames previousFrames_;
    std::vector<BarPart> removedParts_;
    std::optional<QRegion> changed_;
    // The bar's background depends on it and no layout reads it.
    bool paintedReduceTransparency_ = false;
    QVariantAnimation* animation_ = nullptr;
    double progress_ = 1;
    std::vector<BarPartElement*> elements_;
    // The name each element was last given, by the index of the element.
    std::vector<std::string> elementNames_;
    // The clock's element reads the lines it shows; formatting them costs more than the rest
    // of the elements together, so they are kept until the clock changes.
    std::optional<ClockView> namedClock_;
    std::vector<std::string> clockLines_;
    std::vector<std::shared_ptr<void>> connections_;
};

}  // namespace tamsel
