/*
 * Checks the host that keeps a settings page's open editor: opening shows an editor for an item,
 * its changes redraw the page, and closing hides it at once but destroys it later from the run
 * loop. The tests count redraws and watch a flag that the editor's destructor sets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/settings/SettingsEditorHost.h"
#include "platform/sim/VirtualRunLoop.h"

namespace tamsel {
namespace {

struct HostedItem {
    std::string id;
};

// An editor that says when it is gone and can close its host from one of its own buttons.
struct HostedEditor {
    Signal<> changed;
    std::function<void()> onCancel;
    bool* gone = nullptr;
    ~HostedEditor() {
        if (gone) *gone = true;
    }
    void cancel() {
        if (onCancel) onCancel();
        // Still here while its own button finishes.
        changed.emit();
    }
};

class SettingsEditorHostTest : public ::testing::Test {
public:
    sim::VirtualRunLoop loop;
    Signal<> pageChanged;
    int redraws = 0;
    // Declared after redraws and pageChanged, so the counting ends before either of them goes.
    Signal<>::ScopedConnection redrawn = pageChanged.connect([this] { ++redraws; });
    SettingsEditorHost<HostedItem, HostedEditor> host{loop, pageChanged};

    // The host owns the editor; the returned pointer is good until the editor is replaced or the
    // loop runs after a close.
    HostedEditor* open(const std::string& id, bool* gone) {
        auto editor = std::make_unique<HostedEditor>();
        editor->gone = gone;
        editor->onCancel = [this] { host.close(); };
        HostedEditor* shown = editor.get();
        host.open(HostedItem{id}, std::move(editor));
        return shown;
    }
};

TEST_F(SettingsEditorHostTest, AnEditorClosedFromItsOwnButtonGoesOnceTheButtonIsDone) {
    bool gone = false;
    HostedEditor* editor = open("a", &gone);
    EXPECT_TRUE(host.edits(HostedItem{"a"}));
    EXPECT_FALSE(host.edits(HostedItem{"b"}));
    EXPECT_EQ(redraws, 1);
    editor->changed.emit();
    EXPECT_EQ(redraws, 2);

    // The press closes the host from inside the editor's own function, which then still uses its
    // changed signal. Destroying the editor at once would pull it away from under that code.
    editor->cancel();
    EXPECT_FALSE(host.editing());
    EXPECT_EQ(host.editor(), nullptr);
    EXPECT_FALSE(gone);
    // Its last word after closing no longer redraws the page.
    EXPECT_EQ(redraws, 3);
    loop.runUntilIdle();
    EXPECT_TRUE(gone);
}

TEST_F(SettingsEditorHostTest, OpeningAnotherItemReplacesTheEditorAndItsObserver) {
    bool firstGone = false;
    bool secondGone = false;
    open("a", &firstGone);
    open("b", &secondGone);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(host.edits(HostedItem{"b"}));
    // Replacing costs one redraw, not one for closing and another for opening.
    EXPECT_EQ(redraws, 2);
    host.editor()->changed.emit();
    EXPECT_EQ(redraws, 3);

    host.close();
    loop.runUntilIdle();
    EXPECT_TRUE(secondGone);
}

}  // namespace
}  // namespace tamsel
