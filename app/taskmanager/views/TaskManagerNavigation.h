#pragma once

#include <vector>

#include "app/taskmanager/TaskManagerChrome.h"
#include "app/taskmanager/TaskManagerLook.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "platform/Appearance.h"

#include <QWidget>

namespace tamsel {

// The tab control in the look's style: segmented, sidebar, underlined or classic tabs.
// Choosing an entry writes its tab into the model and does nothing else.
class TaskManagerNavigation : public QWidget {
public:
    TaskManagerNavigation(TaskManagerModel& model, const TaskManagerLook& look, const platform::Appearance& appearance,
                          QWidget* parent = nullptr);

    std::vector<TaskManagerChrome::TabFrame> frames() const;
    QSize sizeHint() const override;
    void choose(QPointF point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TaskManagerModel& model_;
    const TaskManagerLook& look_;
    const platform::Appearance& appearance_;
};

}  // namespace tamsel
