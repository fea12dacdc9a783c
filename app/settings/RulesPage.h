#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/settings/RuleEditor.h"
#include "app/settings/SettingsEditorHost.h"
#include "app/settings/SettingsPage.h"
#include "app/shell/support/IconCache.h"
#include "platform/Platform.h"

namespace tamsel {

class DisplayCoordinator;
class WindowRuleServiceSeam;

// The window rules with their one-line summaries, each switched on or off, applied at once,
// edited in a card below the list, or deleted; a new rule for a running application or one
// chosen in an open panel. The page keeps no copy of the list. Main thread.
class RulesPage final : public SettingsPage {
public:
    struct Services {
        platform::Platform platform;
        WindowRuleServiceSeam& rules;
        DisplayCoordinator& displays;
    };

    explicit RulesPage(Services services);
    ~RulesPage() override;

    SettingsPageContent content() override;

    static std::string positionText(const WindowRule& rule);
    static std::string displayText(const WindowRule& rule);
    static std::string summary(const WindowRule& rule);

    const std::optional<WindowRule>& editing() const { return editorHost_.editing(); }
    RuleEditor* editor() const { return editorHost_.editor(); }
    const std::optional<std::string>& message() const { return message_; }

    void setEnabled(const WindowRule& rule, bool enabled);
    void applyNow(const WindowRule& rule);
    void edit(const WindowRule& rule);
    void deleteRule(const WindowRule& rule);
    void pickRunningApp(int32_t pid);
    void chooseApp();
    void startNewRule(const std::string& bundleID, const std::string& name);

private:
    Services services_;
    IconCache icons_;
    SettingsEditorHost<WindowRule, RuleEditor> editorHost_;
    std::optional<std::string> message_;
    Signal<const std::vector<WindowRule>&>::ScopedConnection rulesObserver_;
};

}  // namespace tamsel
