#pragma once

#include <memory>
#include <optional>
#include <vector>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/taskmanager/ProcessListContent.h"
#include "app/taskmanager/TaskManagerLook.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "core/Signal.h"
#include "platform/Platform.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollBar;

namespace tamsel {

class KeyCatcher;

// The Apps and Processes table: a themed header whose sortable columns change the model's
// sort, the model's rows (only the visible ones are built and painted), a selection that
// follows clicks, arrows and the paging keys, a context menu per row, an inline "Force Quit"
// for tasks that did not end, and an action bar. Every action is a call on the model.
class ProcessListView : public QWidget {
public:
    ProcessListView(TaskManagerModel& model, TaskManagerLook look, const platform::Platform& platform,
                    QWidget* parent = nullptr);
    ~ProcessListView() override;

    void setLook(TaskManagerLook look);
    const TaskManagerLook& look() const { return look_; }
    std::optional<int32_t> hovered() const { return hovered_; }
    bool listFocused() const { return hasFocus(); }

    // The list's rectangle in the view, between the header's and the action bar's lines.
    QRectF listFrame() const;
    // The columns of the current tab, for the header and the rows alike.
    std::vector<ProcessListContent::ColumnFrame> columnFrames() const;
    // The frame of a row in the view (it may lie outside the list when scrolled away).
    QRectF rowFrame(size_t index) const;
    // The rows built for the last paint, by index.
    const std::vector<size_t>& paintedRows() const { return painted_; }
    double scrollOffset() const { return offset_; }

    // The list's own actions.
    void showInFinder(const ProcessRow& row);
    void copyPID(const ProcessRow& row);

    // Pointer input at a point of the view, as the mouse handlers pass it on.
    void pointerAt(std::optional<QPointF> point);
    void pressAt(QPointF point, Qt::MouseButton button);
    void doubleClickAt(QPointF point);

    QPushButton* switchToButton() const { return switchTo_; }
    QPushButton* forceQuitButton() const { return forceQuit_; }
    QPushButton* endTaskButton() const { return endTask_; }
    QLabel* noteLabel() const { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void modelChanged();
    void updateActionBar();
    void layOut();
    std::optional<size_t> rowAt(QPointF point) const;
    QRectF forceQuitFrame(size_t index) const;
    void scrollToRow(size_t index);
    void setOffset(double offset);
    QColor color(const TaskManagerColor& color) const;
    void paintHeader(QPainter& painter);
    void paintRow(QPainter& painter, size_t index, const QRectF& frame);

    TaskManagerModel& model_;
    TaskManagerLook look_;
    platform::Platform platform_;
    std::optional<int32_t> hovered_;
    std::optional<int32_t> lastSelection_;
    double offset_ = 0;
    std::vector<size_t> painted_;
    std::unique_ptr<KeyCatcher> keys_;
    QScrollBar* scrollBar_ = nullptr;
    QWidget* actionBar_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* switchTo_ = nullptr;
    QPushButton* forceQuit_ = nullptr;
    QPushButton* endTask_ = nullptr;
    Signal<>::ScopedConnection connection_;
};

}  // namespace tamsel
