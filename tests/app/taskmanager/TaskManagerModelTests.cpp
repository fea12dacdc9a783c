/*
 * Drives the task manager model against a simulated machine, with its own clock, queues, kernel,
 * alerts and workspace, and checks what the model publishes. Starting to sample or reaching a
 * timer tick puts a snapshot in hand, and settle() lets it arrive, so tests advance the clock
 * first and settle afterwards. Rates and graph points need two snapshots, which is why several
 * tests begin with sampleTwice(). Ending a task then runs through confirmation, a signal or a
 * request to the application, and a delayed check that may list the pid as not ended.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "tests/app/taskmanager/TaskManagerFixture.h"

using namespace tamsel;

using TaskManagerModelTest = test::TaskManagerFixture;

TEST_F(TaskManagerModelTest, FirstSnapshotHasNoRatesTheSecondHasRatesAndAHistoryPoint) {
    EXPECT_EQ(model.queueLabel(), "org.tamsel.Tamsel.taskmanager");
    model.setTab(TaskManagerTab::processes);
    model.startSampling();
    settle();
    ASSERT_FALSE(model.rows().empty());
    // A rate is the difference between two snapshots, so after the first one the value is absent
    // rather than zero.
    for (const auto& r : model.rows()) EXPECT_FALSE(r.cpu) << r.name;
    EXPECT_GT(model.processCount(), 5);
    EXPECT_GT(model.memoryTotal(), 0u);
    EXPECT_TRUE(model.cpuHistory().values().empty());
    EXPECT_EQ(model.receivedPerSecond(), 0);

    // Advancing the clock only makes the tick fall due; the rows and graphs change once settle()
    // has delivered its snapshot.
    mac.loop.advance(TaskManagerModel::interval);
    settle();
    EXPECT_EQ(model.cpuHistory().values().size(), 1u);
    EXPECT_EQ(model.diskHistory().values().size(), 1u);
    // Asserted, not expected, because the next line dereferences the optional.
    ASSERT_TRUE(rowOf(300).cpu);
    EXPECT_NEAR(*rowOf(300).cpu, 20.0, 0.5);  // 0.8 of one of 4 processors
    EXPECT_NEAR(model.receivedPerSecond(), 1000, 1);
    EXPECT_NEAR(model.sentPerSecond(), 500, 1);
    // The graph holds both directions together: 1000 received plus 500 sent gives 1500, and the
    // tolerance of 2 is the sum of the two tolerances of 1 above.
    EXPECT_NEAR(model.networkHistory().values().back(), 1500, 2);
    EXPECT_NEAR(model.diskReadPerSecond() + model.diskWrittenPerSecond(), 6000, 2);
    EXPECT_EQ(model.cpuPerCore().size(), 4u);
    EXPECT_GT(model.cpuTotal(), 0);

    // Closing drops the rows and graphs but keeps the figures; reopening starts over.
    model.setQuery("bu");
    model.stopSampling();
    model.clearDisplay();
    EXPECT_TRUE(model.rows().empty());
    EXPECT_TRUE(model.cpuHistory().values().empty());
    EXPECT_GT(model.cpuTotal(), 0);
    model.startSampling();
    settle();
    EXPECT_EQ(model.tab(), TaskManagerTab::processes);
    // The query "bu" outlives the closing just as the tab does, so the fresh rows arrive already
    // filtered down to 300.
    EXPECT_EQ(pids(), std::vector<int32_t>{300});
    // The snapshot taken before closing must not serve as a baseline, or the first rate would be
    // averaged over the time the window was closed.
    EXPECT_FALSE(rowOf(300).cpu);
    EXPECT_TRUE(model.cpuHistory().values().empty());
}

TEST_F(TaskManagerModelTest, SnapshotAfterStopIsDroppedButClearsReading) {
    model.startSampling();
    EXPECT_TRUE(model.isReading());
    // Stopping does not recall the snapshot already under way. It still arrives, its rows are
    // thrown away, and the reading flag must be cleared all the same, since a tick is skipped
    // while a snapshot is on its way.
    model.stopSampling();
    settle();
    EXPECT_FALSE(model.isReading());
    EXPECT_TRUE(model.rows().empty());
    EXPECT_EQ(model.processCount(), 0);

    // A tick that finds a snapshot on its way is skipped: one queue task, not two.
    model.startSampling();
    // There is no settle() before this, so the first snapshot is still waiting when the tick falls
    // due.
    mac.loop.advance(TaskManagerModel::interval);
    EXPECT_EQ(mac.queues.pendingCount(), 1u);
}

TEST_F(TaskManagerModelTest, TabsSortAndSelection) {
    sampleTwice();
    // The second member of ProcessSort is true for ascending order.
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::name, true}));
    model.setSelection(501);
    model.setTab(TaskManagerTab::processes);
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::cpu, false}));
    EXPECT_EQ(model.selection(), std::nullopt);
    EXPECT_EQ(model.rows().front().pid, 300);  // the busiest first

    model.toggleSort(ProcessSortKey::memory);
    model.setTab(TaskManagerTab::processes);  // the same tab keeps the sort
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::memory, false}));
    // A change of tab puts that tab's own default back: the memory order chosen under Processes
    // gives way to cpu descending here.
    model.setTab(TaskManagerTab::performance);
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::cpu, false}));
    model.setTab(TaskManagerTab::apps);
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::name, true}));

    // Header clicks: the same key flips, a new key takes its own direction.
    model.toggleSort(ProcessSortKey::name);
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::name, false}));
    model.toggleSort(ProcessSortKey::memory);
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::memory, false}));
    model.toggleSort(ProcessSortKey::pid);
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::pid, true}));

    // Typing filters at once and drops a selection it hides.
    model.setTab(TaskManagerTab::processes);
    model.setSelection(301);
    model.setQuery("stub");
    EXPECT_EQ(pids(), std::vector<int32_t>{301});
    EXPECT_EQ(model.selection(), 301);
    model.setQuery("busy");
    EXPECT_EQ(pids(), std::vector<int32_t>{300});
    EXPECT_EQ(model.selection(), std::nullopt);
}

TEST_F(TaskManagerModelTest, SelectionMoves) {
    sampleTwice();
    model.setTab(TaskManagerTab::processes);
    model.toggleSort(ProcessSortKey::pid);  // cpu -> pid ascending
    const auto all = pids();
    // The cases use index 2 and lastIndex - 2, which is unsigned and would wrap round in a very
    // short list. With five rows lastIndex is 4, so the third from the end is index 2.
    ASSERT_GE(all.size(), 5u);
    struct Case {
        const char* name;
        std::optional<size_t> from;
        int offset;
        std::optional<size_t> to;
    };
    const size_t lastIndex = all.size() - 1;
    const Case cases[] = {
        {"none, up selects the last", std::nullopt, -1, lastIndex},
        {"none, down selects the first", std::nullopt, 1, 0},
        {"none, page up selects the last", std::nullopt, -15, lastIndex},
        {"last, down keeps it", lastIndex, 1, lastIndex},
        {"first, ten down clamps", 0, 10, std::min<size_t>(10, lastIndex)},
        {"third, page up selects the first", 2, -15, 0},
        {"third from the end, page down selects the last", lastIndex - 2, 15, lastIndex},
    };
    for (const auto& c : cases) {
        // Each case sets its own starting point, so none depends on the one before. The table
        // holds row indexes while the model selects by pid, hence the lookup in all.
        model.setSelection(c.from ? std::optional<int32_t>(all[*c.from]) : std::nullopt);
        model.moveSelection(c.offset);
        // The target is dereferenced without a check, so a case added to the table must name a row
        // to land on.
        EXPECT_EQ(model.selection(), all[*c.to]) << c.name;
    }
    model.selectEdge(false);
    EXPECT_EQ(model.selection(), all.front());
    model.selectEdge(true);
    EXPECT_EQ(model.selection(), all.back());

    model.setQuery("no such process");
    // With no rows left there is nothing to clamp to, and both calls must leave the selection
    // empty.
    model.moveSelection(1);
    model.selectEdge(true);
    EXPECT_EQ(model.selection(), std::nullopt);
}

TEST_F(TaskManagerModelTest, EndTaskByProtection) {
    sampleTwice();
    model.setTab(TaskManagerTab::processes);

    // Blocked: not a word, no signal.
    model.endTask(rowOf(1));
    EXPECT_TRUE(signalsTo(1).empty());
    EXPECT_TRUE(mac.alerts.shown.empty());

    // Root's process asks first; cancelling ends nothing; going on is refused by the system.
    const auto rootd = rowOf(302);
    ASSERT_EQ(rootd.protection, ProcessProtection::warn);
    // Answers are button indexes lined up before the alert appears: 0 is End Task and 1 is Cancel.
    mac.alerts.answer(1);
    model.endTask(rootd);
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "End “rootd”?");
    EXPECT_EQ(mac.alerts.shown[0].buttons, (std::vector<std::string>{"End Task", "Cancel"}));
    EXPECT_TRUE(signalsTo(302).empty());
    // Two answers are needed, one to confirm the question and one to close the refusal that
    // follows it. With the cancelled question that makes three alerts.
    mac.alerts.answer(0);
    mac.alerts.answer(0);
    model.endTask(rootd);
    ASSERT_EQ(mac.alerts.shown.size(), 3u);
    EXPECT_EQ(mac.alerts.shown[2].messageText, "“rootd” cannot be ended");
    EXPECT_EQ(mac.alerts.shown[2].informativeText, "It belongs to another user or to the system.");
    // A single entry shows that the cancelled attempt sent nothing; the confirmed one did send
    // SIGTERM and got EPERM back.
    EXPECT_EQ(signalsTo(302), (std::vector<sim::SentSignal>{{302, SIGTERM, EPERM}}));
    EXPECT_GE(mac.application.activationsIgnoringOtherApps, 2);

    // A normal process goes at once.
    model.endTask(rowOf(300));
    EXPECT_EQ(signalsTo(300), (std::vector<sim::SentSignal>{{300, SIGTERM, 0}}));
}

TEST_F(TaskManagerModelTest, StillRunningAfterThreeSecondsOffersForceQuitOnlyWhileSampling) {
    sampleTwice();
    model.setTab(TaskManagerTab::processes);
    model.endTask(rowOf(301));
    // Stops a tenth of a second short of the delay, when nothing may be listed yet; the 0.1
    // further down completes it.
    mac.loop.advance(TaskManagerModel::endCheckDelay - 0.1);
    settle();
    EXPECT_TRUE(model.notEnded().empty());
    mac.loop.advance(0.1);
    settle();
    EXPECT_EQ(model.notEnded(), std::set<int32_t>{301});

    // An application that stays after the polite quit, too; closing the window forgets both.
    model.setTab(TaskManagerTab::apps);
    model.endTask(rowOf(502));
    EXPECT_EQ(mac.workspace.handleRequests().back(), "terminate 502");
    EXPECT_TRUE(signalsTo(502).empty());  // asked as an application, not signalled
    mac.loop.advance(TaskManagerModel::endCheckDelay);
    settle();
    // 301 stays listed although the tab has changed since it was added.
    EXPECT_EQ(model.notEnded(), (std::set<int32_t>{301, 502}));
    model.stopSampling();
    EXPECT_TRUE(model.notEnded().empty());

    // With the window closed the check adds nothing.
    model.startSampling();
    settle();
    model.setTab(TaskManagerTab::processes);
    model.endTask(rowOf(301));
    model.stopSampling();
    // The check scheduled by endTask falls due after sampling has stopped, and must then leave the
    // set empty.
    mac.loop.advance(TaskManagerModel::endCheckDelay);
    settle();
    EXPECT_TRUE(model.notEnded().empty());
}

TEST_F(TaskManagerModelTest, ForceQuitLogsAndResamples) {
    sampleTwice();
    model.setTab(TaskManagerTab::processes);
    model.endTask(rowOf(301));
    mac.loop.advance(TaskManagerModel::endCheckDelay);
    settle();
    ASSERT_EQ(model.notEnded(), std::set<int32_t>{301});

    mac.alerts.answer(0);
    model.forceQuit(rowOf(301));
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Force quit “stubborn”?");
    EXPECT_EQ(mac.alerts.shown[0].informativeText, "Unsaved changes in it will be lost.");
    // The last entry is compared because the SIGTERM from endTask comes before it in the record.
    EXPECT_EQ(signalsTo(301).back(), (sim::SentSignal{301, SIGKILL, 0}));
    // The pid leaves the set at once, before the new snapshot has arrived.
    EXPECT_TRUE(model.notEnded().empty());
    EXPECT_EQ(diagnostics.log.entries.back().message, "task manager: force quit");
    EXPECT_TRUE(model.isReading());  // resampled without waiting for the timer
    settle();
    EXPECT_FALSE(model.row(301));

    // An application goes through its forced termination, not a signal.
    model.setTab(TaskManagerTab::apps);
    mac.alerts.answer(0);
    model.forceQuit(rowOf(501));
    EXPECT_EQ(mac.workspace.handleRequests().back(), "forceTerminate 501");
    EXPECT_TRUE(signalsTo(501).empty());
    settle();
    // The row's absence is checked after one more timed sample, not straight after the immediate
    // one.
    mac.loop.advance(TaskManagerModel::interval);
    settle();
    EXPECT_FALSE(model.row(501));

    // Blocked rows are never force-quit; a cancelled confirmation ends nothing.
    model.setTab(TaskManagerTab::processes);
    model.forceQuit(rowOf(1));
    mac.alerts.answer(1);
    model.forceQuit(rowOf(300));
    EXPECT_TRUE(signalsTo(1).empty());
    EXPECT_TRUE(signalsTo(300).empty());
}

TEST_F(TaskManagerModelTest, AReusedPidIsNeverSignalled) {
    model.setTab(TaskManagerTab::processes);
    model.startSampling();
    settle();
    // A copy of the row as first sampled, which goes on describing the earlier process after the
    // pid has changed hands.
    const auto old = rowOf(303);
    // The pid goes to a new process before the next sample.
    mac.loop.advance(1.5);

    model.endTask(old);
    EXPECT_TRUE(signalsTo(303).empty());
    EXPECT_TRUE(model.isReading());  // sampled at once
    // Force Quit is confirmed in advance, so a missing signal cannot be put down to a cancelled
    // question.
    mac.alerts.answer(0);
    model.forceQuit(old);
    EXPECT_TRUE(signalsTo(303).empty());
    EXPECT_TRUE(model.notEnded().empty());
    const auto running = mac.kernel.pids();
    // The process now holding 303 must still be running.
    EXPECT_NE(std::find(running.begin(), running.end(), 303), running.end());
    settle();
}

TEST_F(TaskManagerModelTest, AReusedPidAtTheThreeSecondCheckIsNotListed) {
    model.setTab(TaskManagerTab::processes);
    // Ignoring SIGTERM keeps the process from ending by itself, and the pid is handed on after
    // 1.0, before the check is due.
    mac.kernel.addProcess([] {
        sim::SimProcess p;
        p.pid = 304;
        p.name = "stubborn and recycled";
        p.ignoresTerm = true;
        p.reusedAfter = 1.0;
        return p;
    }());
    model.startSampling();
    settle();
    model.endTask(rowOf(304));
    EXPECT_EQ(signalsTo(304), (std::vector<sim::SentSignal>{{304, SIGTERM, 0}}));
    mac.loop.advance(TaskManagerModel::endCheckDelay);
    settle();
    EXPECT_TRUE(model.notEnded().empty());
    // Signal 0 merely asks whether a pid exists, and the new holder would answer for the old
    // process.
    EXPECT_EQ(signalsTo(304).size(), 1u);  // not even asked with signal 0
}

