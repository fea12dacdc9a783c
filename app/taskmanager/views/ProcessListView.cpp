/*
 * Draws a table of processes by hand in one widget and turns pointer, wheel and key input into
 * calls on the model. The model owns the rows, the sort and the selection, while the view keeps
 * the scroll offset, the hovered pid and the last selection it saw. A change published by the
 * model reaches modelChanged, which lays out again, scrolls to a newly selected row and repaints.
 * Painting and hit testing share the same geometry functions, so a click lands on what was drawn.
 * That geometry reads the action bar's height and the scroll bar's visibility, so layOut has to
 * run before it is used.
 */
#include "app/taskmanager/views/ProcessListView.h"

#include <algorithm>
#include <cmath>

#include "app/taskmanager/views/KeyCatcher.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Beeper.h"
#include "platform/Icons.h"
#include "platform/MenuPresenter.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/QtMeasure.h"
#include "app/taskbar/ViewMenus.h"
#include "app/taskbar/SymbolRegistry.h"

namespace tamsel {

namespace {

using namespace ProcessListContent;

// The paging keys move the selection by this fixed number of rows, however many fit in the list.
constexpr double pageRows = 15;
// Space on each side of the inline button's title, so the button is 12 wider than its text.
constexpr double forceQuitPadding = 6;
// Colours "Not Responding" the same in every look, unlike the other text, which takes its colour
// from the look.
const QColor systemOrange(255, 149, 0);

// Measuring and painting both get their fonts here. A width measured with one font and drawn with
// another would put the inline button beside its clickable area.
QFont listFont(double size, FontSpec::Weight weight = FontSpec::Weight::regular, bool monospaced = false) {
    FontSpec spec;
    spec.size = size;
    spec.weight = weight;
    spec.monospacedDigits = monospaced;
    return QtMeasure::systemFont(spec);
}

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Builds the child widgets, records the current selection, subscribes to the model and only then
// applies the look. The look's palettes need actionBar_ and note_, and its layout needs the scroll
// bar and the buttons.
ProcessListView::ProcessListView(TaskManagerModel& model, TaskManagerLook look, const platform::Platform& platform,
                                 QWidget* parent)
    : QWidget(parent), model_(model), look_(std::move(look)), platform_(platform) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and hovering would not be
    // noticed.
    setMouseTracking(true);
    keys_ = std::make_unique<KeyCatcher>(this);
    keys_->onKey = [this](KeyCatcher::Key key) {
        switch (key) {
        case KeyCatcher::Key::home: model_.selectEdge(false); break;
        case KeyCatcher::Key::end: model_.selectEdge(true); break;
        case KeyCatcher::Key::pageUp: model_.moveSelection(-static_cast<int>(pageRows)); break;
        case KeyCatcher::Key::pageDown: model_.moveSelection(static_cast<int>(pageRows)); break;
        }
    };

    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    // Scroll bar and buttons refuse focus, so using them leaves the keyboard with the list.
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    // The bar and offset_ update each other. The loop ends because setOffset writes to the bar
    // only when its whole-number value differs.
    QObject::connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { setOffset(value); });

    actionBar_ = new QWidget(this);
    // The bar fills itself with its palette's Window colour, which setLook takes from the look.
    actionBar_->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(actionBar_);
    bar->setContentsMargins(10, 10, 10, 10);
    note_ = new QLabel(q(tamsel::tr("Processes of other users and of the system show no CPU or memory use.")), actionBar_);
    note_->setFont(listFont(11));
    // The note wraps beside the buttons rather than running under them; it takes the room the
    // buttons leave, and without it the spacer pushes them to the trailing edge.
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->addWidget(note_, 1);
    bar->addStretch(0);
    switchTo_ = new QPushButton(q(tamsel::tr("Switch To")), actionBar_);
    forceQuit_ = new QPushButton(q(tamsel::tr("Force Quit…")), actionBar_);
    endTask_ = new QPushButton(q(tamsel::tr("End Task")), actionBar_);
    for (auto* button : {switchTo_, forceQuit_, endTask_}) {
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
    }
    QObject::connect(switchTo_, &QPushButton::clicked, this, [this] {
        // The row is looked up at the time of the click, so the button follows the current
        // selection and does nothing when no row is found.
        if (const auto* row = model_.row(model_.selection())) model_.onSwitchTo(row->pid);
    });
    QObject::connect(forceQuit_, &QPushButton::clicked, this, [this] {
        // A copy is handed over, so the argument does not hang on the model's row list while the
        // call runs.
        if (const auto* row = model_.row(model_.selection())) model_.forceQuit(ProcessRow(*row));
    });
    QObject::connect(endTask_, &QPushButton::clicked, this, [this] {
        if (const auto* row = model_.row(model_.selection())) model_.endTask(ProcessRow(*row));
    });

