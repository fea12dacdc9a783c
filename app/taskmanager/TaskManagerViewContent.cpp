/*
 * Works out the margins and texts around the Task Manager's page from its look and model: insets
 * by navigation style, whether the search field shows, and three status texts built from the
 * model's current figures.
 */
#include "app/taskmanager/TaskManagerViewContent.h"

#include "app/taskmanager/ProcessListContent.h"
#include "core/Localization.h"

namespace tamsel::TaskManagerViewContent {

bool showsSearchField(TaskManagerTab tab) { return tab != TaskManagerTab::performance; }

// The values run left, top, right, bottom. Both tab styles end in 0, which leaves no margin under
// the row.
Insets tabRowPadding(const TaskManagerLook& look) {
    using Navigation = TaskManagerLook::Navigation;
    switch (look.navigation) {
    case Navigation::sidebar: return {16, 12, 16, 12};  // the header row beside the sidebar
    case Navigation::segmented: return {12, 12, 12, 12};
    case Navigation::underlineTabs: return {12, 12, 12, 0};
    case Navigation::classicTabs: return {10, 8, 10, 0};
    }
    return {};
}

Insets pagePadding(const TaskManagerLook& look) {
    using Navigation = TaskManagerLook::Navigation;
    switch (look.navigation) {
    case Navigation::sidebar: return {12, 0, 12, 12};
    case Navigation::segmented:
    case Navigation::underlineTabs: return {};
    // With a status bar the bottom margin shrinks from 10 to 6.
    case Navigation::classicTabs: return {10, 0, 10, look.statusBar ? 6.0 : 10.0};
    }
    return {};
}

StatusLine statusLine(const TaskManagerModel& model) {
    // The cast gives `%ld` the long it expects.
    return {trf("Processes: %ld", {static_cast<long>(model.processCount())}),
            trf("CPU usage: %@", {ProcessListContent::cpuTotalText(model.cpuTotal())}),
            trf("Memory: %@", {ProcessListContent::memoryTotalText(model.memoryUsed(), model.memoryTotal())})};
}

}  // namespace tamsel::TaskManagerViewContent
