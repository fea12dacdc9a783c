#include "app/start/views/StartMenuRoot.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/start/SearchCommands.h"
#include "app/start/SearchModel.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/QtMeasure.h"
#include "platform/Appearance.h"

namespace tamsel {

namespace {

template <class Signal, class Slot>
std::shared_ptr<void> keepStartSlot(Signal& signal, Slot slot) {
    return std::make_shared<typename Signal::ScopedConnection>(signal.connect(std::move(slot)));
}

QRect startQRect(const Rect& r) {
    return QRect(static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(r.minY())),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

QSize startQSize(Size size) {
    return QSize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
}

}  // namespace

// The menu of one opening, in the theme of that opening.
class StartMenuRoot::Content final : public QWidget {
public:
    Content(StartMenuRoot& root, const platform::Platform& platform, TaskbarTheme theme)
        : QWidget(&root),
          style(theme, platform.appearance ? platform.appearance->colorScheme() : platform::ColorScheme::light),
          frames(StartMenuLayout::rootFrames(theme, measure)),
          reduceTransparency_(platform.appearance && platform.appearance->reduceTransparency()),
          root_(root) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(startQSize(StartMenuLayout::rootSize(theme)));
        // With no colour of its own the field takes the appearance's, as the system's control does.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, DrawingPainter::qColor(style.popupForeground));
        palette.setColor(QPalette::PlaceholderText, DrawingPainter::qColor(style.popupForeground.withOpacity(0.5)));
        setPalette(palette);
        field = new StartSearchField(fieldValue(), *platform.mainLoop, this);
        field->setGeometry(startQRect(frames.field));
        list = new SearchResultsList(root.model_.search(), style, platform, this);
        list->setGeometry(startQRect(frames.body));
        const bool columns = StartMenuLayout::usesColumns(theme);
        page = new StartPageView(columns ? StartPageView::Page::windows10Tiles : StartPageView::Page::pinned,
                                 root.model_, root.store_, root.catalog_, root.icons_, style, platform, this);
        page->setGeometry(startQRect(columns ? *frames.tiles : frames.body));
        follow();
    }

    StartSearchField::Value fieldValue() const {
        StartMenuModel* model = &root_.model_;
        StartMenuRoot* root = &root_;
        StartSearchField::Value v;
        v.text = [model] { return model->query(); };
        v.setText = [model](const std::string& text) { model->setQuery(text); };
        v.placeholder = StartMenuLayout::placeholder(style.theme);
        v.focusToken = model->focusToken.get();
        v.onMove = [root](int delta) { root->moveSelection(delta); };
        v.onSubmit = [root] { root->submitSelection(); };
        v.onCancel = [root] { root->cancelSearch(); };
        if (const auto colour = StartMenuLayout::fieldTextColor(style)) v.textColor = DrawingPainter::qColor(*colour);
        v.fontSize = StartMenuLayout::fieldFontSize;
        return v;
    }

    // Any character typed, spaces too, shows the result list in place of the page.
    void follow() {
        field->update(fieldValue());
        const bool searching = !root_.model_.query().empty();
        if (searching) list->refresh();
        list->setVisible(searching);
        // The windows10 tiles stand beside the list whatever it shows.
        page->setVisible(StartMenuLayout::usesColumns(style.theme) || (!searching && !root_.model_.showAllApps.get()));
        update();
    }

    QtMeasure measure;
    ThemeStyle style;
    StartMenuLayout::RootFrames frames;
    StartSearchField* field = nullptr;
    SearchResultsList* list = nullptr;
    StartPageView* page = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(0, 0, width(), height());
        const double radius = StartMenuLayout::cornerRadius(style);
        QPainterPath outline;
        outline.addRoundedRect(frame, radius, radius);
        painter.save();
        painter.setClipPath(outline);
        DrawingPainter::paintLayers(painter, style.popupBackground(reduceTransparency_), frame);
        DrawingPainter::paint(painter, StartMenuLayout::chromeDrawing(frames, style, measure), SymbolRegistry::shared());
        painter.restore();
        // The outline over everything, 1 wide.
        QPainterPath border;
        border.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(QPen(DrawingPainter::qColor(style.topBorder), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
    }

private:
    bool reduceTransparency_ = false;
    StartMenuRoot& root_;
};

StartMenuRoot::StartMenuRoot(StartMenuModel& model, SettingsStore& store, AppCatalog& catalog, IconCache& icons,
                             const platform::Platform& platform, QWidget* parent)
    : QWidget(parent), model_(model), store_(store), catalog_(catalog), icons_(icons), platform_(platform) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(startQSize(StartMenuLayout::hiddenSize));
    connections_ = {keepStartSlot(model_.published, [this] { publishedChanged(); }),
                    keepStartSlot(model_.isActive.changed, [this](const bool& active) { activeChanged(active); })};
    activeChanged(model_.isActive.get());
}

StartMenuRoot::~StartMenuRoot() = default;

Size StartMenuRoot::fittingSize() const {
    return content_ ? StartMenuLayout::rootSize(content_->style.theme) : StartMenuLayout::hiddenSize;
}

StartSearchField* StartMenuRoot::field() { return content_ ? content_->field : nullptr; }
SearchResultsList* StartMenuRoot::resultsList() { return content_ ? content_->list : nullptr; }
StartPageView* StartMenuRoot::page() { return content_ ? content_->page : nullptr; }
const StartMenuLayout::RootFrames* StartMenuRoot::frames() const { return content_ ? &content_->frames : nullptr; }
const ThemeStyle* StartMenuRoot::style() const { return content_ ? &content_->style : nullptr; }

void StartMenuRoot::activeChanged(bool active) {
    if (content_) {
        // A key of the field may be what closed the menu: the field goes once that key is done.
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    if (active) {
        content_ = new Content(*this, platform_, store_.settings().theme);
        content_->show();
    }
    setFixedSize(startQSize(fittingSize()));
    update();
}

void StartMenuRoot::publishedChanged() {
    if (content_) content_->follow();
}

void StartMenuRoot::moveSelection(int delta) { SearchCommands::moveSelection(model_.search(), delta); }

void StartMenuRoot::submitSelection() { model_.search().openSelected(); }

void StartMenuRoot::cancelSearch() {
    if (!model_.query().empty()) {
        model_.setQuery("");
        return;
    }
    if (const auto close = model_.onClose) close();
}

}  // namespace tamsel
