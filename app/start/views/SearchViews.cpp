/*
 * Ties the search model to its widgets. Publications and selection changes come in through kept
 * connections, and typing, keys and clicks go back as calls on the model. Sizes, hit tests and row
 * drawing are left to SearchLayout, so the list paints a row and finds it under the pointer from
 * the same geometry. The root and the bare box field both feed a StartSearchField with a Value of
 * closures, which is built anew at each publication.
 */
#include "app/start/views/SearchViews.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include "app/start/SearchCommands.h"
#include "app/taskbar/PopupPalette.h"
#include "app/taskbar/ViewMenus.h"
#include "app/start/views/ThinScrollBar.h"
#include "app/taskbar/DrawingPainter.h"
#include "core/KeptConnection.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/MenuPresenter.h"
#include "platform/Screens.h"

namespace tamsel {

namespace {

Point searchPointOf(const QMouseEvent* event) { return {event->position().x(), event->position().y()}; }

}  // namespace

// --- SearchResultsList ---

// The list's content: every row drawn in one widget as tall as the rows.
class SearchResultsList::Content final : public QWidget {
public:
    // Mouse tracking delivers moves with no button held, which the hover highlight needs.
    explicit Content(SearchResultsList& list) : list_(list) {
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawingPainter::paint(painter, list_.drawing(), SymbolRegistry::shared());
    }
    // Event positions are in this widget's own space, which scrolls with the rows, so no scroll
    // offset has to be added before the hit test.
    void mouseMoveEvent(QMouseEvent* event) override { list_.pointerAt(searchPointOf(event)); }
    void leaveEvent(QEvent*) override { list_.pointerAt(std::nullopt); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::RightButton) return QWidget::mousePressEvent(event);
        const auto menu = list_.menuAt(searchPointOf(event));
        // Without a row under the pointer or a menu presenter, the right click has no effect.
        if (!menu || !list_.platform_.menus) return;
        ViewMenus::popUp(*this, *list_.platform_.menus, *menu,
                         ViewMenus::screenPoint(event->globalPosition(), list_.platform_.screens));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
        list_.clickAt(searchPointOf(event));
    }

private:
    SearchResultsList& list_;
};

SearchResultsList::SearchResultsList(SearchModel& model, const ThemeStyle& style, const platform::Platform& platform,
                                     QWidget* parent)
    : QScrollArea(parent), model_(model), style_(style), platform_(platform) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThinScrollBar::dress(*this, style);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    content_ = new Content(*this);
    // setWidget takes ownership of the content and switches its background filling on, so the
    // filling can be turned off only after this call.
    setWidget(content_);
    // The scroll area fills what it holds; the popup's background shows through instead.
    content_->setAutoFillBackground(false);
    // The handlers capture this, and connections_ keeps them for the list's lifetime. A selection
    // change has its own handler because it also scrolls.
    connections_ = {keepConnected(model_.published, [this] { refresh(); }),
                    keepConnected(model_.selection.changed, [this](const int& selection) { selectionChanged(selection); })};
    refresh();
}

// Copies the rows from the model and fits the content to them. The hovered index is kept if it
// still falls within the new rows, even when another result now stands there; otherwise it is
// cleared, so that it never points past the end.
void SearchResultsList::refresh() {
    rows_ = model_.visibleRows();
    if (hovered_ && *hovered_ >= rows_.size()) hovered_.reset();
    const int width = std::max(1, viewport()->width());
    // An empty list still gets a height of 60, so that the words of drawEmpty have room.
    const double height = rows_.empty() ? 60 : SearchLayout::contentHeight(rows_.size());
    content_->resize(width, static_cast<int>(std::ceil(height)));
    content_->update();
}

void SearchResultsList::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    refresh();
}

// The refresh comes first because the bounds check and the scroll range both depend on the current
// rows and content height. A selection outside the rows, such as -1, scrolls nothing.
void SearchResultsList::selectionChanged(int selection) {
    refresh();
    if (selection < 0 || static_cast<size_t>(selection) >= rows_.size()) return;
    const double top = SearchLayout::rowTop(static_cast<size_t>(selection));
    const double half = SearchLayout::rowHeight / 2;
    // Aims at the middle of the row with half a row as margin, which brings the whole row into
    // view. A row is 40 + 2 * 6 = 52 high, so for a top of 108 the point is 134 and the margin 26,
    // covering 108 to 160.
    ensureVisible(0, static_cast<int>(top + half), 0, static_cast<int>(half));
}

