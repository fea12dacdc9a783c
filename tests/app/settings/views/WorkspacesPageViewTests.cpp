/*
 * Checks, on the page alone, that the sentence shown for an empty workspace list is not cut off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/WorkspacesPage.h"
#include "tests/support/SettingsPageViewFixture.h"

namespace tamsel {
namespace {

// The Workspaces page painted in a page view, over the coordinator's workspaces.
class WorkspacesPageViewTest : public test::SettingsPageViewFixture<WorkspacesPage> {
public:
    void open() {
        show(std::make_unique<WorkspacesPage>(
            WorkspacesPage::Services{coordinator.services().workspaces(), {}, "en_US", "UTC"}));
    }
};

TEST_F(WorkspacesPageViewTest, TheSentenceOfAnEmptyListWrapsWhole) {
    // The sentence stands only for an empty list, so a stored workspace would void the test.
    ASSERT_TRUE(coordinator.services().workspaces().snapshots->empty());
    open();
    view.show();
    // Layout has to settle first, or cutTexts would measure provisional sizes.
    QApplication::processEvents();
    EXPECT_EQ(cutTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tamsel
