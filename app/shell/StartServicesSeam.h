#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/shell/BarFactory.h"
#include "app/shell/InertNotice.h"
#include "app/tracking/AppCatalog.h"
#include "core/WebSearchEngine.h"

namespace tamsel {

// How the coordinator reaches the Start menu and the search panels; the inert stand-ins are
// never shown.

// What the Start menu asks the coordinator to do, set once by the coordinator; an unset one
// does nothing.
class StartMenuModelSeam {
public:
    virtual ~StartMenuModelSeam() = default;
    std::function<void(const AppEntry&)> onLaunch;
    std::function<void()> onClose;
    std::function<void()> onOpenSettings;
    std::function<void(const AppEntry&)> onPinToTaskbar;
    std::function<void(const AppEntry&)> onRevealInFinder;
};

class StartMenuControllerSeam {
public:
    virtual ~StartMenuControllerSeam() = default;
    virtual StartMenuModelSeam& model() = 0;
    virtual bool isVisible() const = 0;
    // Uptime of the last hide; none before the first.
    virtual std::optional<double> hiddenAt() const = 0;
    // Records when it was hidden and hides the panel, when visible.
    virtual void hide() = 0;
    // Shows the menu against the bar.
    virtual void show(TaskbarBarSeam& bar) = 0;
    // Shows the menu on the screen under the pointer, or hides it when visible.
    virtual void toggle() = 0;
};

class SearchControllerSeam {
public:
    virtual ~SearchControllerSeam() = default;
    // The results panel is visible.
    virtual bool isVisible() const = 0;
    // Uptime of the last hide of the results panel; none before the first.
    virtual std::optional<double> hiddenAt() const = 0;
    virtual void hide() = 0;
    // Shows the search against the bar with the query.
    virtual void show(TaskbarBarSeam& bar, const std::string& query) = 0;
};

// The hooks of the search model behind both search surfaces, set once by the coordinator.
class SearchModelSeam {
public:
    virtual ~SearchModelSeam() = default;
    // Launches an application by its bundle identifier (its bundle path when it has none), with
    // its bundle path when known.
    std::function<void(const std::string& target, const std::optional<std::string>& path)> onLaunchApp;
    // Closes the search surfaces.
    std::function<void()> onClose;
    // Opens the program's own settings at the Start menu page.
    std::function<void()> onOpenSettings;

    // Empties the history at once and stores the empty list; a stand-in keeps none.
    virtual void clearHistory() {}
    // The chosen engine, else the one the interface language picks; a stand-in's is Google.
    virtual WebSearchEngine effectiveWebSearchEngine() const { return WebSearchEngine::google; }
};

class InertStartMenuController : public StartMenuControllerSeam {
public:
    explicit InertStartMenuController(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "start menu") {}
    StartMenuModelSeam& model() override { return model_; }
    bool isVisible() const override { return false; }
    std::optional<double> hiddenAt() const override { return std::nullopt; }
    void hide() override {}
    void show(TaskbarBarSeam&) override { notice_(); }
    void toggle() override { notice_(); }

private:
    StartMenuModelSeam model_;
    InertNotice notice_;
};

class InertSearchController : public SearchControllerSeam {
public:
    explicit InertSearchController(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "search") {}
    bool isVisible() const override { return false; }
    std::optional<double> hiddenAt() const override { return std::nullopt; }
    void hide() override {}
    void show(TaskbarBarSeam&, const std::string&) override { notice_(); }

private:
    InertNotice notice_;
};

}  // namespace tamsel
