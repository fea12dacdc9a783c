/*
 * Hands made-up drags to the bar's TaskbarDropView and checks its answers and the delegate calls.
 * Application bundles are pinned wherever they land on the bar, at an index taken from the drop
 * position; other files need a button under the pointer, which is brought forward after a wait and
 * receives them on a drop. updateDrag answers with the operation and keeps that wait, dragExited
 * ends it and performDrop delivers. Time comes from mac.loop and moves when a test advances it.
 * The last test runs the same path through Qt's own drag events.
 */
#include "tests/app/taskbar/BarFixture.h"

#include <filesystem>

#include "app/taskbar/TaskbarDropView.h"
#include "app/taskbar/TaskbarHostingView.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tamsel::test {
namespace {

using HK = HitTarget::Kind;
using Op = TaskbarDropView::DragOperation;

constexpr const char* notes = "/Applications/Notes.app";
constexpr const char* document = "/Users/tester/Documents/report.txt";

class Drops : public BarTest {
protected:
    // Three pins allow drop indices 0 to 3, and the running button a is the target for plain
    // files. The bundle at notes exists in the simulated files, while document is just a path.
    Drops() {
        mac.files.addBundle({notes, {{"CFBundleIdentifier", std::string("com.example.notes")}}});
        makeBar({pinnedItem("p"), pinnedItem("q"), pinnedItem("r"), runningItem("a")});
    }
    TaskbarDropView& view() { return bar->dropView(); }
    DraggingInfo at(std::vector<std::string> files, Point location) { return {std::move(files), location}; }
};

TEST_F(Drops, ThePanelsContentIsTheDropViewAndTheHostingViewTakesNoDrags) {
    EXPECT_EQ(bar->hostingView().parentWidget(), &view());
    EXPECT_EQ(view().parentWidget(), &bar->panel());
    EXPECT_TRUE(view().acceptDrops());
    EXPECT_FALSE(bar->hostingView().acceptDrops());
    EXPECT_EQ(view().geometry(), bar->hostingView().geometry());
    EXPECT_EQ(view().size(), QSize(1440, 48));
}

TEST_F(Drops, ABundleDragIsALinkAllOverTheBarAndIsPinnedAmongThePinnedButtons) {
    for (const HitTarget& over : {HitTarget::item("app:a"), HitTarget::plain(HK::clock), HitTarget::plain(HK::start)})
        EXPECT_EQ(view().updateDrag(at({notes}, centre(over))), Op::link) << describe(over);
    EXPECT_EQ(view().hoverItem, std::nullopt) << "a bundle drag leaves the hover alone";

    const Rect q = frameOf(HitTarget::item("app:q")), r = frameOf(HitTarget::item("app:r"));
    struct Case {
        const char* name;
        double x;
        int index;
    };
    // The expected index is the number of pins whose middle lies left of the drop: none at p's
    // left edge, two between q and r, three over a.
    const Case cases[] = {
        {"left of the first pin", frameOf(HitTarget::item("app:p")).minX(), 0},
        {"between the second and third", (q.midX() + r.midX()) / 2, 2},
        {"right of every pin", frameOf(HitTarget::item("app:a")).midX(), 3},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(view().performDrop(at({notes, document}, {c.x, 20}))) << c.name;
        EXPECT_EQ(takeCalls(), std::vector<std::string>{"pinDroppedApps " + std::string(notes) + " " +
                                                        std::to_string(c.index)})
            << c.name << ": only the bundle is used";
    }
}

TEST_F(Drops, OnAVerticalBarTheDropComparesHeights) {
    change([](TaskbarSettings& s) { s.edge = TaskbarEdge::left; });
    makeBar({pinnedItem("p"), pinnedItem("q")});
    const Rect q = frameOf(HitTarget::item("app:q"));
    // One point short of q's middle, so p alone lies before the drop and the index is 1. The x is
    // the middle of q and decides nothing.
    view().performDrop(at({notes}, {q.midX(), q.midY() - 1}));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"pinDroppedApps " + std::string(notes) + " 1"});
}

TEST_F(Drops, AliasesAndSymbolicLinksPinTheApplicationItself) {
    mac.files.createDirectory("/Users/tester/Desktop");
    mac.files.addAlias("/Users/tester/Desktop/Notes alias", notes);
    mac.files.addAlias("/Users/tester/Desktop/Broken alias", "/Applications/Gone.app");
    // A real link between the host paths behind the two simulated ones; appURLs must still answer
    // with the simulated path. The Desktop folder has to exist first, as create_symlink makes no
    // parent folders.
    std::filesystem::create_symlink(mac.files.hostPath(notes), mac.files.hostPath("/Users/tester/Desktop/Notes link"));

    // Both files lead to the same application and it is listed twice: duplicates are kept.
    EXPECT_EQ(view().appURLs(at({"/Users/tester/Desktop/Notes alias", "/Users/tester/Desktop/Notes link"}, {})),
              (std::vector<std::string>{notes, notes}));
    EXPECT_TRUE(view().appURLs(at({"/Users/tester/Desktop/Broken alias"}, {})).empty())
        << "a broken alias stays itself, which is no bundle";
    EXPECT_EQ(mac.files.resolvingAlias(document), document) << "no alias";
}