    // Taking the selection as already seen keeps the first published change from scrolling to it;
    // only a different selection does.
    lastSelection_ = model_.selection();
    connection_ = model_.published.connect([this] { modelChanged(); });
    setLook(look_);
    layOut();
}

// Defined here, where KeyCatcher is a complete type. The header only declares it, and unique_ptr
// needs the full type to delete it.
ProcessListView::~ProcessListView() = default;

// Takes a new look at any time. Palettes are copied, changed and set back because a widget's
// palette can't be edited in place, and the layout runs again because the header's height depends
// on the look.
void ProcessListView::setLook(TaskManagerLook look) {
    look_ = std::move(look);
    QPalette palette = actionBar_->palette();
    palette.setColor(QPalette::Window, color(look_.headerBackground));
    actionBar_->setPalette(palette);
    QPalette notePalette = note_->palette();
    notePalette.setColor(QPalette::WindowText, color(look_.secondary));
    note_->setPalette(notePalette);
    layOut();
    update();
}

// A scheme fixed by the look wins; otherwise the platform's current one is asked for on each call,
// so a repaint picks up a change.
QColor ProcessListView::color(const TaskManagerColor& c) const {
    const auto scheme = look_.scheme.value_or(platform_.appearance->colorScheme());
    return DrawingPainter::qColor(c.resolved(*platform_.appearance, scheme));
}

// --- Geometry ---

QRectF ProcessListView::listFrame() const {
    // The 1 at either end is the separator line that paintEvent draws under the header and above
    // the action bar. In a view 400 high with a header of 40 and a bar of 50, the list runs from
    // 41 to 349.
    const double top = headerHeight(look_) + 1;
    const double bottom = height() - actionBar_->height() - 1;
    // isVisibleTo answers for the bar's own state even while the view itself is not yet on screen,
    // which matters for a layout made before the first show.
    const double scrollWidth = scrollBar_->isVisibleTo(this) ? scrollBar_->width() : 0;
    return QRectF(0, top, std::max(0.0, width() - scrollWidth), std::max(0.0, bottom - top));
}

// The header's cells stand over the rows' cells: both span the list, the scroll bar left out.
std::vector<ProcessListContent::ColumnFrame> ProcessListView::columnFrames() const {
    // Widths are worked out on every call, so a change of tab, size or scroll bar needs no stored
    // columns to be refreshed.
    return columns(model_.tab(), listFrame().width());
}

// The index is not checked against the row count. Subtracting the offset moves rows up: row 5 at
// height 20 with offset 60 starts 40 below the list's top.
QRectF ProcessListView::rowFrame(size_t index) const {
    const QRectF list = listFrame();
    return QRectF(0, list.top() + static_cast<double>(index) * rowHeight - offset_, list.width(), rowHeight);
}

// Places the action bar first, then gives the list what is left and sets the scroll bar to match.
// It must run after anything that changes the row count, the size, the look or the action bar's
// contents.
void ProcessListView::layOut() {
    // What the bar shows decides its height.
    updateActionBar();
    // The wrapped note can need more lines in a narrow window, so the height is asked for at the
    // actual width when the layout supports that.
    const int barHeight = actionBar_->hasHeightForWidth() ? actionBar_->heightForWidth(width())
                                                          : actionBar_->sizeHint().height();
    actionBar_->setGeometry(0, height() - barHeight, width(), barHeight);
    const double top = headerHeight(look_) + 1;
    const double listHeight = std::max(0.0, height() - barHeight - 1 - top);
    const double content = static_cast<double>(model_.rows().size()) * rowHeight;
    const bool scrolls = content > listHeight;
    const int scrollWidth = scrollBar_->sizeHint().width();
    scrollBar_->setVisible(scrolls);
    scrollBar_->setGeometry(width() - scrollWidth, static_cast<int>(top), scrollWidth, static_cast<int>(listHeight));
    // Rounded up so the last row can be scrolled fully into view: content of 500 in a list of
    // 333.4 gives a maximum of 167, not 166. Content that fits gives 0, which pins the offset to
    // the top.
    scrollBar_->setRange(0, static_cast<int>(std::max(0.0, std::ceil(content - listHeight))));
    scrollBar_->setPageStep(static_cast<int>(listHeight));
    scrollBar_->setSingleStep(static_cast<int>(rowHeight));
    // Fewer rows or a taller list may have lowered the maximum, so the old offset is clamped
    // again.
    setOffset(offset_);
}

