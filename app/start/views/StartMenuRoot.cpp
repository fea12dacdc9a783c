/*
 * Builds, paints and drives the Start menu while it is open, and shrinks to a 1 by 1 widget while
 * it is closed. When the model's isActive changes, activeChanged() drops the old Content and, on
 * opening, builds a new one in the theme set at that moment. Content holds the search field, the
 * result list, the pages and the click targets as child widgets, and paints the frame, footer and
 * all-apps header itself. The query and the all-apps flag live in the model, the letter grid's
 * state in the root; Content::follow() reads them all and decides what stands in the body.
 */
#include "app/start/views/StartMenuRoot.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/start/OpenSettingsPane.h"
#include "app/start/SearchCommands.h"
#include "app/start/SearchModel.h"
#include "app/start/StartMenuActions.h"
#include "app/taskbar/PopupPalette.h"
#include "app/taskbar/ViewMenus.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "app/taskbar/QtMeasure.h"
#include "core/KeptConnection.h"
#include "core/Text.h"
#include "platform/Appearance.h"
#include "platform/FileSystem.h"
#include "platform/MenuPresenter.h"
#include "platform/ProcessInfo.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

// Rounds each value on its own, halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
QRect startQRect(const Rect& r) {
    return QRect(static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(r.minY())),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

// Rounds up, so a fractional size does not cut off the last row or column: 560.2 becomes 561.
QSize startQSize(Size size) {
    return QSize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
}

// A footer or rail button's element: it takes the click and carries the tooltip and label; the
// root draws it.
class StartChromeButtonView final : public QWidget {
public:
    StartChromeButtonView(const StartMenuLayout::ChromeButton& button, std::function<void()> action, QWidget* parent)
        : QWidget(parent), action_(std::move(action)) {
        setGeometry(startQRect(button.frame));
        setToolTip(QString::fromStdString(button.toolTip));
        setAccessibleName(QString::fromStdString(button.accessibilityLabel));
        setCursor(Qt::ArrowCursor);
    }
    void click() {
        if (action_) action_();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Letting go outside the button cancels the click. The position is rounded first, so a
        // button 48 wide takes x from 0 to 47.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
    }

private:
    std::function<void()> action_;
};

}  // namespace

// The menu of one opening, in the theme of that opening.
class StartMenuRoot::Content final : public QWidget {
public:
    Content(StartMenuRoot& root, const platform::Platform& platform, TaskbarTheme theme)
        : QWidget(&root),
          style(theme, platform::colorSchemeOf(platform.appearance)),
          frames(StartMenuLayout::rootFrames(theme, measure)),
          reduceTransparency_(platform.appearance && platform.appearance->reduceTransparency()),
          root_(root),
          backdrop_(*this, platform.materials) {
        // paintEvent() clips to a rounded outline; what lies outside its corners is left unpainted
        // and has to show through.
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(startQSize(StartMenuLayout::rootSize(theme)));
        // The fields and the scroll bars inside draw in the popup's look.
        dressPopup(*this, style);
        // The main loop is dereferenced here and for the power actions, so it must be set; the
        // appearance, process info, workspace, files and menus may be null and are checked.
        field = new StartSearchField(fieldValue(), *platform.mainLoop, this);
        field->setGeometry(startQRect(frames.field));
        list = new SearchResultsList(root.model_.search(), style, platform, this);
        list->setGeometry(startQRect(frames.body));
        const bool columns = StartMenuLayout::usesColumns(theme);
        // The pages made for the body share its frame with the result list and lie on top of each
        // other; follow() shows one of them at a time.
        auto makePage = [&](StartPageView::Page kind, const Rect& frame) {
            auto* made = new StartPageView(kind, root.model_, root.store_, root.catalog_, root.icons_, style, platform, this);
            made->setGeometry(startQRect(frame));
            return made;
        };
        // The tiles frame is filled for windows10 alone, so usesColumns() and rootFrames() have to
        // agree on the theme before it is dereferenced.
        page = makePage(columns ? StartPageView::Page::windows10Tiles : StartPageView::Page::pinned,
                        columns ? *frames.tiles : frames.body);
        if (columns) {
            appsList = makePage(StartPageView::Page::windows10List, frames.body);
            letterGrid = makePage(StartPageView::Page::letterGrid, frames.body);
            // The way round: a letter button in the list opens the grid, and a letter picked there
            // goes through jumpToLetter(), which brings the list back scrolled to it.
            appsList->onLetterButton = [this] { root_.setShowsLetterGrid(true); };
            letterGrid->onLetter = [this](const std::string& letter) { root_.jumpToLetter(letter); };
        } else {
            allApps = StartMenuLayout::allAppsFrames(frames.body, measure);
            appsList = makePage(StartPageView::Page::allApps, allApps->list);
        }
        userName = platform.processInfo ? platform.processInfo->fullUserName() : std::string();
        buttons = StartMenuLayout::chromeButtons(frames, theme, userName, measure);
        for (const auto& button : buttons) {
            // The closure takes its own copy of the button. buttonViews keeps the order of
            // buttons, which gives clickChromeButton() its index.
            auto* element = new StartChromeButtonView(button, [this, button] { root_.chromeAction(button); }, this);
            element->show();
            buttonViews.push_back(element);
        }
        // Called directly, because the root's content_ is not set until this constructor has
        // returned.
        follow();
    }

