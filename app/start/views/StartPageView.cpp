/*
 * Lays out one Start menu page as a list of items, paints them in a single widget inside the
 * scroll area and turns pointer, key and menu input into calls on the model, the store or the
 * owner's callbacks. refresh() alone rebuilds layout_; hit tests, drawing, the name field and the
 * accessibility elements read it afterwards, so an item index holds only until the next refresh.
 * Actions don't patch the page: it follows the signals of the store, the catalogue and the model.
 * Scrolling keeps the layout and only realigns the accessibility elements.
 */
#include "app/start/views/StartPageView.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include "app/start/StartMenuActions.h"
#include "app/taskbar/ViewMenus.h"
#include "app/start/views/ThinScrollBar.h"
#include "app/taskbar/DrawingPainter.h"
#include "core/KeptConnection.h"
#include "core/Localization.h"
#include "platform/MenuPresenter.h"
#include "platform/Screens.h"

namespace tamsel {

namespace {

using PageKind = StartPageLayout::PageItem::Kind;

Point pagePointOf(const QMouseEvent* event) { return {event->position().x(), event->position().y()}; }

// Origin and size are rounded separately: x 10.4 with width 20.4 gives 10 and 20, so the right
// edge falls at 30, not 31.
QRect pageQRect(const Rect& r) {
    return QRect(static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(r.minY())),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

}  // namespace

// The page's items in one widget as tall as the page.
class StartPageView::Content final : public QWidget {
public:
    explicit Content(StartPageView& view) : QWidget(view.viewport()), view_(view) {
        // Without tracking, moves arrive only while a button is down and nothing would light up
        // under the pointer.
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawingPainter::paint(painter, view_.drawing(), SymbolRegistry::shared());
    }
    // Items are painted, not widgets, so the tip is looked up by position. An empty tip also hides
    // the one left from the item before.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return QWidget::event(event);
        auto* help = static_cast<QHelpEvent*>(event);
        const auto index = view_.layout_.buttonAt({help->pos().x() * 1.0, help->pos().y() * 1.0});
        const std::string tip = index ? StartPageLayout::toolTip(view_.layout_.items[*index]) : std::string();
        if (tip.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this);
        }
        return true;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const Point p = pagePointOf(event);
        view_.pointerAt(p);
        if (!(event->buttons() & Qt::LeftButton) || !pressedAt_) return;
        if ((event->position() - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
        // The item under the press is dragged, not the one the pointer has reached by now.
        auto data = view_.dragDataAt({pressedAt_->x(), pressedAt_->y()});
        // Cleared before exec() runs its own event loop, and also when there is nothing to drag:
        // once the pointer has gone the drag distance, the release no longer clicks.
        pressedAt_.reset();
        if (!data) return;
        auto* drag = new QDrag(this);
        // The drag takes ownership of the data, and Qt disposes of the drag itself.
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction | Qt::LinkAction);
    }
    void leaveEvent(QEvent*) override { view_.pointerAt(std::nullopt); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            pressedAt_ = event->position();
            return;
        }
        if (event->button() != Qt::RightButton) return QWidget::mousePressEvent(event);
        if (const auto menu = view_.menuAt(pagePointOf(event)))
            view_.popUp(*menu, event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
        const bool pressedHere = pressedAt_.has_value();
        pressedAt_.reset();
        if (!pressedHere) return;
        // The item under the release point is clicked. It lies close to the press, since
        // mouseMoveEvent() forgets a press that strayed the drag distance.
        view_.clickAt(pagePointOf(event));
    }

private:
    StartPageView& view_;
    std::optional<QPointF> pressedAt_;
};

// The group name field: Return saves, Escape leaves.
class StartPageView::NameField final : public QLineEdit {
public:
    NameField(StartPageView& view, QWidget* parent) : QLineEdit(parent), view_(view) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Ending the renaming reaches syncRenameField(), which hides this field and schedules its
        // deletion while this handler still runs, so nothing may touch the field after the call.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return view_.commitRename();
        if (event->key() == Qt::Key_Escape) return view_.cancelRename();
        QLineEdit::keyPressEvent(event);
    }

private:
    StartPageView& view_;
};

StartPageView::StartPageView(Page page, StartMenuModel& model, SettingsStore& store, AppCatalog& catalog,
                             IconCache& icons, const ThemeStyle& style, const platform::Platform& platform,
                             QWidget* parent)
    : QScrollArea(parent), page_(page), model_(model), store_(store), catalog_(catalog), icons_(icons), style_(style),
      platform_(platform) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThinScrollBar::dress(*this, style);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    content_ = new Content(*this);
    setWidget(content_);
    // The scroll area fills what it holds; the popup's background shows through instead.
    content_->setAutoFillBackground(false);
    // Connected after content_ exists, as each handler uses it. A changed group name needs no new
    // layout, because the layout takes the renamed group's id but not the typed name.
    connections_ = {keepConnected(store_.published, [this] { refresh(); }),
                    keepConnected(catalog_.appsChanged, [this](const std::vector<AppEntry>&) { refresh(); }),
                    keepConnected(model_.renamingGroup.changed, [this](const std::optional<Uuid>&) { refresh(); }),
                    keepConnected(model_.groupName.changed, [this](const std::string&) { syncRenameField(); })};
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, content_, [this] { syncElements(); });
    refresh();
}