TEST_F(Drops, AFileRestingOnARunningButtonBringsItForwardOnceAfterSixTenths) {
    const Point a = centre("app:a");
    EXPECT_EQ(view().updateDrag(at({document}, a)), Op::copy);
    mac.loop.advance(0.5);
    view().updateDrag(at({document}, a));
    EXPECT_TRUE(takeCalls().empty()) << "0.5 s";
    EXPECT_TRUE(view().performDrop(at({document}, a)));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"openDroppedFiles " + std::string(document) + " app:a"});

    // A new stay starts here after the drop. The first 0.7 s pass the 0.6 s limit and activate the
    // button, the second 0.7 s add nothing.
    view().updateDrag(at({document}, a));
    mac.loop.advance(0.7);
    view().updateDrag(at({document}, a));
    mac.loop.advance(0.7);
    view().updateDrag(at({document}, a));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"dragHoverActivate app:a"}) << "once per stay";

    // Leaving the button starts a new wait.
    EXPECT_EQ(view().updateDrag(at({document}, centre(HitTarget::plain(HK::clock)))), Op::none);
    // The pointer spends 1 s over the button in total, but dragExited splits it into two stays of
    // 0.5 s, and neither reaches 0.6 s.
    view().updateDrag(at({document}, a));
    mac.loop.advance(0.5);
    view().updateDrag(at({document}, a));
    view().dragExited();
    view().updateDrag(at({document}, a));
    mac.loop.advance(0.5);
    view().updateDrag(at({document}, a));
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(Drops, DragsWithoutFilesAndFilesOffTheButtonsAreRefused) {
    EXPECT_EQ(view().updateDrag(at({}, centre("app:a"))), Op::none);
    EXPECT_FALSE(view().performDrop(at({}, centre("app:a"))));
    EXPECT_FALSE(view().performDrop(at({document}, centre(HitTarget::plain(HK::clock)))));
    EXPECT_FALSE(view().performDrop(at({document}, {2, 2})));
    EXPECT_TRUE(takeCalls().empty());

    bar.reset();  // the drop view goes with the panel; a view without its bar refuses
    TaskbarDropView orphan(mac.platform());
    EXPECT_EQ(orphan.updateDrag(at({document}, {10, 10})), Op::none);
    EXPECT_TRUE(orphan.performDrop(at({notes}, {10, 10}))) << "a bundle drop is taken all the same";
}

TEST_F(Drops, QtDragDataBecomesTheDraggedFiles) {
    QMimeData files;
    // The web address is dropped for not being a local file, and the bundle's trailing slash is
    // removed so that its path equals notes.
    files.setUrls({QUrl::fromLocalFile(document), QUrl("https://example.com/"), QUrl::fromLocalFile("/Applications/Notes.app/")});
    EXPECT_EQ(TaskbarDropView::draggingInfo(&files, {3, 4}).files,
              (std::vector<std::string>{document, notes}));
    QMimeData text;
    text.setText("a selection");
    EXPECT_TRUE(TaskbarDropView::draggingInfo(&text, {}).files.empty());

    // Through Qt's events: a text drag is refused at once, a file drag is followed and dropped.
    const QPointF a(centre("app:a").x, centre("app:a").y);
    QDragEnterEvent refused(a.toPoint(), Qt::CopyAction | Qt::LinkAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(document)});
    QDragEnterEvent enter(a.toPoint(), Qt::CopyAction | Qt::LinkAction, &one, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    // No event is sent while the time passes, so the activation has to come from the view's own
    // repeat on the loop.
    mac.loop.advance(0.7);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"dragHoverActivate app:a"}) << "a resting drag is asked again";

    QDropEvent drop(a, Qt::CopyAction | Qt::LinkAction, &one, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"openDroppedFiles " + std::string(document) + " app:a"});
    // A second is longer than the 0.6 s wait, so a repeat still running after the drop would show
    // up as another activation.
    mac.loop.advance(1);
    EXPECT_TRUE(takeCalls().empty()) << "the drop ends the asking";
}

}  // namespace
}  // namespace tamsel::test