// The one place that changes offset_, for the wheel, the bar and the selection alike. It relies on
// the bar's range being current, since the maximum is the upper limit.
void ProcessListView::setOffset(double offset) {
    offset_ = std::clamp(offset, 0.0, static_cast<double>(scrollBar_->maximum()));
    // The bar holds whole numbers. When its value changes, its signal calls back in here with that
    // number, so an offset of 30.5 becomes 30.
    if (scrollBar_->value() != static_cast<int>(offset_)) scrollBar_->setValue(static_cast<int>(offset_));
    update();
}

// Moves as little as needed and leaves a fully visible row alone. With a list 100 high at offset
// 0, a row from 120 to 140 ends below the edge, so the offset becomes 140 - 100 = 40.
void ProcessListView::scrollToRow(size_t index) {
    const double listHeight = listFrame().height();
    const double top = static_cast<double>(index) * rowHeight;
    if (top < offset_) setOffset(top);
    else if (top + rowHeight > offset_ + listHeight) setOffset(top + rowHeight - listHeight);
}

// Inverts rowFrame. The containment test comes first and keeps the value under the cast from being
// negative; it also rejects the header, the action bar and the scroll bar.
std::optional<size_t> ProcessListView::rowAt(QPointF point) const {
    const QRectF list = listFrame();
    if (!list.contains(point)) return std::nullopt;
    const auto index = static_cast<size_t>(std::floor((point.y() - list.top() + offset_) / rowHeight));
    // A short table leaves empty space under its last row, and a point there belongs to no row.
    if (index >= model_.rows().size()) return std::nullopt;
    return index;
}

// Gives the inline button's rectangle for both painting and clicking. The index must be a valid
// row. A row whose pid is not among the model's notEnded gets an empty rectangle, which contains
// no point.
QRectF ProcessListView::forceQuitFrame(size_t index) const {
    const auto& row = model_.rows()[index];
    if (!model_.notEnded().contains(row.pid)) return {};
    const auto name = columnFrames().front();
    const QFontMetricsF text(listFont(12));
    const QFontMetricsF small(listFont(11));
    const QRectF frame = rowFrame(index);
    // Adds up the same pieces in the same order as paintRow's name cell: icon, name, count, "Not
    // Responding". A change to the spacing or texts there has to be repeated here.
    double x = sideInset + cellInset + iconSize + nameSpacing + text.horizontalAdvance(q(row.name)) + nameSpacing;
    // The number includes the row's own process, so two helpers read "(3)".
    if (row.helperCount >= 1) x += text.horizontalAdvance(q(tamsel::trf("(%ld)", {row.helperCount + 1}))) + nameSpacing;
    if (row.kind == ProcessKind::app && model_.isUnresponsive && model_.isUnresponsive(row.pid))
        x += text.horizontalAdvance(q(tamsel::tr("Not Responding"))) + nameSpacing;
    const double w = small.horizontalAdvance(q(tamsel::tr("Force Quit"))) + 2 * forceQuitPadding;
    const double right = sideInset + name.width - cellInset;
    // A long name would push the button out of its column, so it stops at the inner right edge and
    // covers the text instead. With the edge at 200 and a width of 70, it starts at 130 at the
    // latest.
    x = std::min(x, right - w);
    return QRectF(x, frame.top() + (rowHeight - 18) / 2, w, 18);
}

// --- Model ---

void ProcessListView::modelChanged() {
    // Hover is kept by pid, so it follows a process through a new sort order and is dropped once
    // that process has no row.
    if (hovered_ && !model_.row(hovered_)) hovered_.reset();
    // The scroll range must fit the new row count before scrollToRow, or the target could be
    // clamped to the old maximum.
    layOut();
    // Scrolling only on a changed selection lets the user look elsewhere in the list while the
    // model keeps publishing updates.
    if (model_.selection() != lastSelection_) {
        lastSelection_ = model_.selection();
        const auto& rows = model_.rows();
        if (lastSelection_) {
            const auto it = std::find_if(rows.begin(), rows.end(), [&](const ProcessRow& r) { return r.pid == *lastSelection_; });
            if (it != rows.end()) scrollToRow(static_cast<size_t>(it - rows.begin()));
        }
    }
    update();
}