    // Built anew on each follow(). The closures read the model when they are called, while
    // focusToken is the value at the time of building, so the field learns of a new token through
    // update().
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
        // Refreshed before it is shown, so the rows of an earlier query do not appear first.
        if (searching) list->refresh();
        list->setVisible(searching);
        const bool columns = StartMenuLayout::usesColumns(style.theme);
        if (columns) {
            // The tiles stand beside the list whatever it shows.
            page->setVisible(true);
            // Of the result list, the letter grid and the apps list exactly one is visible. A
            // search hides the grid without clearing showsLetterGrid_, so the grid returns when
            // the text is emptied.
            const bool grid = !searching && root_.showsLetterGrid_;
            const bool listed = !searching && !root_.showsLetterGrid_;
            letterGrid->setVisible(grid);
            appsList->setVisible(listed);
            // The letter waits while a search or the grid covers the list. It is cleared once
            // used; otherwise each later follow() would scroll back to it and undo the user's own
            // scrolling.
            if (listed && root_.jumpLetter_) {
                appsList->scrollToLetter(*root_.jumpLetter_);
                root_.jumpLetter_.reset();
            }
        } else {
            // A search takes precedence over the all-apps page but leaves the model's flag alone
            // here.
            const bool all = !searching && root_.model_.showAllApps.get();
            page->setVisible(!searching && !all);
            appsList->setVisible(all);
            showsAllAppsHeader = all;
        }
        // The all-apps header is painted by this widget, not by a child, so it needs a repaint to
        // come or go.
        update();
    }

    // Has to be declared before frames, whose initializer already uses it: members are initialized
    // in the order of their declaration.
    QtMeasure measure;
    ThemeStyle style;
    StartMenuLayout::RootFrames frames;
    StartSearchField* field = nullptr;
    SearchResultsList* list = nullptr;
    StartPageView* page = nullptr;
    // The all-apps list of the single column, or the windows10 list.
    StartPageView* appsList = nullptr;
    StartPageView* letterGrid = nullptr;
    // Empty in windows10, where the list fills the whole body and has no header.
    std::optional<StartMenuLayout::AllAppsFrames> allApps;
    // Set by follow() in the one-column themes alone; it switches both the painting of the header
    // and the click on Back.
    bool showsAllAppsHeader = false;
    std::string userName;
    std::vector<StartMenuLayout::ChromeButton> buttons;
    std::vector<StartChromeButtonView*> buttonViews;

