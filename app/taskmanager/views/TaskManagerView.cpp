/*
 * Builds the parts of the Task Manager's content from the current look, places them and paints the
 * backgrounds, outlines and status line around them. Two signals drive it: a change in the
 * settings leads to restyle(), which rebuilds everything if the look differs, and a change in the
 * model leads to modelChanged(), which swaps the page or just lays out again. Both end in
 * layOut(), which computes the rectangles that paintEvent() later draws from, so layout has to
 * come before painting.
 */
#include "app/taskmanager/views/TaskManagerView.h"

#include "app/shell/SettingsStore.h"
#include "app/taskmanager/TaskManagerChrome.h"
#include "app/taskmanager/TaskManagerViewContent.h"
#include "app/taskmanager/views/PerformanceView.h"
#include "app/taskmanager/views/ProcessListView.h"
#include "app/taskmanager/views/TaskManagerNavigation.h"
#include "app/taskmanager/views/TaskManagerPaint.h"
#include "app/taskmanager/views/TaskManagerTitleBar.h"
#include "app/taskbar/ViewMenus.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/host/QtSurfaceLook.h"

#include <QLineEdit>
#include <QPainter>

namespace tamsel {

namespace {

using Navigation = TaskManagerLook::Navigation;
using namespace TaskManagerViewContent;

constexpr double headerTitleSize = 20;
constexpr double statusItemWidth = 140;
constexpr double statusPadding = 10;
constexpr double statusItemPadding = 8;

}  // namespace

TaskManagerView::TaskManagerView(TaskManagerModel& model, SettingsStore& store, const platform::Platform& platform,
                                 QWidget* parent)
    : QWidget(parent), model_(model), store_(store), platform_(platform), look_(computeLook()) {
    setMinimumSize(static_cast<int>(TaskManagerViewContent::minimumWidth),
                   static_cast<int>(TaskManagerViewContent::minimumHeight));
    // The parts are built before the signals are connected, because modelChanged() uses the search
    // field and the navigation without checking them for null.
    build();
    modelConnection_ = model_.published.connect([this] { modelChanged(); });
    storeConnection_ = store_.published.connect([this] { restyle(); });
}

TaskManagerView::~TaskManagerView() = default;

TaskManagerLook TaskManagerView::computeLook() const {
    const auto& settings = store_.settings();
    return TaskManagerLook(settings.theme, settings.showTaskbar, platform_.appearance->colorScheme());
}

void TaskManagerView::restyle() {
    TaskManagerLook look = computeLook();
    // An equal look ends here, so a settings change that doesn't affect it leaves the widgets
    // alone, along with the search field's focus and cursor.
    if (look == look_) return;
    const bool wasThemed = look_.kind != TaskManagerLook::Kind::mac;
    // Assigned in place, because the title bar and the navigation hold references to this member.
    // build() then replaces them, since sizes and choices made in their constructors belong to the
    // former look.
    look_ = std::move(look);
    build();
    const bool themed = look_.kind != TaskManagerLook::Kind::mac;
    // Reported only when the custom frame comes or goes: from glass to classic the parts are
    // rebuilt, but the window's frame stays as it is. It comes last, so the listener finds the new
    // parts in place.
    if (themed != wasThemed && onThemedChange) onThemedChange(themed);
}

void TaskManagerView::build() {
    delete titleBar_;
    delete navigation_;
    delete search_;
    // The mac look makes no title bar, so the pointer must not keep the deleted one; layOut()
    // tests it. The other two pointers are assigned again below.
    titleBar_ = nullptr;
    if (look_.kind != TaskManagerLook::Kind::mac)
        titleBar_ = new TaskManagerTitleBar(look_, tamsel::tr(TaskManagerViewContent::windowTitle), *platform_.appearance, this);
    navigation_ = new TaskManagerNavigation(model_, look_, *platform_.appearance, this);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(TaskManagerPaint::text(tamsel::tr(searchPlaceholder)));
    search_->setFixedWidth(static_cast<int>(searchWidth));
    search_->setClearButtonEnabled(false);
    // A rebuilt field starts empty, so the text in force comes back from the model.
    search_->setText(QString::fromStdString(model_.query()));
    // textEdited fires for the user's typing but not for setText(), so text written from the model
    // does not come back as a new query. With the field as context, the connection ends when the
    // field is deleted.
    QObject::connect(search_, &QLineEdit::textEdited, search_,
                     [this](const QString& text) { model_.setQuery(text.toStdString()); });
    host::dressSurface(*this, look_.palette(*platform_.appearance, platform_.appearance->colorScheme()));
    buildPage();
    for (QWidget* w : std::initializer_list<QWidget*>{titleBar_, navigation_, search_})
        if (w) w->show();
    update();
}

void TaskManagerView::buildPage() {
    // The old page may be among the model's listeners being told right now, or a menu or alert
    // opened from it still runs: it goes once that is over.
    for (QWidget* old : std::initializer_list<QWidget*>{processList_, performance_})
        if (old) ViewMenus::letGo(*old);
    // The view forgets the old page at once, although the page itself may live a little longer;
    // layOut() then places only the new one.
    processList_ = nullptr;
    performance_ = nullptr;
    pageTab_ = model_.tab();
    if (pageTab_ == TaskManagerTab::performance) {
        performance_ = new PerformanceView(model_, look_, platform_, this);
        // Needed when the tab changes in a window already on screen: a child added to a visible
        // parent stays hidden until it is shown.
        performance_->show();
    } else {
        // One kind of page serves all tabs other than Performance.
        processList_ = new ProcessListView(model_, look_, platform_, this);
        processList_->show();
    }
    layOut();
}

void TaskManagerView::modelChanged() {
    const bool wasPerformance = pageTab_ == TaskManagerTab::performance;
    const bool isPerformance = model_.tab() == TaskManagerTab::performance;
    pageTab_ = model_.tab();
    // Only a step to or from Performance replaces the page; between the other tabs the process
    // list stays. buildPage() lays out by itself, so the other branch does it here.
    if (wasPerformance != isPerformance) buildPage();
    else layOut();
    // Written only when it differs, because setText() moves the cursor to the end. While the user
    // types, the field already matches the query and is left alone.
    if (search_->text().toStdString() != model_.query()) search_->setText(QString::fromStdString(model_.query()));
    navigation_->update();
    update();
}

void TaskManagerView::resizeEvent(QResizeEvent*) { layOut(); }

// Takes the title bar off the top and the status line off the bottom, then divides what is left
// between navigation, header or tab row, and page. It runs on every resize and model change, so it
// must not depend on results of an earlier run.
void TaskManagerView::layOut() {
    const double w = width(), h = height();
    double top = 0;
    if (titleBar_) {
        titleBar_->setGeometry(0, 0, width(), titleBar_->height());
        top = titleBar_->height();
    }
    double bottom = h;
    if (look_.statusBar) {
        status_ = QRectF(0, h - statusHeight, w, statusHeight);
        bottom = status_.top();
    } else {
        status_ = {};
    }
    const bool searching = showsSearchField(model_.tab());
    search_->setVisible(searching);
    const double searchHeight = search_->sizeHint().height();
    const auto row = tabRowPadding(look_);
    const auto pad = pagePadding(look_);

    // The sidebar keeps its own width and fills the height between title bar and status line. With
    // a width of 800, a sidebar of 160 and row paddings of 16, the header starts at 176 and is 800
    // - 160 - 32 = 608 wide, with the search field at its right end.
    if (look_.navigation == Navigation::sidebar) {
        navigation_->setGeometry(0, static_cast<int>(top), navigation_->width(), static_cast<int>(bottom - top));
        const double left = navigation_->width();
        const double rowHeight = std::max(searchHeight, 26.0);
        header_ = QRectF(left + row.left, top + row.top, w - left - row.left - row.right, rowHeight);
        search_->setGeometry(static_cast<int>(header_.right() - searchWidth),
                             static_cast<int>(header_.center().y() - searchHeight / 2), static_cast<int>(searchWidth),
                             static_cast<int>(searchHeight));
        const double pageTop = header_.bottom() + row.bottom;
        page_ = QRectF(left + pad.left, pageTop, w - left - pad.left - pad.right, bottom - pad.bottom - pageTop);
    } else {
        header_ = {};
        const double navHeight = navigation_->height();
        // The search field counts towards the row's height only on tabs that use it, so the page
        // may start higher on the others.
        const double rowHeight = std::max(navHeight, searching ? searchHeight : 0.0);
        tabRow_ = QRectF(row.left, top + row.top, w - row.left - row.right, rowHeight);
        // Classic tabs stand on the bottom of the row, next to the page; the other styles are
        // centred. In a row from 40 to 68 with tabs 22 high, classic tabs start at 46 and the
        // others at 43.
        const double navTop = look_.navigation == Navigation::classicTabs ? tabRow_.bottom() - navHeight
                                                                          : tabRow_.center().y() - navHeight / 2;
        navigation_->move(static_cast<int>(tabRow_.left()), static_cast<int>(navTop));
        search_->setGeometry(static_cast<int>(tabRow_.right() - searchWidth),
                             static_cast<int>(tabRow_.center().y() - searchHeight / 2), static_cast<int>(searchWidth),
                             static_cast<int>(searchHeight));
        double pageTop = tabRow_.bottom() + row.bottom;
        if (look_.navigation != Navigation::classicTabs) pageTop += 1;  // the line under the tab row
        page_ = QRectF(pad.left, pageTop, w - pad.left - pad.right, bottom - pad.bottom - pageTop);
    }
    // Outlined pages keep their outline outside the page's own widget.
    const bool outlined = look_.navigation == Navigation::sidebar || look_.navigation == Navigation::classicTabs;
    const QRect inner = (outlined ? page_.adjusted(1, 1, -1, -1) : page_).toRect();
    // At most one of the two pages exists at a time.
    if (processList_) processList_->setGeometry(inner);
    if (performance_) performance_->setGeometry(inner);
    // The rectangles set above are painted by this widget itself, so moving the children alone
    // would leave old outlines and backgrounds behind.
    update();
}

void TaskManagerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TaskManagerPaint paint(look_, *platform_.appearance);
    // The window's colour goes first and the page's colour over it; the children paint above both.
    painter.fillRect(rect(), paint.color(look_.windowBackground));
    painter.fillRect(page_, paint.color(look_.contentBackground));
    const QColor border = paint.color(look_.border);
    switch (look_.navigation) {
    case Navigation::sidebar: {
        painter.setPen(paint.color(look_.foreground));
        painter.setFont(TaskManagerPaint::font(headerTitleSize, true));
        painter.drawText(header_, Qt::AlignLeft | Qt::AlignVCenter, TaskManagerPaint::text(title(model_.tab())));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        // The outline lies on the outermost pixel of the page, which layOut() keeps free by
        // insetting the page widget by 1. A widget of full size would cover it.
        painter.drawRoundedRect(page_.adjusted(0.5, 0.5, -0.5, -0.5), look_.cornerRadius, look_.cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing, false);
        break;
    }
    case Navigation::segmented:
    // Fills the one pixel that layOut() leaves above the page, across the whole width of the view.
    case Navigation::underlineTabs: painter.fillRect(QRectF(0, page_.top() - 1, width(), 1), border); break;
    case Navigation::classicTabs:
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(page_.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    }
    if (look_.statusBar) {
        QColor line = border;
        line.setAlphaF(line.alphaF() * 0.6);
        painter.fillRect(QRectF(0, status_.top(), width(), 1), line);
        // The texts are read from the model at each paint, so the update() in modelChanged() is
        // what keeps them current.
        const auto texts = statusLine(model_);
        painter.setFont(TaskManagerPaint::font(11));
        painter.setPen(paint.color(look_.foreground));
        // Walks from left to right: the processes text starts at 10, a separator stands at 150,
        // the CPU text runs from 159 for 124, the next separator stands at 291, and the memory
        // text takes the rest from 300 to 10 before the right edge.
        double x = statusPadding;
        painter.drawText(QRectF(x, status_.top(), statusItemWidth, statusHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         TaskManagerPaint::text(texts.processes));
        x += statusItemWidth;
        painter.fillRect(QRectF(x, status_.top() + 4, 1, statusHeight - 8), border);
        x += 1 + statusItemPadding;
        painter.drawText(QRectF(x, status_.top(), statusItemWidth - 2 * statusItemPadding, statusHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, TaskManagerPaint::text(texts.cpu));
        x += statusItemWidth - statusItemPadding;
        painter.fillRect(QRectF(x, status_.top() + 4, 1, statusHeight - 8), border);
        x += 1 + statusItemPadding;
        painter.drawText(QRectF(x, status_.top(), width() - x - statusPadding, statusHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, TaskManagerPaint::text(texts.memory));
    }
}

}  // namespace tamsel