StartPageView::~StartPageView() = default;

void StartPageView::refresh() {
    // A viewport without width yet still gives the layout a width of 1.
    const double width = std::max(1, viewport()->width());
    switch (page_) {
        case Page::pinned:
        case Page::windows10Tiles:
            // Items hold indices into lists_.groups, so lists_ and layout_ must be replaced
            // together.
            lists_ = StartMenuLists::make(store_, StartMenuLists::catalogResolver(catalog_));
            layout_ = page_ == Page::pinned
                          ? StartPageLayout::pinnedPage(lists_, width, model_.renamingGroup.get(), measure_)
                          : StartPageLayout::windows10Tiles(lists_, width, measure_);
            break;
        case Page::allApps:
        case Page::windows10List:
        case Page::letterGrid:
            letters_ = LetterIndex::sections(catalog_.apps());
            layout_ = page_ == Page::allApps      ? StartPageLayout::allAppsList(letters_, width, measure_)
                      : page_ == Page::letterGrid ? StartPageLayout::letterGrid(LetterIndex::gridLetters(letters_.letters),
                                                                                letters_, width)
                                                  : StartPageLayout::windows10List(letters_, width, measure_);
            break;
    }
    // With 9 items left, a hovered index of 9 is dropped, as the last valid one is 8.
    if (hovered_ && *hovered_ >= layout_.items.size()) hovered_.reset();
    // Rounded up so that the last fraction of a point can be scrolled to: 812.3 becomes 813. A new
    // height may show or hide the scroll bar, which changes the viewport's width and leads back
    // here through resizeEvent().
    content_->resize(static_cast<int>(width), static_cast<int>(std::ceil(layout_.height)));
    // Follows the resize because ensureVisible() can only scroll within the range of the new
    // height; the elements come next, as they depend on where that left the page.
    syncRenameField();
    syncElements();
    content_->update();
}

void StartPageView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    refresh();
}

void StartPageView::pointerAt(std::optional<Point> p) {
    const auto now = p ? layout_.buttonAt(*p) : std::nullopt;
    // Moves within one item end here, so the page repaints only when the lit item changes.
    if (now == hovered_) return;
    hovered_ = now;
    content_->update();
}

void StartPageView::clickAt(Point p) {
    const auto index = layout_.buttonAt(p);
    if (!index) return;
    // Acting may redraw the page: the item is copied first.
    const StartPageLayout::PageItem item = layout_.items[*index];
    switch (item.kind) {
        case PageKind::tile:
        case PageKind::windows10Tile:
        case PageKind::row:
            // Items of these three kinds must carry an entry.
            if (model_.onLaunch) model_.onLaunch(*item.entry);
            break;
        case PageKind::allApps: model_.showAllApps.set(true); break;
        case PageKind::letterButton:
            if (onLetterButton) onLetterButton();
            break;
        case PageKind::letterCell:
            if (onLetter) onLetter(item.text);
            break;
        case PageKind::groupHeader: {
            const StartGroup& group = lists_.groups[*item.group].group;
            store_.setStartGroupCollapsed(group.id, !group.isCollapsed);
            break;
        }
        // Opens the same menu as a right click, found through the middle of the frame but placed
        // at its lower left corner: a frame from y 40 to 60 is looked up at 50 and opens its menu
        // at 60.
        case PageKind::groupOptions: {
            const QPoint corner = content_->mapToGlobal(QPoint(static_cast<int>(item.frame.minX()),
                                                               static_cast<int>(item.frame.maxY())));
            if (const auto menu = menuAt({item.frame.midX(), item.frame.midY()})) popUp(*menu, corner);
            break;
        }
        default: break;
    }
}

std::optional<platform::Menu> StartPageView::menuAt(Point p) {
    const auto index = layout_.buttonAt(p);
    if (!index) return std::nullopt;
    const StartPageLayout::PageItem& item = layout_.items[*index];
    if (item.kind == PageKind::groupOptions) {
        const auto& block = lists_.groups[*item.group];
        return StartMenuActions::groupMenu(block.group, block.index, store_, model_);
    }
    if (!item.entry) return std::nullopt;
    std::optional<StartGroup> group;
    // Pages built from letters_ never fill lists_, so their items must have no group.
    if (item.group) group = lists_.groups[*item.group].group;
    return StartMenuActions::appContextMenu(*item.entry, group, store_, model_);
}

std::unique_ptr<QMimeData> StartPageView::dragDataAt(Point p) const {
    const auto index = layout_.buttonAt(p);
    if (!index || !layout_.items[*index].entry) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(layout_.items[*index].entry->url))});
    return data;
}

