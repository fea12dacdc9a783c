/*
 * Holds the Start menu's state, merges changes of its fields into the one `published` signal and
 * passes the typed text on to the shared search model.
 */
#include "app/start/StartMenuModel.h"

#include <utility>

#include "app/start/SearchModel.h"

namespace tamsel {

namespace {

template <class T>
std::shared_ptr<void> forwardStartField(Published<T>& field, Signal<>& to) {
    // The void pointer still destroys the real connection type, so connections for fields of
    // different types fit in one list.
    return std::make_shared<typename Signal<const T&>::ScopedConnection>(
        field.changed.connect([&to](const T&) { to.emit(); }));
}

}  // namespace

StartMenuModel::StartMenuModel(SearchModel& search) : search_(search) {
    connections_ = {forwardStartField(selection, published),    forwardStartField(isActive, published),
                    forwardStartField(showAllApps, published),  forwardStartField(focusToken, published),
                    forwardStartField(renamingGroup, published), forwardStartField(groupName, published)};
}

void StartMenuModel::setQuery(std::string text) {
    if (text == query_) return;
    query_ = std::move(text);
    // Set before the search model gets the text, so new results do not meet an old selection.
    selection.set(0);
    search_.setQuery(query_);
    published.emit();
}

void StartMenuModel::reset(bool focus) {
    setQuery("");
    // Needed besides setQuery, which returns early when the text was already empty.
    selection.set(0);
    showAllApps.set(false);
    renamingGroup.set(std::nullopt);
    if (focus) focusToken.set(focusToken.get() + 1);
}

void StartMenuModel::beginRenaming(const StartGroup& group) {
    groupName.set(group.name);
    renamingGroup.set(group.id);
}

}  // namespace tamsel
