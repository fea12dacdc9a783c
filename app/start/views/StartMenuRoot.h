#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/shell/support/IconCache.h"
#include "app/start/StartMenuModel.h"
#include "app/start/views/SearchViews.h"
#include "app/start/views/StartMenuLayout.h"
#include "app/start/views/StartPageView.h"
#include "app/start/views/StartSearchField.h"
#include "app/tracking/AppCatalog.h"
#include "platform/Platform.h"

#include <QWidget>

namespace tamsel {

// The root view of the Start menu panel. While the model is active it holds the menu of the
// theme the settings name: the themed frame, the windowsXP header band, the search row and the
// body, which shows the pinned page (the windows10 look: its tiles column beside the list)
// and, while a text is typed, the shared search's result list. While the model is
// not active it is a clear 1 x 1 view holding nothing; each opening builds the content anew.
// Main thread.
class StartMenuRoot final : public QWidget {
public:
    // The model, the store, the catalogue, the icons and the platform's run loop outlive the view.
    StartMenuRoot(StartMenuModel& model, SettingsStore& store, AppCatalog& catalog, IconCache& icons,
                  const platform::Platform& platform, QWidget* parent = nullptr);
    ~StartMenuRoot() override;

    // The content's size, or 1 x 1 while hidden.
    Size fittingSize() const;
    bool hasContent() const { return content_ != nullptr; }
    // None while hidden.
    StartSearchField* field();
    SearchResultsList* resultsList();
    // The pinned page, or the windows10 tiles column; none while hidden.
    StartPageView* page();
    // The all-apps list (the windows10 list column); the windows10 letter grid. None while hidden.
    StartPageView* appsList();
    StartPageView* letterGrid();
    // The footer's, the windowsXP bar's or the rail's button elements, in their order.
    std::vector<QWidget*> chromeButtons();
    void clickChromeButton(size_t index);
    void clickAllAppsBack();

    // The windows10 letter jump: kept while the menu is hidden, not reset by an opening.
    bool showsLetterGrid() const { return showsLetterGrid_; }
    void setShowsLetterGrid(bool shown);
    // Brings the list back with the letter's section at its top.
    void jumpToLetter(const std::string& letter);
    const StartMenuLayout::RootFrames* frames() const;
    const ThemeStyle* style() const;

    // The search field's keys: move among the shared search's visible rows without wrapping,
    // open the selected one, and clear the text or else close the menu.
    void moveSelection(int delta);
    void submitSelection();
    void cancelSearch();

private:
    class Content;
    void activeChanged(bool active);
    void chromeAction(const StartMenuLayout::ChromeButton& button);
    // Opens the folder when there is one; closes the menu either way.
    void openUserFolder(const std::optional<std::string>& folder);
    void publishedChanged();

    StartMenuModel& model_;
    SettingsStore& store_;
    AppCatalog& catalog_;
    IconCache& icons_;
    platform::Platform platform_;
    Content* content_ = nullptr;
    bool showsLetterGrid_ = false;
    std::optional<std::string> jumpLetter_;
    std::vector<std::shared_ptr<void>> connections_;
};

}  // namespace tamsel