// Hidden widgets take no room in the layout, so this decides the bar's height as well as its
// contents. Both ending buttons share one condition.
void ProcessListView::updateActionBar() {
    const auto bar = actionBar(model_);
    note_->setVisible(bar.note.has_value());
    switchTo_->setVisible(bar.showsSwitchTo);
    forceQuit_->setEnabled(bar.canEnd);
    endTask_->setEnabled(bar.canEnd);
}

// --- Actions ---

void ProcessListView::showInFinder(const ProcessRow& row) {
    // A row without a path has nothing to reveal, so the beep answers instead.
    if (!row.path) {
        platform_.beeper->beep();
        return;
    }
    platform_.workspace->activateFileViewerSelecting({*row.path});
}

void ProcessListView::copyPID(const ProcessRow& row) {
    platform_.pasteboard->clearContents();
    platform_.pasteboard->setString(std::to_string(row.pid));
}

// --- Input ---

void ProcessListView::pointerAt(std::optional<QPointF> point) {
    std::optional<int32_t> now;
    if (point)
        if (const auto index = rowAt(*point)) now = model_.rows()[*index].pid;
    if (now == hovered_) return;
    hovered_ = now;
    update();
}

// Sorts when a header cell is clicked, and otherwise acts on the row under the point: left selects
// it or uses its inline button, right opens its menu.
void ProcessListView::pressAt(QPointF point, Qt::MouseButton button) {
    const double header = headerHeight(look_);
    if (point.y() < header) {
        if (button != Qt::LeftButton) return;
        for (const auto& c : columnFrames()) {
            const double x = sideInset + c.x;
            // The right edge is excluded, so neighbouring columns never both claim a point: a
            // column at 100 that is 60 wide takes 100 up to but not including 160. Columns without
            // a sort key ignore the click.
            if (c.sortKey && point.x() >= x && point.x() < x + c.width) {
                model_.toggleSort(*c.sortKey);
                return;
            }
        }
        return;
    }
    const auto index = rowAt(point);
    if (!index) return;
    // Copied because the calls below can make the model replace its rows, and because the menu's
    // actions keep the row for later.
    const ProcessRow row = model_.rows()[*index];
    if (button == Qt::LeftButton) {
        // Tested before the selection, so pressing the inline button acts on its row without
        // selecting it.
        if (forceQuitFrame(*index).contains(point)) {
            model_.forceQuit(row);
            return;
        }
        setFocus(Qt::MouseFocusReason);
        // Set from the real focus, since setFocus does not give focus at once when the window is
        // inactive.
        keys_->isActive = hasFocus();
        model_.setSelection(row.pid);
        return;
    }
    if (button == Qt::RightButton) {
        // The window may close while the menu is open, and this view go with it.
        auto menu = contextMenu(row, model_, [this, row] { showInFinder(row); }, [this, row] { copyPID(row); });
        ViewMenus::popUp(*this, *platform_.menus, std::move(menu),
                         ViewMenus::screenPoint(mapToGlobal(point), platform_.screens));
    }
}

// Selects any row, but switches only to apps.
void ProcessListView::doubleClickAt(QPointF point) {
    const auto index = rowAt(point);
    if (!index) return;
    const ProcessRow row = model_.rows()[*index];
    model_.setSelection(row.pid);
    if (row.kind == ProcessKind::app) model_.onSwitchTo(row.pid);
}

void ProcessListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: model_.moveSelection(-1); return;
    case Qt::Key_Down: model_.moveSelection(1); return;
    case Qt::Key_Left:
    // Accepted without effect, so the keys don't travel on to the parent widget.
    case Qt::Key_Right: return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Both delete keys end the selected task. A blocked process is skipped here, because a key
        // press does not pass through the button's disabled state.
        if (const auto* row = model_.row(model_.selection()); row && row->protection != ProcessProtection::blocked)
            model_.endTask(ProcessRow(*row));
        return;
    // The base class ignores the event, which lets the parent handle other keys.
    default: QWidget::keyPressEvent(event);
    }
}

void ProcessListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Lets arrows and paging keys work as soon as the page appears, without a click first.
    setFocus(Qt::OtherFocusReason);
    keys_->isActive = hasFocus();
}

