#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/StartServicesSeam.h"
#include "core/PowerAction.h"
#include "core/Signal.h"
#include "core/StartGroup.h"
#include "core/Uuid.h"

namespace tamsel {

class SearchModel;

// The state of one Start menu: the search text, the page and editing state the views switch
// on, the focus request, and (from the seam) the callbacks through which the views ask the
// coordinator to act. The text follows into the shared search model, whose rows the menu shows
// while a text is typed. Main thread.
class StartMenuModel final : public StartMenuModelSeam {
public:
    // The search model outlives this one.
    explicit StartMenuModel(SearchModel& search);
    StartMenuModel(const StartMenuModel&) = delete;
    StartMenuModel& operator=(const StartMenuModel&) = delete;

    const std::string& query() const { return query_; }
    // A different text resets the selection and goes to the shared search model; the same one
    // changes nothing.
    void setQuery(std::string text);
    Published<int> selection{0};
    // The menu is open: the root view draws its content only while set.
    Published<bool> isActive{false};
    Published<bool> showAllApps{false};
    // Each new value makes the search field take the keyboard focus once.
    Published<int> focusToken{0};
    Published<std::optional<Uuid>> renamingGroup;
    Published<std::string> groupName;
    // Told after any of the above changed.
    Signal<> published;

    // A fresh opening: no text, first row, main page, no group being renamed; with `focus` a
    // new focus request.
    void reset(bool focus);
    // The name first, so the name field shows the right text from its first draw.
    void beginRenaming(const StartGroup& group);

    SearchModel& search() { return search_; }

    // Carries out a power action (confirming where needed); the program sets it where it makes
    // the menu, since the Start menu does not own the system's power actions. Unset does nothing.
    std::function<void(PowerAction)> performPowerAction;

private:
    SearchModel& search_;
    std::string query_;
    std::vector<std::shared_ptr<void>> connections_;
};

}  // namespace tamsel