void StartPageView::scrollToLetter(const std::string& letter) {
    // The bar clamps the value: on a page of 1000 in a viewport of 400, a section at 850 scrolls
    // only to 600.
    if (const auto top = StartPageLayout::sectionTop(layout_, letter))
        verticalScrollBar()->setValue(static_cast<int>(std::lround(*top)));
}

void StartPageView::popUp(const platform::Menu& menu, QPoint global) {
    if (!platform_.menus) return;
    ViewMenus::popUp(*this, *platform_.menus, menu, ViewMenus::screenPoint(global, platform_.screens));
}

void StartPageView::commitRename() {
    const auto id = model_.renamingGroup.get();
    if (!id) return;
    // textEdited reports only what the user types, so text put into the field by code is picked up
    // here.
    if (renameField_) model_.groupName.set(renameField_->text().toStdString());
    store_.renameStartGroup(*id, model_.groupName.get());
    // Comes last: clearing the group removes the field, whose text was needed above.
    model_.renamingGroup.set(std::nullopt);
}

// Writes nothing to the store; the field goes with the refresh that this change sets off.
void StartPageView::cancelRename() { model_.renamingGroup.set(std::nullopt); }

void StartPageView::syncRenameField() {
    const StartPageLayout::PageItem* fieldItem = nullptr;
    for (const auto& item : layout_.items)
        if (item.kind == PageKind::renameField) fieldItem = &item;
    if (!fieldItem) {
        if (renameField_) {
            // A key of the field may be what ended the renaming: it goes once that key is done.
            renameField_->hide();
            renameField_->deleteLater();
            // Forgotten at once, though deletion is still pending, so that a renaming started
            // meanwhile gets a new field.
            renameField_ = nullptr;
        }
        fieldGroup_.reset();
        return;
    }
    // Worked out before fieldGroup_ is updated below. Selecting on every sync would break typing:
    // after "W" the selected letter would be replaced by the "o" of "Work".
    const bool fresh = !renameField_ || fieldGroup_ != model_.renamingGroup.get();
    if (!renameField_) {
        renameField_ = new NameField(*this, content_);
        renameField_->setFrame(false);
        renameField_->setPlaceholderText(QString::fromStdString(tamsel::tr("Group name")));
        QFont font = QtMeasure::systemFont({13, FontSpec::Weight::semibold});
        renameField_->setFont(font);
        QObject::connect(renameField_, &QLineEdit::textEdited, renameField_,
                         [this](const QString& text) { model_.groupName.set(text.toStdString()); });
    }
    fieldGroup_ = model_.renamingGroup.get();
    const QString text = QString::fromStdString(model_.groupName.get());
    // Typing comes back here through groupName. Setting equal text again would send the caret to
    // the end, so a letter typed in the middle would lose its place. setText() doesn't emit
    // textEdited, so no loop arises.
    if (renameField_->text() != text) renameField_->setText(text);
    renameField_->setGeometry(pageQRect(fieldItem->frame));
    renameField_->show();
    if (fresh) {
        renameField_->selectAll();
        renameField_->setFocus();
        ensureVisible(0, static_cast<int>(fieldItem->frame.midY()));
    }
}

// Assistive technologies read the items in view by name.
void StartPageView::syncElements() {
    const int top = verticalScrollBar()->value();
    const Rect visible{0, static_cast<double>(top), static_cast<double>(viewport()->width()),
                       static_cast<double>(viewport()->height())};
    // Elements are reused in order. When 15 were in view and now 12 are, the first 12 get new
    // names and places and the last 3 are deleted below.
    size_t count = 0;
    for (const auto& item : layout_.items) {
        if (!item.isButton() || !visible.intersects(item.frame)) continue;
        if (count == elements_.size()) {
            auto* element = new QWidget(content_);
            // The elements lie over the page, so pointer events must pass through them to the
            // content.
            element->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A child added to a parent already on screen stays hidden until shown.
            element->show();
            elements_.push_back(element);
        }
        QWidget* element = elements_[count++];
        element->setAccessibleName(QString::fromStdString(StartPageLayout::accessibilityLabel(item)));
        element->setAccessibleDescription(QString::fromStdString(StartPageLayout::accessibilityHint(item, lists_)));
        element->setToolTip(QString::fromStdString(StartPageLayout::toolTip(item)));
        element->setGeometry(pageQRect(item.frame));
    }
    while (elements_.size() > count) {
        // Deleting a child also takes it off content_, which owns the others and deletes them with
        // itself.
        delete elements_.back();
        elements_.pop_back();
    }
}

Drawing StartPageView::drawing() const {
    const int top = verticalScrollBar()->value();
    // In page coordinates: scrolled to 600 with a viewport 400 high, it spans 600 to 1000.
    const Rect visible{0, static_cast<double>(top), static_cast<double>(viewport()->width()),
                       static_cast<double>(viewport()->height())};
    IconCache* icons = &icons_;
    return StartPageLayout::pageDrawing(layout_, lists_, style_, content_->width(), hovered_, visible,
                                        [icons](const std::string& path) { return icons->icon(path); }, measure_);
}

}  // namespace tamsel