void ProcessListView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    keys_->isActive = true;
}

void ProcessListView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    keys_->isActive = false;
}

void ProcessListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void ProcessListView::mouseMoveEvent(QMouseEvent* event) { pointerAt(event->position()); }
void ProcessListView::leaveEvent(QEvent*) { pointerAt(std::nullopt); }
void ProcessListView::mousePressEvent(QMouseEvent* event) { pressAt(event->position(), event->button()); }
void ProcessListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) doubleClickAt(event->position());
}
// One notch of a common mouse wheel reports 120, which makes three rows. Turning away from the
// user is positive and moves towards the top, hence the minus; setOffset stops at both ends.
void ProcessListView::wheelEvent(QWheelEvent* event) { setOffset(offset_ - event->angleDelta().y() / 120.0 * rowHeight * 3); }

// --- Painting ---

void ProcessListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), color(look_.contentBackground));
    paintHeader(painter);
    const double header = headerHeight(look_);
    painter.fillRect(QRectF(0, header, width(), 1), color(look_.border));
    painter.fillRect(QRectF(0, height() - actionBar_->height() - 1, width(), 1), color(look_.border));

    const QRectF list = listFrame();
    painter.save();
    // The first and last rows may be only partly visible, and the clip keeps them off the header
    // and the action bar.
    painter.setClipRect(list);
    painted_.clear();
    const size_t count = model_.rows().size();
    const auto first = static_cast<size_t>(std::max(0.0, std::floor(offset_ / rowHeight)));
    // Rounding down at the start and up at the end includes partly visible rows. With rows 20
    // high, an offset of 50 and a list of 100, first is 2 and end is 8, so rows 2 to 7 are
    // painted.
    const auto end = std::min(count, static_cast<size_t>(std::ceil((offset_ + list.height()) / rowHeight)));
    for (size_t i = first; i < end; ++i) {
        painted_.push_back(i);
        paintRow(painter, i, rowFrame(i));
    }
    painter.restore();
}