void SearchResultsList::pointerAt(std::optional<Point> p) {
    const auto now = p ? SearchLayout::rowAt(*p, content_->width(), rows_.size()) : std::nullopt;
    // Moves within one row end here, so a repaint happens only when the highlight changes.
    if (now == hovered_) return;
    hovered_ = now;
    content_->update();
}

void SearchResultsList::clickAt(Point p) {
    const auto index = SearchLayout::rowAt(p, content_->width(), rows_.size());
    if (!index) return;
    // Opening hides the search and empties the rows: it gets a copy.
    const SearchResult row = rows_[*index];
    model_.open(row);
}

// The menu's actions hold the model and copies of the row and its id, not the list or an index.
// They still act on the row that was clicked if the list refreshes while the menu is open, but the
// model must outlive the menu.
std::optional<platform::Menu> SearchResultsList::menuAt(Point p) {
    const auto index = SearchLayout::rowAt(p, content_->width(), rows_.size());
    if (!index) return std::nullopt;
    const SearchResult row = rows_[*index];
    SearchModel* model = &model_;
    return SearchLayout::rowMenu(row, [model, row] { model->open(row); }, [model, id = row.id()] { model->removeHistory(id); });
}

Drawing SearchResultsList::drawing() const {
    Drawing d;
    const double width = content_->width();
    d.size = {width, static_cast<double>(content_->height())};
    if (rows_.empty()) {
        SearchLayout::drawEmpty(d, model_.query(), width, style_, measure_);
        return d;
    }
    // Read once per drawing, so that all ages are measured from the same moment.
    const Date now = platform_.clock ? platform_.clock->now() : Date{};
    const int selection = model_.selection.get();
    // Rows are inset by 16 on both sides: content 600 wide gives rows 568 wide starting at 16. The
    // hit tests, by contrast, pass the full content width to rowAt.
    for (size_t i = 0; i < rows_.size(); ++i)
        SearchLayout::drawRow(d, rows_[i], {SearchLayout::listPaddingX, SearchLayout::rowTop(i)},
                              width - 2 * SearchLayout::listPaddingX, static_cast<int>(i) == selection, hovered_ == i,
                              style_, now, measure_);
    return d;
}

// --- SearchRoot ---

SearchRoot::SearchRoot(SearchModel& model, SettingsStore& store, const platform::Platform& platform, bool showsField,
                       QWidget* parent)
    : QWidget(parent),
      model_(model),
      platform_(platform),
      style_(store.settings().theme, platform::colorSchemeOf(platform.appearance)),
      reduceTransparency_(platform.appearance && platform.appearance->reduceTransparency()),
      frames_(SearchLayout::rootFrames(showsField)) {
    setAttribute(Qt::WA_TranslucentBackground);
    dressPopup(*this, style_);
    setFixedSize(static_cast<int>(SearchLayout::rootSize.width), static_cast<int>(SearchLayout::rootSize.height));
    // Fractions are dropped, since child widgets stand on whole units.
    const auto qRect = [](const Rect& r) {
        return QRect(static_cast<int>(r.minX()), static_cast<int>(r.minY()), static_cast<int>(r.width()),
                     static_cast<int>(r.height()));
    };
    if (frames_.field) {
        // The field needs the platform's main loop, which is dereferenced without a test.
        field_ = new StartSearchField(fieldValue(), *platform_.mainLoop, this);
        field_->setGeometry(qRect(*frames_.field));
    }
    list_ = new SearchResultsList(model_, style_, platform_, this);
    list_->setGeometry(qRect(frames_.list));
    list_->refresh();
    // The root repaints as well as the field, because the header's title depends on the query.
    published_ = keepConnected(model_.published, [this] {
        if (field_) field_->update(fieldValue());
        QWidget::update();
    });
}

