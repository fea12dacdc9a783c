#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/BarFactory.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StartServicesSeam.h"
#include "app/start/SearchSurface.h"
#include "platform/Platform.h"

namespace tamsel {

class AppCatalog;
class SearchModel;

// The taskbar's search: the results panel against the bar's search control and, when the bar
// draws its search as a box, a bare field laid over that box so that typing seems to happen in
// the bar itself. It fills the shared search model, gives the field the keyboard and hides both
// panels when the key one resigns key or the coordinator closes its popups. Made once and kept;
// the panels are only ordered out. Main thread.
class SearchController final : public SearchControllerSeam {
public:
    // Makes the two panels over the model.
    using SurfaceMaker = std::function<std::unique_ptr<SearchSurface>(SearchModel& model)>;

    // The model, the catalogue and the store outlive the controller.
    SearchController(const platform::Platform& platform, SettingsStore& store, SearchModel& model, AppCatalog& catalog,
                     const SurfaceMaker& makeSurface);
    SearchController(const SearchController&) = delete;
    SearchController& operator=(const SearchController&) = delete;

    bool isVisible() const override;
    std::optional<double> hiddenAt() const override { return hiddenAt_; }
    void hide() override;
    void show(TaskbarBarSeam& bar, const std::string& query) override;

    SearchSurface& surface() { return *surface_; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    SearchModel& model_;
    AppCatalog& catalog_;
    std::unique_ptr<SearchSurface> surface_;
    std::optional<double> hiddenAt_;
    // Ordering a key panel out resigns it, which asks to hide again.
    bool hiding_ = false;
};

}  // namespace tamsel
