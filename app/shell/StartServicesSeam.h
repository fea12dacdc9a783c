#pragma once

#include "app/shell/InertNotice.h"

namespace tamsel {

// How the coordinator reaches the Start menu and the search panels; the inert stand-ins are
// never shown.

class StartMenuControllerSeam {
public:
    virtual ~StartMenuControllerSeam() = default;
    virtual bool isVisible() const = 0;
    // Records when it was hidden and hides the panel, when visible.
    virtual void hide() = 0;
    // Shows the menu on the screen under the pointer, or hides it when visible.
    virtual void toggle() = 0;
};

class SearchControllerSeam {
public:
    virtual ~SearchControllerSeam() = default;
    virtual bool isVisible() const = 0;
    virtual void hide() = 0;
};

class InertStartMenuController : public StartMenuControllerSeam {
public:
    explicit InertStartMenuController(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "start menu") {}
    bool isVisible() const override { return false; }
    void hide() override {}
    void toggle() override { notice_(); }

private:
    InertNotice notice_;
};

class InertSearchController : public SearchControllerSeam {
public:
    bool isVisible() const override { return false; }
    void hide() override {}
};

}  // namespace tamsel
