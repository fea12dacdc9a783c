#pragma once

#include <optional>
#include <string>
#include <vector>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/start/SearchModel.h"
#include "app/start/views/SearchLayout.h"
#include "app/start/views/StartSearchField.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "platform/Platform.h"

#include <QScrollArea>
#include <QWidget>

#include "app/taskbar/QtMeasure.h"

namespace tamsel {

// The scrolling list of the search model's visible rows, taken afresh at each redraw. A click
// opens a row, a right click offers its menu, and a selection moved by the keyboard scrolls
// into view.
class SearchResultsList final : public QScrollArea {
public:
    SearchResultsList(SearchModel& model, const ThemeStyle& style, const platform::Platform& platform,
                      QWidget* parent = nullptr);

    // Takes the rows again and redraws.
    void refresh();
    const std::vector<SearchResult>& rows() const { return rows_; }
    std::optional<size_t> hoveredRow() const { return hovered_; }
    // The pointer at a point of the list's content; none when it left.
    void pointerAt(std::optional<Point> p);
    // A left click released at a point of the content.
    void clickAt(Point p);
    // The row's menu at a point of the content; none off the rows.
    std::optional<platform::Menu> menuAt(Point p);
    // What the content draws now.
    Drawing drawing() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Content;
    void selectionChanged(int selection);

    SearchModel& model_;
    ThemeStyle style_;
    platform::Platform platform_;
    QtMeasure measure_;
    Content* content_ = nullptr;
    std::vector<SearchResult> rows_;
    std::optional<size_t> hovered_;
    std::vector<std::shared_ptr<void>> connections_;
};

// The content of the taskbar's results panel: in a fixed 640 x 560 frame of the theme's popup
// background, the field row when asked, the header with its title and settings button, and the
// result list.
class SearchRoot final : public QWidget {
public:
    SearchRoot(SearchModel& model, SettingsStore& store, const platform::Platform& platform, bool showsField,
               QWidget* parent = nullptr);

    StartSearchField* field() { return field_; }
    SearchResultsList& list() { return *list_; }
    const SearchLayout::RootFrames& frames() const { return frames_; }
    const ThemeStyle& style() const { return style_; }
    // A left click released at a point of the root.
    void clickAt(Point p);

protected:
    // Names the settings button in a tooltip.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StartSearchField::Value fieldValue() const;

    SearchModel& model_;
    platform::Platform platform_;
    // The material behind the background, made after `platform_`.
    MaterialBackdrop backdrop_{*this, platform_.materials};
    ThemeStyle style_;
    bool reduceTransparency_ = false;
    SearchLayout::RootFrames frames_;
    QtMeasure measure_;
    StartSearchField* field_ = nullptr;
    SearchResultsList* list_ = nullptr;
    std::shared_ptr<void> published_;
};

// The bare field laid over the taskbar's search box: no background of its own, so the box
// shows through.
class SearchBoxField final : public QWidget {
public:
    SearchBoxField(SearchModel& model, const QColor& textColor, const platform::Platform& platform,
                   QWidget* parent = nullptr);
    StartSearchField& field() { return *field_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StartSearchField::Value fieldValue() const;

    SearchModel& model_;
    QColor textColor_;
    StartSearchField* field_ = nullptr;
    std::shared_ptr<void> published_;
};

}  // namespace tamsel
