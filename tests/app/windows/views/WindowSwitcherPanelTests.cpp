// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/windows/WindowSwitcher.h"
#include "app/windows/views/WindowSwitcherPanel.h"
#include "core/Text.h"
#include "platform/Screens.h"
#include "tests/support/SimFixture.h"

#include <QApplication>
#include <QImage>

#include "app/taskbar/TamselPanel.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {
namespace {

// Runs the real switcher, its panel and its view on a simulated Mac. The order of the members
// matters: the platform comes first because the others are built from it, and the switcher comes
// after the diagnostics, the store and the panel pointer its factory uses. A test fills the items,
// calls open, and then steps or takes a picture.
struct SwitcherPanel : ::testing::Test {
    sim::SimMac mac;
    QApplication& app = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    // Borrowed: the switcher gets the ownership from the factory below, which notes the address
    // before handing the panel over.
    WindowSwitcherPanel* panel = nullptr;
    WindowSwitcher switcher{mac.platform(), diagnostics, [this](WindowSwitcherModel& model) {
                                auto made = std::make_unique<WindowSwitcherPanel>(mac.platform(), store, model);
                                panel = made.get();
                                return made;
                            }};
    std::vector<SwitcherItem> items;
    std::vector<std::string> asked;

    SwitcherPanel() {
        switcher.buildItems = [this] { return items; };
        // Answers at once, within the call, so a test needs no waiting for images. Every id asked
        // for is added to the list, repeats included, which lets a test count the requests.
        switcher.loadThumbnails = [this](const std::vector<std::string>& ids,
                                         std::function<void(PreviewService::Images)> done) {
            asked.insert(asked.end(), ids.begin(), ids.end());
            // A picture the size of a window's capture for each.
            PreviewService::Images images;
            for (const auto& id : ids)
                images[id] = {std::make_shared<platform::CapturedImage>(platform::CapturedImage{8, 6, platform::Pixels(48, 0)}),
                              {800, 600}};
            done(std::move(images));
        };
    }
    void windows(int count, const std::string& title = "Inbox") {
        items.clear();
        for (int i = 0; i < count; ++i) items.push_back({"w" + std::to_string(i), 10, title, "Mail", false, false});
    }
    // The panel appears only after a delay, so the simulated clock is moved on by just that much.
    // The items must be set before this call. It returns void because gtest's fatal asserts need
    // that.
    void open() {
        ASSERT_TRUE(switcher.begin(platform::EventFlag::option, false));
        advance(mac, WindowSwitcher::showDelay);
        ASSERT_TRUE(panel && panel->isVisible());
    }
    // The content as the panel shows it.
    QImage picture() {
        // Both pictures are brought to one pixel format, so that their pixels can be compared
        // value by value.
        WindowSwitcherView* view = panel->view();
        return view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_F(SwitcherPanel, ThousandsOfWindowsStayInsideTheDisplayWithTheSelectionInView) {
    for (const bool thumbnails : {false, true}) {
        SCOPED_TRACE(thumbnails ? "with images" : "with icons");
        switcher.wantsThumbnails = [thumbnails] { return thumbnails; };
        windows(5000);
        // Both rounds share the fixture, so requests of the earlier round must not be counted in
        // this one.
        asked.clear();
        open();
        const Rect visible = mac.screens.screens().front().visibleFrame;
        const Rect frame = panel->panel().frame();
        EXPECT_TRUE(visible.contains(frame)) << "the panel stays on its display";
        WindowSwitcherView* view = panel->view();
        ASSERT_TRUE(view);
        const Rect shown{0, 0, frame.width(), frame.height()};
        // The number of cells in the first layout serves as the upper bound for all later ones;
        // the last row may hold fewer.
        const size_t built = view->lastLayout().cells.size();
        EXPECT_LT(built, 60u) << "only the rows that fit are built";
        EXPECT_LE(asked.size(), built) << "and only their images asked for";

        // As many steps as windows: the selection goes once round the whole list, over the end,
        // and back to where it began.
        for (int step = 0; step < 5000; ++step) {
            switcher.step(1);
            const WindowSwitcherLayout& layout = view->lastLayout();
            // The layout holds only the visible cells, so the selection is turned into an index
            // among them. With item 28 first and item 30 selected, the index is 2.
            const int index = switcher.model().selected - layout.firstItem;
            ASSERT_TRUE(index >= 0 && index < static_cast<int>(layout.cells.size()))
                << "selection " << switcher.model().selected << " out of view";
            ASSERT_TRUE(shown.contains(layout.cells[static_cast<size_t>(index)])) << switcher.model().selected;
            ASSERT_LE(layout.cells.size(), built);
            ASSERT_LE(switcher.model().thumbnails.size(), built) << "images only of the windows that show";
        }
        EXPECT_EQ(panel->panel().frame(), frame) << "moving through the rows keeps the panel as it is";
        if (thumbnails) {
            // Opening asks for the first cells, and moving down asks for the remaining 5000 less
            // that number. Images out of view have been dropped, so coming round to the first rows
            // asks for those once more: 5000 plus the first cells in all.
            EXPECT_EQ(asked.size(), 5000u + built) << "each window's image asked once as it came into view";
        }
        switcher.hide();
    }
}

TEST_F(SwitcherPanel, MarksStackedOnACaptionStayInItsCell) {
    // A caption of a letter under many marks is drawn as a plain one is, but inside its frame:
    // everywhere else the two pictures are the same.
    windows(3);
    open();
    const QImage plain = picture();
    // A copy, because the view's last layout will describe the marked captions by the time the
    // frames are compared.
    const WindowSwitcherLayout layout = panel->view()->lastLayout();
    switcher.hide();

    std::string stacked = "x";
    // Each round adds one mark above and one below, 120 in all, so the letter would spread both
    // ways if nothing held it.
    for (int i = 0; i < 60; ++i) stacked += "\u0301\u0316";
    windows(3, stacked);
    open();
    const QImage marked = picture();
    ASSERT_EQ(plain.size(), marked.size());

    // The captions' frames and the name's under the grid, as either picture places them.
    std::vector<Rect> clips;
    // The frames of both layouts count, as the two captions differ in text and may be placed
    // differently. Each is widened by one point on every side.
    for (const WindowSwitcherLayout* laid : {&layout, &panel->view()->lastLayout()})
        for (const SwitcherCaption& caption : laid->captions) clips.push_back(caption.frame.insetBy(-1, -1));
    int differing = 0, outside = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == marked.pixel(x, y)) continue;
            ++differing;
            // The middle of the pixel is tested, so a pixel on a frame's edge falls clearly on one
            // side.
            const Point p{x + 0.5, y + 0.5};
            if (std::none_of(clips.begin(), clips.end(), [&](const Rect& r) { return r.contains(p); })) ++outside;
        }
    // Without this, two identical pictures would pass the next check and prove nothing.
    EXPECT_GT(differing, 0) << "the marks are drawn";
    EXPECT_EQ(outside, 0) << "pixels changed outside the captions";
}

}  // namespace
}  // namespace tamsel::test
