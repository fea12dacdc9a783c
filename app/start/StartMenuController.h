#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/shell/SettingsStore.h"
#include "app/shell/StartServicesSeam.h"
#include "app/start/StartMenuModel.h"
#include "app/start/StartMenuSurface.h"
#include "platform/Platform.h"

namespace tamsel {

class AppCatalog;
class SearchModel;

// The Start menu: its model and its one panel. Every opening prepares the content (fresh
// catalogue and Dock applications, a reset model, the fitting size) and presents the panel
// against a bar or centred on the screen under the pointer, sliding in unless motion is
// reduced; it closes when its panel resigns key or the coordinator hides it, and each hide asks
// for a memory trim. Made once and kept. Main thread.
class StartMenuController final : public StartMenuControllerSeam {
public:
    // Makes the panel over the model.
    using SurfaceMaker = std::function<std::unique_ptr<StartMenuSurface>(StartMenuModel& model)>;

    // The store, the search model and the catalogue outlive the controller; `trimSoon` asks for
    // the deferred memory trim.
    StartMenuController(const platform::Platform& platform, SettingsStore& store, SearchModel& search,
                        AppCatalog& catalog, std::function<void()> trimSoon, const SurfaceMaker& makeSurface);
    StartMenuController(const StartMenuController&) = delete;
    StartMenuController& operator=(const StartMenuController&) = delete;

    StartMenuModel& model() override { return model_; }
    bool isVisible() const override;
    std::optional<double> hiddenAt() const override { return hiddenAt_; }
    void hide() override;
    void show(TaskbarBarSeam& bar) override;
    void toggle() override;

    // Activates and resets the model, refreshes what the menu lists; the panel's size.
    Size prepareForShow();
    // Shows the panel at `frame`, sliding in from `edge`'s side unless motion is reduced by the
    // setting or the system, and makes it key.
    void present(const Rect& frame, TaskbarEdge edge, bool reduceMotion);

    StartMenuSurface& surface() { return *surface_; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    AppCatalog& catalog_;
    std::function<void()> trimSoon_;
    StartMenuModel model_;
    std::unique_ptr<StartMenuSurface> surface_;
    // Uptime of the last hide of a visible menu; none stands for the distant past.
    std::optional<double> hiddenAt_;
    // Ordering a key panel out resigns it, which asks to hide again.
    bool hiding_ = false;
};

}  // namespace tamsel
