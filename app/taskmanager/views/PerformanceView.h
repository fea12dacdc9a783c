#pragma once

#include <optional>

#include "app/taskmanager/PerformanceContent.h"
#include "app/taskmanager/TaskManagerLook.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "core/Signal.h"
#include "platform/Platform.h"

#include <QRectF>
#include <QWidget>

class QScrollArea;

namespace tamsel {

// The Performance page: four resources with their figure, subtitle and history graph, as a
// scrolling column of cards or as a list beside a detail pane, and the Activity Monitor link.
class PerformanceView : public QWidget {
public:
    PerformanceView(TaskManagerModel& model, const TaskManagerLook& look, const platform::Platform& platform,
                    QWidget* parent = nullptr);
    ~PerformanceView() override;

    Resource selected() const { return selected_; }
    // The side list's row of a resource, in the view; empty in the stacked arrangement.
    QRectF rowFrame(Resource resource) const;
    // The link's rectangle in the painted pane's coordinates.
    QRectF linkFrame() const { return link_; }
    // Whether the processor bars are drawn now.
    bool showsProcessorBars() const;
    // Clicks in the painted pane's coordinates.
    void clickAt(QPointF point);
    // The pane that is painted: the view itself, or the scrolled column.
    QWidget* pane() const { return pane_; }

    // Paints the page at the pane's size.
    void paintPane(QPainter& painter);
    // The height the stacked column needs at a width.
    double stackedHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void modelChanged();
    double paintCard(QPainter& painter, Resource resource, double top, double width);
    void paintLink(QPainter& painter, QPointF topLeft);
    void paintSideList(QPainter& painter);
    bool stacked() const { return look_.performanceLayout == TaskManagerLook::PerformanceLayout::stacked; }

    TaskManagerModel& model_;
    const TaskManagerLook& look_;
    platform::Platform platform_;
    Resource selected_ = Resource::cpu;
    QScrollArea* scroll_ = nullptr;
    QWidget* pane_ = nullptr;
    QRectF link_;
    Signal<>::ScopedConnection connection_;
};

}  // namespace tamsel
