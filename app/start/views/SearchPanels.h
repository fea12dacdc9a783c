#pragma once

#include <memory>

#include "app/shell/SettingsStore.h"
#include "app/start/SearchModel.h"
#include "app/start/SearchSurface.h"
#include "app/start/views/SearchViews.h"
#include "app/windows/views/PopupHostingView.h"
#include "platform/Platform.h"

namespace tamsel {

class TamselPanel;

// The search's two panels on this machine: non-activating panels at the pop-up-menu level on
// every desktop. The results panel hosts the root view in a popup hosting view, so its rows act
// on clicks while the field's panel keeps key status; the input panel holds the bare field and
// no shadow.
class SearchPanels final : public SearchSurface {
public:
    static constexpr int popUpMenuLevel = 101;

    SearchPanels(const platform::Platform& platform, SettingsStore& store, SearchModel& model);
    ~SearchPanels() override;

    bool isResultsVisible() const override;
    bool isInputVisible() const override;
    Size setResultsContent(bool showsField) override;
    void setResultsFrame(const Rect& frame) override;
    void showResultsWithField() override;
    void showInputField(const Rect& fieldFrame) override;
    void orderOut() override;

    TamselPanel& resultsPanel() { return *results_; }
    TamselPanel& inputPanel() { return *input_; }
    // The current content; none before the first show.
    SearchRoot* root() { return hosting_ ? &hosting_->root() : nullptr; }
    SearchBoxField* boxField() { return boxField_; }

private:
    double primaryHeight() const;

    platform::Platform platform_;
    SettingsStore& store_;
    SearchModel& model_;
    std::unique_ptr<TamselPanel> results_;
    std::unique_ptr<TamselPanel> input_;
    PopupHostingView<SearchRoot>* hosting_ = nullptr;
    SearchBoxField* boxField_ = nullptr;
};

}  // namespace tamsel
