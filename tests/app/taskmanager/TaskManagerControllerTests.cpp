#include "tests/app/taskmanager/TaskManagerFixture.h"

#include <algorithm>

#include <csignal>

#include "app/taskmanager/ProcessListContent.h"
#include "app/taskmanager/TaskManagerController.h"

using namespace tamsel;

namespace {

// A window without a screen: it remembers its frame and whether it shows.
class FakeTaskManagerWindow final : public TaskManagerWindowSeam {
public:
    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame) override {
        frame_ = {frame.minX(), frame.minY(), std::max(frame.width(), 560.0), std::max(frame.height(), 360.0)};
    }
    bool isVisible() const override { return visible; }
    void makeKeyAndOrderFront() override {
        visible = true;
        ++fronted;
    }
    void performClose() override {
        if (onWillClose) onWillClose();
        visible = false;
    }
    // The user drags the window somewhere else.
    void drag(const Rect& frame) {
        setFrame(frame);
        if (onFrameChange) onFrameChange();
    }

    bool visible = false;
    int fronted = 0;

private:
    Rect frame_;
};

class TaskManagerControllerTest : public test::TaskManagerFixture {
protected:
    TaskManagerControllerTest()
        : controller(mac.platform(), diagnostics, [this] { ++trims; }, [this](TaskManagerModel&) {
              ++made;
              return TaskManagerController::WindowHandle(new FakeTaskManagerWindow);
          }) {}

    FakeTaskManagerWindow* window() { return static_cast<FakeTaskManagerWindow*>(controller.window()); }
    long opened() const {
        return std::count_if(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                             [](const DiagnosticsEntry& e) { return e.message == "task manager opened"; });
    }

    int trims = 0;
    int made = 0;
    TaskManagerController controller;
};

}  // namespace

TEST_F(TaskManagerControllerTest, FirstShowCentresTheWindowAndSamplesOnce) {
    const size_t idle = mac.loop.pendingCount();
    controller.show(std::nullopt);
    ASSERT_TRUE(window());
    const auto visible = mac.platform().screens->mainScreen()->visibleFrame;
    const Rect frame = window()->frame();
    EXPECT_EQ(frame.width(), 760);
    EXPECT_EQ(frame.height(), 520);
    EXPECT_NEAR(frame.midX(), visible.midX(), 0.5);
    EXPECT_NEAR(frame.midY(), visible.midY(), 0.5);
    EXPECT_TRUE(window()->visible);
    EXPECT_TRUE(controller.model().isSampling());
    EXPECT_EQ(mac.application.activationsIgnoringOtherApps, 1);
    EXPECT_EQ(opened(), 1);
    const size_t sampling = mac.loop.pendingCount();
    EXPECT_GT(sampling, idle);

    // A second show brings the same window forward and logs again, with no second timer.
    controller.show(TaskManagerTab::performance);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(window()->fronted, 2);
    EXPECT_EQ(opened(), 2);
    EXPECT_EQ(mac.loop.pendingCount(), sampling);
    EXPECT_EQ(controller.model().tab(), TaskManagerTab::performance);

    // The window cannot shrink below its minimum.
    window()->drag({0, 0, 100, 100});
    EXPECT_EQ(window()->frame().size, (Size{560, 360}));
}

TEST_F(TaskManagerControllerTest, ClosingStopsSamplingAndLetsTheWindowGoOnTheNextTurn) {
    controller.show(TaskManagerTab::processes);
    controller.model().setQuery("edit");
    settle();
    mac.loop.advance(TaskManagerModel::interval);
    settle();
    ASSERT_FALSE(controller.model().rows().empty());
    controller.model().setSelection(controller.model().rows().front().pid);
    window()->drag({100, 120, 800, 600});

    window()->performClose();
    EXPECT_FALSE(controller.model().isSampling());
    EXPECT_TRUE(controller.model().rows().empty());
    EXPECT_TRUE(controller.model().cpuHistory().values().empty());
    EXPECT_FALSE(controller.model().selection());

    // Reopened within the same turn: the window stays.
    controller.show(std::nullopt);
    mac.loop.runUntilIdle();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(trims, 0);

    // Closed for good: released on the next turn, then the trim.
    window()->performClose();
    mac.loop.runUntilIdle();
    EXPECT_FALSE(controller.window());
    EXPECT_EQ(trims, 1);

    // A new window at the saved frame, with the tab, search and sort kept.
    controller.show(std::nullopt);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(window()->frame(), Rect(100, 120, 800, 600));
    EXPECT_EQ(controller.model().tab(), TaskManagerTab::processes);
    EXPECT_EQ(controller.model().query(), "edit");
}

// A row's menu is open for 1.5 s while the window closes: closing drops the samples, yet
// "End Task" and "Force Quit…" still end the process the row showed, and still refuse its pid
// once it went to a new process while the menu was open.
TEST_F(TaskManagerControllerTest, AChoiceMadeAfterTheWindowClosedUnderTheRowMenuEndsTheRowsProcess) {
    // Its pid goes to a new process after 2.5 s, as "recycled"'s does after 1 s.
    mac.kernel.addProcess([] {
        sim::SimProcess p;
        p.pid = 305;
        p.name = "recycled later";
        p.reusedAfter = 2.5;
        return p;
    }());
    struct Case {
        const char* what;
        int32_t pid;
        const char* choice;
        std::vector<int> signals;
    };
    // In this order, 1.5 s apart.
    const Case cases[] = {
        {"end task, the pid reused", 303, "End Task", {}},
        {"force quit, the pid reused", 305, "Force Quit…", {}},
        {"end task", 301, "End Task", {SIGTERM}},
        {"force quit", 300, "Force Quit…", {SIGKILL}},
    };
    auto& model = controller.model();
    model.setTab(TaskManagerTab::processes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controller.show(std::nullopt);
        settle();
        const ProcessRow* row = model.row(c.pid);
        ASSERT_TRUE(row);
        mac.menus.script([&](const platform::Menu& menu) {
            window()->performClose();
            mac.loop.advance(1.5);
            settle();
            return menu.find({c.choice});
        });
        if (std::string(c.choice) == "Force Quit…") mac.alerts.answer(0);
        mac.menus.popUp(ProcessListContent::contextMenu(*row, model, [] {}, [] {}), {});
        EXPECT_FALSE(controller.window());
        std::vector<int> sent;
        for (const auto& s : signalsTo(c.pid)) sent.push_back(s.signal);
        EXPECT_EQ(sent, c.signals);
    }
}

TEST(TaskManagerFrameText, SavedFramesReadBack) {
    const auto text = TaskManagerController::frameString({100, 120, 800, 600}, {0, 0, 1440, 875});
    EXPECT_EQ(text, "100 120 800 600 0 0 1440 875");
    EXPECT_EQ(TaskManagerController::frameFromString(text), Rect(100, 120, 800, 600));
    for (const char* bad : {"", "1 2 3", "a b c d", "0 0 0 10", "0 0 10 -5", "0 0 nan 5"})
        EXPECT_FALSE(TaskManagerController::frameFromString(bad)) << bad;
}
