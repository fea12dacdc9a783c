/*
 * Works out the process list's geometry, texts and colours from a row, the model and the current
 * look. `columns` splits the width among the columns of a tab, and `row` fills in the matching
 * texts, looking up user and kind only on the tab that has those columns. List and totals share
 * `usagePercentText`, so a percentage reads the same in both. The menu differs from the rest: its
 * handlers keep a pointer to the model and act on it after `contextMenu` has returned.
 */
#include "app/taskmanager/ProcessListContent.h"

#include <algorithm>

#include "core/ByteCount.h"
#include "core/Format.h"
#include "core/Localization.h"
#include "platform/Kernel.h"

namespace tamsel {

std::string usagePercentText(std::optional<double> percent) {
    if (!percent) return "—";
    // From 0.05 on, one decimal rounds to at least 0.1; anything smaller, negative values
    // included, would read "0.0%" and is written plainly instead.
    if (*percent < 0.05) return "0%";
    if (*percent < 10) return Format::string("%.1f%%", {*percent});
    return Format::string("%.0f%%", {*percent});
}

std::string kindLabel(ProcessKind kind) {
    switch (kind) {
    case ProcessKind::app: return tr("App");
    case ProcessKind::background: return tr("Background");
    case ProcessKind::system: return tr("System");
    }
    return {};
}

namespace ProcessListContent {

// The fixed columns are laid out first and the name takes what is left. On the Processes tab at
// width 600 they need 406 and the insets 16, which leaves 178 for the name; the PID column then
// starts at 178 and the memory column ends at 584.
std::vector<ColumnFrame> columns(TaskManagerTab tab, double width) {
    std::vector<ColumnFrame> fixed;
    if (tab == TaskManagerTab::processes) {
        fixed.push_back({Column::pid, 0, 64, tr("PID"), ProcessSortKey::pid, true});
        fixed.push_back({Column::user, 0, 90, tr("User"), std::nullopt, false});
        fixed.push_back({Column::kind, 0, 84, tr("Kind"), std::nullopt, false});
    }
    fixed.push_back({Column::cpu, 0, 72, tr("CPU"), ProcessSortKey::cpu, true});
    fixed.push_back({Column::memory, 0, 96, tr("Memory"), ProcessSortKey::memory, true});
    double fixedWidth = 0;
    for (const auto& c : fixed) fixedWidth += c.width;
    std::vector<ColumnFrame> result;
    // In a narrow row the name shrinks to 0 rather than to a negative width, while the other
    // columns keep theirs and run past the edge.
    result.push_back({Column::name, 0, std::max(0.0, width - 2 * sideInset - fixedWidth), tr("Name"), ProcessSortKey::name,
                      false});
    double x = result.front().width;
    for (auto c : fixed) {
        c.x = x;
        x += c.width;
        result.push_back(std::move(c));
    }
    return result;
}

double headerHeight(const TaskManagerLook& look) { return look.heatMap ? 40 : 24; }

bool headerIsSemibold(const TaskManagerLook& look) {
    return look.kind != TaskManagerLook::Kind::modern && look.kind != TaskManagerLook::Kind::flat;
}

std::string cpuTotalText(double cpuTotal) { return usagePercentText(cpuTotal * 100); }

std::string memoryTotalText(uint64_t used, uint64_t total) {
    // A total of 0 cannot be divided by, so the share counts as unknown.
    if (total == 0) return "—";
    return usagePercentText(static_cast<double>(used) / static_cast<double>(total) * 100);
}

// The hue stays fixed and only the opacity moves: 0.12 at intensity 0, 0.395 at 0.5, 0.67 at 1.
Color heatColor(double intensity) {
    return Color::rgb(1.0, 0.82, 0.3, 0.12 + 0.55 * std::clamp(intensity, 0.0, 1.0));
}

std::string userName(uint32_t uid, platform::Kernel& kernel) {
    const auto name = kernel.loginName(uid);
    // An account whose name is empty is treated like one without a name, so the cell is not left
    // blank.
    return name && !name->empty() ? *name : std::to_string(uid);
}

RowContent row(const ProcessRow& r, const TaskManagerModel& model, const TaskManagerLook& look,
               std::optional<int32_t> hovered, platform::Kernel& kernel) {
    RowContent c;
    c.selected = model.selection() == r.pid;
    // Selection comes before hovering, so a selected row keeps its colour under the pointer.
    if (c.selected) c.background = look.selection;
    else if (hovered == r.pid) c.background = look.hover;
    const bool whiteText = c.selected && look.kind == TaskManagerLook::Kind::classic;
    c.text = whiteText ? TaskManagerColor::fixed(Color::white()) : look.foreground;
    c.countText = whiteText ? TaskManagerColor::fixed(Color::white()) : look.secondary;
    // A system process gets the gear even when its path is known. An app without a path has no
    // file to take an icon from and falls through to the generic symbol.
    if (r.kind == ProcessKind::system) c.icon.symbol = "gearshape";
    else if (r.kind == ProcessKind::app && r.path) c.icon.path = r.path;
    else c.icon.symbol = "app.dashed";
    c.name = r.name;
    // The helpers plus the process itself: two helpers show "(3)", and a process without helpers
    // shows no count.
    if (r.helperCount >= 1) c.count = trf("(%ld)", {r.helperCount + 1});
    // The callback may be unset, so it is tested before the call, and it is asked about apps only.
    c.notResponding = r.kind == ProcessKind::app && model.isUnresponsive && model.isUnresponsive(r.pid);
    c.offersForceQuit = model.notEnded().contains(r.pid);
    c.pid = std::to_string(r.pid);
    if (model.tab() == TaskManagerTab::processes) {
        c.user = userName(r.uid, kernel);
        c.kind = kindLabel(r.kind);
    }
    c.cpu = usagePercentText(r.cpu);
    c.memory = r.memoryBytes ? ByteCount::string(static_cast<int64_t>(*r.memoryBytes), ByteCount::Style::memory) : "—";
    // Heat would cover the selection colour, so a selected row goes without it.
    if (look.heatMap && !c.selected) {
        if (r.cpu) c.cpuHeat = heatColor(*r.cpu / 100);
        // Memory reaches full heat at a quarter of the machine's total: 2 GB of 16 GB gives 0.5,
        // and 4 GB or more gives 1.
        if (r.memoryBytes && model.memoryTotal() > 0)
            c.memoryHeat = heatColor(4 * static_cast<double>(*r.memoryBytes) / static_cast<double>(model.memoryTotal()));
    }
    return c;
}

platform::Menu contextMenu(const ProcessRow& r, TaskManagerModel& model, std::function<void()> showInFinder,
                           std::function<void()> copyPID) {
    platform::Menu menu;
    const auto item = [](std::string title, bool enabled, std::function<void()> handler) {
        platform::MenuItem i;
        i.title = std::move(title);
        i.enabled = enabled;
        i.handler = std::move(handler);
        return i;
    };
    const bool endable = r.protection != ProcessProtection::blocked;
    // The handlers run after this function has returned. They own a copy of the row, whose
    // reference may be gone by then, but only point to the model, which must outlive the menu.
    TaskManagerModel* m = &model;
    const ProcessRow copy = r;
    // Taken now: the window may close under the menu, and the samples go with it.
    const auto identity = model.sampledIdentity(r.pid);
    if (r.kind == ProcessKind::app) menu.items.push_back(item(tr("Switch To"), true, [m, pid = r.pid] { m->onSwitchTo(pid); }));
    menu.items.push_back(item(tr("End Task"), endable, [m, copy, identity] { m->endTask(copy, identity); }));
    menu.items.push_back(item(tr("Force Quit…"), endable, [m, copy, identity] { m->forceQuit(copy, identity); }));
    menu.items.push_back(platform::MenuItem::separator());
    menu.items.push_back(item(tr("Show in Finder"), r.path.has_value(), std::move(showInFinder)));
    menu.items.push_back(item(tr("Copy PID"), true, std::move(copyPID)));
    return menu;
}

ActionBar actionBar(const TaskManagerModel& model) {
    ActionBar bar;
    if (model.tab() == TaskManagerTab::processes)
        bar.note = tr("Processes of other users and of the system show no CPU or memory use.");
    // A null row leaves both flags false, so with no matching row there is nothing to switch to or
    // end.
    const ProcessRow* selected = model.row(model.selection());
    bar.showsSwitchTo = selected && selected->kind == ProcessKind::app;
    bar.canEnd = selected && selected->protection != ProcessProtection::blocked;
    return bar;
}

}  // namespace ProcessListContent

}  // namespace tamsel
