#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/shell/support/IconCache.h"
#include "app/start/StartMenuLists.h"
#include "app/start/StartMenuModel.h"
#include "app/start/views/StartPageLayout.h"
#include "app/tracking/AppCatalog.h"
#include "platform/Menu.h"
#include "platform/Platform.h"

#include <QScrollArea>

#include "app/taskbar/QtMeasure.h"

class QLineEdit;
class QMimeData;

namespace tamsel {

// A scrolling page of the Start menu: the pinned page, the windows10 tiles column, the all-apps
// list of either layout or the windows10 letter grid. It takes its lists afresh from the store
// and the catalogue whenever either changes, also while the menu is open, and draws only what
// is in view. Tiles and rows light up under the pointer, run
// their application when clicked, drag out as the bundle's file URL and offer the application
// menu on a right click; a group's header collapses it, its options offer its menu, and the
// group being renamed shows a name field that Return saves and Escape leaves. Main thread.
class StartPageView final : public QScrollArea {
public:
    enum class Page { pinned, windows10Tiles, allApps, windows10List, letterGrid };

    // The model, store, catalogue and icons outlive the view.
    StartPageView(Page page, StartMenuModel& model, SettingsStore& store, AppCatalog& catalog, IconCache& icons,
                  const ThemeStyle& style, const platform::Platform& platform, QWidget* parent = nullptr);
    ~StartPageView() override;

    // Takes the lists again and redraws.
    void refresh();
    const StartPageLists& lists() const { return lists_; }
    const LetterSections& letters() const { return letters_; }
    const StartPageLayout::PageLayout& layout() const { return layout_; }
    std::optional<size_t> hoveredItem() const { return hovered_; }

    // Points are in the page's own space.
    void pointerAt(std::optional<Point> p);
    // A left click released where it was pressed.
    void clickAt(Point p);
    // The menu a right click at the point shows; none off the items that have one.
    std::optional<platform::Menu> menuAt(Point p);
    // What a drag starting at the point carries; none off the tiles and rows.
    std::unique_ptr<QMimeData> dragDataAt(Point p) const;
    // The group name field while a group is renamed.
    QLineEdit* renameField() { return renameField_; }
    // Puts the letter's section at the top; nothing for a letter the page lacks.
    void scrollToLetter(const std::string& letter);
    // A windows10 section's letter button, and an available letter of the grid.
    std::function<void()> onLetterButton;
    std::function<void(const std::string&)> onLetter;
    // Saves the field's name (the store trims and cuts it; a blank one keeps the old name), or
    // leaves it; either way the renaming ends.
    void commitRename();
    void cancelRename();
    // What the page draws now: the items in view.
    Drawing drawing() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Content;
    class NameField;
    void popUp(const platform::Menu& menu, QPoint global);
    void syncRenameField();
    void syncElements();

    Page page_;
    StartMenuModel& model_;
    SettingsStore& store_;
    AppCatalog& catalog_;
    IconCache& icons_;
    ThemeStyle style_;
    platform::Platform platform_;
    QtMeasure measure_;
    Content* content_ = nullptr;
    QLineEdit* renameField_ = nullptr;
    std::optional<Uuid> fieldGroup_;
    StartPageLists lists_;
    LetterSections letters_;
    StartPageLayout::PageLayout layout_;
    std::optional<size_t> hovered_;
    std::vector<QWidget*> elements_;
    std::vector<std::shared_ptr<void>> connections_;
};

}  // namespace tamsel
