#pragma once

#include <memory>

#include "app/taskmanager/TaskManagerLook.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "core/Signal.h"
#include "platform/Platform.h"

#include <QRectF>
#include <QWidget>

class QLineEdit;

namespace tamsel {

class SettingsStore;
class TaskManagerTitleBar;
class TaskManagerNavigation;
class ProcessListView;
class PerformanceView;

// The root of the Task Manager window: the themed title bar, the navigation with the search
// field, the page of the current tab and the status line, arranged by the look that the
// taskbar's theme, whether the taskbar is shown and the system appearance choose. It keeps no
// state of its own: tab, search text and sort live in the model.
class TaskManagerView : public QWidget {
public:
    TaskManagerView(TaskManagerModel& model, SettingsStore& store, const platform::Platform& platform,
                    QWidget* parent = nullptr);
    ~TaskManagerView() override;

    const TaskManagerLook& look() const { return look_; }
    // Computes the look again and rebuilds the parts when it changed.
    void restyle();

    TaskManagerTitleBar* titleBar() const { return titleBar_; }
    TaskManagerNavigation* navigation() const { return navigation_; }
    // The search field; hidden on the Performance tab.
    QLineEdit* searchField() const { return search_; }
    ProcessListView* processList() const { return processList_; }
    PerformanceView* performance() const { return performance_; }
    QRectF pageFrame() const { return page_; }
    QRectF statusFrame() const { return status_; }

    // Told when the look changes whether the window wears its own frame.
    std::function<void(bool themed)> onThemedChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TaskManagerLook computeLook() const;
    void build();
    void buildPage();
    void modelChanged();
    void layOut();

    TaskManagerModel& model_;
    SettingsStore& store_;
    platform::Platform platform_;
    TaskManagerLook look_;
    TaskManagerTab pageTab_ = TaskManagerTab::apps;
    TaskManagerTitleBar* titleBar_ = nullptr;
    TaskManagerNavigation* navigation_ = nullptr;
    QLineEdit* search_ = nullptr;
    ProcessListView* processList_ = nullptr;
    PerformanceView* performance_ = nullptr;
    QRectF tabRow_;
    QRectF page_;
    QRectF status_;
    QRectF header_;
    Signal<>::ScopedConnection modelConnection_;
    Signal<>::ScopedConnection storeConnection_;
};

}  // namespace tamsel