void ProcessListView::paintHeader(QPainter& painter) {
    const double height = headerHeight(look_);
    painter.fillRect(QRectF(0, 0, width(), height), color(look_.headerBackground));
    const auto weight = headerIsSemibold(look_) ? FontSpec::Weight::semibold : FontSpec::Weight::regular;
    const QFont title = listFont(11, weight);
    const QFont total = listFont(13, FontSpec::Weight::semibold);
    FontSpec chevron;
    chevron.size = 8;
    chevron.weight = FontSpec::Weight::bold;
    const QFontMetricsF metrics(title);
    const auto& sort = model_.sort();
    for (const auto& c : columnFrames()) {
        const QRectF cell(sideInset + c.x + cellInset, 0, std::max(0.0, c.width - 2 * cellInset), height);
        const QRectF titleLine(cell.left(), height - 20, cell.width(), 16);
        painter.setFont(title);
        painter.setPen(color(look_.secondary));
        const double titleWidth = metrics.horizontalAdvance(q(c.title));
        // Room for a gap of 2 and a chevron of 8, kept free on every sortable column so a title
        // doesn't shift when its column becomes the sorted one. A trailing title 40 wide in a cell
        // ending at 200 starts at 150, with the chevron from 192 to 200.
        const double indicator = c.sortKey ? 2 + 8 : 0;
        double titleX = c.trailing ? cell.right() - titleWidth - indicator : cell.left();
        if (c.trailing && (c.column == Column::pid)) titleX = cell.right() - titleWidth - indicator;
        painter.drawText(QRectF(titleX, titleLine.top(), titleWidth + 1, titleLine.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         q(c.title));
        if (c.sortKey && *c.sortKey == sort.key) {
            const QRectF chevronFrame(titleX + titleWidth + 2, titleLine.top(), 8, titleLine.height());
            SymbolRegistry::shared().draw(painter, sort.ascending ? "chevron.up" : "chevron.down", chevronFrame, chevron,
                                          QBrush(color(look_.secondary)));
        }
        // Looks with a heat map also show the total above the title in the CPU and memory columns.
        if (look_.heatMap && (c.column == Column::cpu || c.column == Column::memory)) {
            const std::string text = c.column == Column::cpu ? cpuTotalText(model_.cpuTotal())
                                                             : memoryTotalText(model_.memoryUsed(), model_.memoryTotal());
            painter.setFont(total);
            painter.setPen(color(look_.foreground));
            painter.drawText(QRectF(cell.left(), 2, cell.width(), 18), Qt::AlignVCenter | Qt::AlignRight, q(text));
        }
    }
}

// Takes texts and colours ready-made from ProcessListContent::row and only places them. The name
// cell is laid out from left to right, with x marking where the next piece starts.
void ProcessListView::paintRow(QPainter& painter, size_t index, const QRectF& frame) {
    const auto& row = model_.rows()[index];
    const auto content = ProcessListContent::row(row, model_, look_, hovered_, *platform_.kernel);
    if (content.background) painter.fillRect(frame, color(*content.background));
    const QFont text = listFont(12);
    // Digits of equal width keep right-aligned numbers in line from row to row and steady as they
    // change.
    const QFont digits = listFont(12, FontSpec::Weight::regular, true);
    const QFontMetricsF metrics(text);
    const QColor ink = color(content.text);
    for (const auto& c : columnFrames()) {
        const QRectF cell(frame.left() + sideInset + c.x, frame.top(), c.width, frame.height());
        const QRectF inner = cell.adjusted(cellInset, 0, -cellInset, 0);
        // Each cell starts with the normal pen and font again, since the cell before may have
        // changed both.
        painter.setPen(ink);
        painter.setFont(text);
        switch (c.column) {
        case Column::name: {
            double x = inner.left();
            const QRectF icon(x, frame.top() + (rowHeight - iconSize) / 2, iconSize, iconSize);
            if (content.icon.path) {
                Drawing drawing;
                drawing.size = {iconSize, iconSize};
                ImageItem image;
                image.frame = Rect(0, 0, iconSize, iconSize);
                image.image = platform_.icons->iconForFile(*content.icon.path);
                drawing.items.emplace_back(image);
                painter.save();
                // The drawing places its image at 0, 0, so the painter's origin is moved to the
                // icon and restored afterwards.
                painter.translate(icon.topLeft());
                DrawingPainter::paint(painter, drawing, SymbolRegistry::shared());
                painter.restore();
            } else {
                FontSpec symbol;
                symbol.size = 12;
                SymbolRegistry::shared().draw(painter, content.icon.symbol, icon, symbol, QBrush(color(look_.secondary)));
            }
            x += iconSize + nameSpacing;
            const QString name = metrics.elidedText(q(content.name), Qt::ElideRight, std::max(0.0, inner.right() - x));
            painter.setPen(ink);
            painter.drawText(QRectF(x, frame.top(), inner.right() - x, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
            // Advances by the shortened name, not the full one, so the count follows directly
            // after the ellipsis.
            x += metrics.horizontalAdvance(name) + nameSpacing;
            if (!content.count.empty() && x < inner.right()) {
                painter.setPen(color(content.countText));
                painter.drawText(QRectF(x, frame.top(), inner.right() - x, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                                 q(content.count));
                x += metrics.horizontalAdvance(q(content.count)) + nameSpacing;
            }
            if (content.notResponding && x < inner.right()) {
                painter.setPen(systemOrange);
                painter.drawText(QRectF(x, frame.top(), inner.right() - x, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                                 q(tamsel::tr("Not Responding")));
            }
            // Drawn last and filled, so it stays readable where it had to move left over the name.
            if (content.offersForceQuit) {
                const QRectF button = forceQuitFrame(index);
                painter.setPen(QPen(color(look_.border), 1));
                painter.setBrush(color(look_.contentBackground));
                painter.drawRoundedRect(button.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
                painter.setFont(listFont(11));
                painter.setPen(ink);
                painter.drawText(button, Qt::AlignCenter, q(tamsel::tr("Force Quit")));
            }
            break;
        }
        case Column::pid:
            painter.setFont(digits);
            painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, q(content.pid));
            break;
        case Column::user:
            painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(q(content.user), Qt::ElideRight, inner.width()));
            break;
        case Column::kind: painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, q(content.kind)); break;
        case Column::cpu:
        case Column::memory: {
            const auto& heat = c.column == Column::cpu ? content.cpuHeat : content.memoryHeat;
            // The tint fills the whole cell without the inset, so tinted columns meet without
            // gaps, and it goes down before the number.
            if (heat) painter.fillRect(cell, DrawingPainter::qColor(*heat));
            painter.setFont(digits);
            painter.setPen(ink);
            painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, q(c.column == Column::cpu ? content.cpu : content.memory));
            break;
        }
        }
    }
}

}  // namespace tamsel
