#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/PanelPresenter.h"

namespace tamsel::host {

// What an open or save panel shows of the platform's files (the simulated Mac's, never this
// machine's) and what may be chosen in it. As in the Mac's panels, "/Applications" lists the
// system's applications ("/System/Applications") beside the user's.
class FilePanelBrowser {
public:
    enum class Kind { folder, application, file };

    struct Entry {
        std::string path;
        std::string name;  // as the Finder shows it
        Kind kind = Kind::file;
        bool choosable = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // A folder of the sidebar.
    struct Place {
        std::string title;
        std::string path;
        friend bool operator==(const Place&, const Place&) = default;
    };

    // What may be chosen: files of the types (any without types), folders.
    struct Rules {
        bool files = true;
        bool folders = false;
        std::vector<std::string> types;
    };
    static Rules opening(const platform::OpenPanelOptions& options);
    // A save panel chooses a folder to save in: files show, none is chosen.
    static Rules saving(const platform::SavePanelOptions& options);

    FilePanelBrowser(const platform::FileSystem& files, Rules rules) : files_(&files), rules_(std::move(rules)) {}

    // The folder's items in the Finder's order; none when it cannot be listed.
    std::vector<Entry> entries(const std::string& folder) const;
    // The sidebar's folders that exist: Applications, Desktop, Documents, Downloads, the home.
    std::vector<Place> places() const;
    // Where a panel starts: the folder asked for when there is one, else Documents, else home.
    std::string startFolder(const std::optional<std::string>& asked) const;
    // The folder and the folders that hold it, innermost first, up to the top level.
    static std::vector<std::string> ancestors(const std::string& folder);
    std::string displayName(const std::string& path) const;
    bool exists(const std::string& path) const;

    // The file a save panel saves to: the name with its type's extension where it lacks one;
    // none for a name that is no single file name.
    std::optional<std::string> savePath(const std::string& folder, const std::string& name) const;

    static std::string joined(const std::string& folder, const std::string& name);

private:
    bool allows(const std::string& name, Kind kind) const;

    const platform::FileSystem* files_;
    Rules rules_;
};

}  // namespace tamsel::host
