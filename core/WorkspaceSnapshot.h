#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/JsonFwd.h"
#include "core/Uuid.h"
#include "core/WindowPlacement.h"

namespace tamsel {

// One saved workspace: the element of "workspaces.json".
struct WorkspaceSnapshot {
    // One application of the snapshot, as its first placement names it.
    struct App {
        std::string bundleID;
        std::string name;
        std::optional<std::string> path;
        friend bool operator==(const App&, const App&) = default;
    };

    Uuid id;
    std::string name;
    // When the windows were captured; an update replaces it.
    Date createdAt;
    // In capture order.
    std::vector<WindowPlacement> windows;

    // The distinct applications in order of first appearance.
    std::vector<App> apps() const;

    friend bool operator==(const WorkspaceSnapshot&, const WorkspaceSnapshot&) = default;

    Json toJson() const;
    // Strict: no defaults; a missing or mistyped member, an identifier that is not a UUID or a
    // date not in the ISO 8601 form fails the snapshot.
    static std::optional<WorkspaceSnapshot> fromJson(const Json& json);

    // The content of "workspaces.json". One unreadable snapshot fails the whole list.
    static Json listToJson(const std::vector<WorkspaceSnapshot>& snapshots);
    static std::optional<std::vector<WorkspaceSnapshot>> listFromJson(const Json& json);
};

}  // namespace tamsel