// The closures capture the model's address rather than this widget, and read the query when they
// are called. The focus token is instead a snapshot, so a new one reaches the field only through
// the update at the next publication.
StartSearchField::Value SearchRoot::fieldValue() const {
    SearchModel* model = &model_;
    StartSearchField::Value v;
    v.text = [model] { return model->query(); };
    v.setText = [model](const std::string& text) { model->setQuery(text); };
    // Qualified because inside a QWidget the plain name would find QObject::tr.
    v.placeholder = tamsel::tr("Search");
    v.focusToken = model_.focusToken.get();
    v.onMove = [model](int step) { SearchCommands::moveSelection(*model, step); };
    v.onSubmit = [model] { model->openSelected(); };
    v.onCancel = [model] { SearchCommands::cancelSearch(*model); };
    v.fontSize = SearchLayout::fieldFontSize;
    return v;
}

void SearchRoot::clickAt(Point p) {
    if (!frames_.settingsButton.contains(p)) return;
    // The handler is copied before it is called, so it stays intact if the call replaces the
    // model's handler or closes this view.
    if (const auto open = model_.onOpenSettings) open();
}

bool SearchRoot::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (frames_.settingsButton.contains(Point{static_cast<double>(help->pos().x()), static_cast<double>(help->pos().y())}))
        QToolTip::showText(help->globalPos(), QString::fromStdString(tamsel::tr("Search settings")), this);
    else
        QToolTip::hideText();
    // Tooltip events count as handled everywhere on the root; away from the button any tooltip
    // still showing is hidden.
    return true;
}

void SearchRoot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, SearchLayout::rootSize.width, SearchLayout::rootSize.height);
    QPainterPath outline;
    outline.addRoundedRect(frame, style_.popupCornerRadius, style_.popupCornerRadius);
    // The save and restore confine the rounded clip to the background layers, so the header and
    // border are painted without it.
    painter.save();
    painter.setClipPath(outline);
    DrawingPainter::paintLayers(painter, style_.popupBackground(reduceTransparency_), frame, &backdrop_);
    painter.restore();
    DrawingPainter::paint(painter, SearchLayout::rootDrawing(frames_, model_.query(), style_, measure_),
                          SymbolRegistry::shared());
    // The outline over everything, 1 wide.
    QPainterPath border;
    // A pen 1 wide is centred on its path, so insetting by 0.5 makes the left edge cover 0 to 1
    // instead of losing half outside the widget.
    border.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), style_.popupCornerRadius, style_.popupCornerRadius);
    painter.setPen(QPen(DrawingPainter::qColor(style_.topBorder), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border);
}

void SearchRoot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    clickAt(searchPointOf(event));
}

// --- SearchBoxField ---

SearchBoxField::SearchBoxField(SearchModel& model, const QColor& textColor, const platform::Platform& platform,
                               QWidget* parent)
    : QWidget(parent), model_(model), textColor_(textColor) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The field must exist before the connection below, whose handler uses it without a test. The
    // main loop is required here too.
    field_ = new StartSearchField(fieldValue(), *platform.mainLoop, this);
    published_ = keepConnected(model_.published, [this] { field_->update(fieldValue()); });
}

// Offers the same model calls as the root's field, but sets an explicit text colour and no
// placeholder.
StartSearchField::Value SearchBoxField::fieldValue() const {
    SearchModel* model = &model_;
    StartSearchField::Value v;
    v.text = [model] { return model->query(); };
    v.setText = [model](const std::string& text) { model->setQuery(text); };
    v.focusToken = model_.focusToken.get();
    v.onMove = [model](int step) { SearchCommands::moveSelection(*model, step); };
    v.onSubmit = [model] { model->openSelected(); };
    v.onCancel = [model] { SearchCommands::cancelSearch(*model); };
    v.textColor = textColor_;
    v.fontSize = SearchLayout::boxFieldFontSize;
    return v;
}

// The constructor gives the field no geometry, so it is this event that first makes it fill the
// widget.
void SearchBoxField::resizeEvent(QResizeEvent*) { field_->setGeometry(rect()); }

}  // namespace tamsel