protected:
    // Back is painted, not a widget, so its click is found by testing the release point against
    // its frame. Both are in this widget's coordinates.
    void mouseReleaseEvent(QMouseEvent* event) override {
        const Point p{event->position().x(), event->position().y()};
        if (event->button() == Qt::LeftButton && showsAllAppsHeader && allApps && allApps->back.contains(p)) {
            root_.model_.showAllApps.set(false);
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    // Paints from back to front: popup background, chrome, footer, all-apps header, then the
    // border. Child widgets draw over all of it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(0, 0, width(), height());
        const double radius = StartMenuLayout::cornerRadius(style);
        QPainterPath outline;
        outline.addRoundedRect(frame, radius, radius);
        painter.save();
        painter.setClipPath(outline);
        DrawingPainter::paintLayers(painter, style.popupBackground(reduceTransparency_), frame, &backdrop_);
        DrawingPainter::paint(painter, StartMenuLayout::chromeDrawing(frames, style, measure), SymbolRegistry::shared());
        DrawingPainter::paint(painter, StartMenuLayout::footerDrawing(frames, style, buttons, userName, measure),
                              SymbolRegistry::shared());
        if (showsAllAppsHeader && allApps)
            DrawingPainter::paint(painter, StartMenuLayout::allAppsHeaderDrawing(*allApps, style, measure),
                                  SymbolRegistry::shared());
        painter.restore();
        // The outline over everything, 1 wide.
        QPainterPath border;
        // A pen 1 wide is centred on its path. Half a point inside, the left edge covers x from 0
        // to 1; on the frame itself half of it would be cut off.
        border.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(QPen(DrawingPainter::qColor(style.topBorder), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
    }

private:
    bool reduceTransparency_ = false;
    StartMenuRoot& root_;
    MaterialBackdrop backdrop_;
};

StartMenuRoot::StartMenuRoot(StartMenuModel& model, SettingsStore& store, AppCatalog& catalog, IconCache& icons,
                             const platform::Platform& platform, QWidget* parent)
    : QWidget(parent), model_(model), store_(store), catalog_(catalog), icons_(icons), platform_(platform) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(startQSize(StartMenuLayout::hiddenSize));
    connections_ = {keepConnected(model_.published, [this] { publishedChanged(); }),
                    keepConnected(model_.isActive.changed, [this](const bool& active) { activeChanged(active); })};
    // The signal reports later changes, so a model that is already active is taken up here by
    // hand.
    activeChanged(model_.isActive.get());
}

StartMenuRoot::~StartMenuRoot() = default;

// Goes by the theme the content was built in, not the store's present one, so the size fits what
// is shown even if the setting changes while the menu is open.
Size StartMenuRoot::fittingSize() const {
    return content_ ? StartMenuLayout::rootSize(content_->style.theme) : StartMenuLayout::hiddenSize;
}

StartSearchField* StartMenuRoot::field() { return content_ ? content_->field : nullptr; }
SearchResultsList* StartMenuRoot::resultsList() { return content_ ? content_->list : nullptr; }
StartPageView* StartMenuRoot::page() { return content_ ? content_->page : nullptr; }
StartPageView* StartMenuRoot::appsList() { return content_ ? content_->appsList : nullptr; }
StartPageView* StartMenuRoot::letterGrid() { return content_ ? content_->letterGrid : nullptr; }

std::vector<QWidget*> StartMenuRoot::chromeButtons() {
    if (!content_) return {};
    return {content_->buttonViews.begin(), content_->buttonViews.end()};
}

// Takes the same path as a mouse click; a closed menu or an index past the end does nothing.
void StartMenuRoot::clickChromeButton(size_t index) {
    if (content_ && index < content_->buttonViews.size()) content_->buttonViews[index]->click();
}

void StartMenuRoot::setShowsLetterGrid(bool shown) {
    showsLetterGrid_ = shown;
    if (content_) content_->follow();
}

// The letter is stored first because setShowsLetterGrid() runs follow() at once, which scrolls to
// it. The other way round, the list would stay put until the next follow().
void StartMenuRoot::jumpToLetter(const std::string& letter) {
    jumpLetter_ = letter;
    setShowsLetterGrid(false);
}

void StartMenuRoot::clickAllAppsBack() {
    if (content_ && content_->showsAllAppsHeader) model_.showAllApps.set(false);
}

// The menu closes even when the folder is unknown or there is no workspace to open it.
void StartMenuRoot::openUserFolder(const std::optional<std::string>& folder) {
    if (folder && platform_.workspace) platform_.workspace->openURL(Text::fileURL(*folder));
    if (model_.onClose) model_.onClose();
}

// Runs the action of a clicked footer or rail button. The accounts and folder actions close the
// menu here; settings is left to its callback, and logging off to StartMenuActions.
void StartMenuRoot::chromeAction(const StartMenuLayout::ChromeButton& button) {
    using Action = StartMenuLayout::ChromeButton::Action;
    switch (button.action) {
        case Action::none: return;
        case Action::userAccounts:
            if (platform_.workspace) openSettingsPane(*platform_.workspace, "com.apple.Users-Groups-Settings.extension");
            if (model_.onClose) model_.onClose();
            return;
        case Action::documents: return openUserFolder(platform_.files ? platform_.files->documentsDirectory() : std::nullopt);
        case Action::pictures: return openUserFolder(platform_.files ? platform_.files->picturesDirectory() : std::nullopt);
        case Action::settings:
            if (model_.onOpenSettings) model_.onOpenSettings();
            return;
        case Action::logOff: return StartMenuActions::runPowerAction(PowerAction::logOut, model_, *platform_.mainLoop);
        case Action::power:
        case Action::turnOff: {
            if (!platform_.menus || !content_) return;
            platform::Menu menu;
            menu.items = button.action == Action::power
                             ? StartMenuActions::powerMenuItems(StartMenuActions::powerMenuActions, model_, *platform_.mainLoop)
                             : StartMenuActions::powerMenuItems(StartMenuActions::xpPowerMenuActions, model_,
                                                                *platform_.mainLoop);
            // The menu is anchored at the button's lower left corner: a 48 by 44 button at (0,
            // 512) gives (0, 556) in the content, which is then mapped to the screen.
            const QPoint corner =
                content_->mapToGlobal(QPoint(static_cast<int>(button.frame.minX()), static_cast<int>(button.frame.maxY())));
            ViewMenus::popUp(*content_, *platform_.menus, std::move(menu), ViewMenus::screenPoint(corner, platform_.screens));
            return;
        }
    }
}
const StartMenuLayout::RootFrames* StartMenuRoot::frames() const { return content_ ? &content_->frames : nullptr; }
const ThemeStyle* StartMenuRoot::style() const { return content_ ? &content_->style : nullptr; }

// Each opening gets a new Content, so a changed theme, colour scheme or user name shows the next
// time the menu opens.
void StartMenuRoot::activeChanged(bool active) {
    if (content_) {
        // A key of the field may be what closed the menu, or a menu opened from the content may
        // still be open: the content goes once both are over.
        ViewMenus::letGo(*content_);
        // The old widget may live on for a while, but from here the accessors and
        // publishedChanged() treat the menu as closed.
        content_ = nullptr;
    }
    if (active) {
        content_ = new Content(*this, platform_, store_.settings().theme);
        // A child added to a parent that is already visible stays hidden until it is shown.
        content_->show();
    }
    setFixedSize(startQSize(fittingSize()));
    update();
}

// Changes while the menu is closed need no handling: a new Content calls follow() itself.
void StartMenuRoot::publishedChanged() {
    if (content_) content_->follow();
}

void StartMenuRoot::moveSelection(int delta) { SearchCommands::moveSelection(model_.search(), delta); }

void StartMenuRoot::submitSelection() { model_.search().openSelected(); }

// Works in two steps: with "cal" typed, the first cancel empties the field and the next closes the
// menu. A lone space counts as text too.
void StartMenuRoot::cancelSearch() {
    if (!model_.query().empty()) {
        model_.setQuery("");
        return;
    }
    // Calls a copy, which stays valid even if the handler replaces onClose while it runs.
    if (const auto close = model_.onClose) close();
}

}  // namespace tamsel
