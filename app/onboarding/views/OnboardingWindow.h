#pragma once

#include <memory>

#include "app/onboarding/OnboardingView.h"
#include "app/shell/OnboardingServicesSeam.h"
#include "platform/Platform.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace tamsel {

class DiagnosticsCenter;

// The first-run window, 620 × 470: the header with the step counter, the page of the step and
// the Back and Next/Done buttons, redrawn whenever the wizard says it changed. Made on the
// first open, centred on the main display; closing it only hides it, and opening it again
// brings it back at its step. Finishing forgets it, so the next open starts afresh.
class OnboardingWindow final : public OnboardingWindowSeam {
public:
    static constexpr int windowWidth = 620;
    static constexpr int windowHeight = 470;
    // Five tiles side by side across the 572 pt the padding leaves, 14 pt apart.
    static constexpr double tileWidth = (windowWidth - 2 * 24 - 4 * 14) / 5.0;
    static constexpr double tileHeight = 120;

    OnboardingWindow(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~OnboardingWindow() override;

    void open(const std::string& title, Step step, AppCoordinator* coordinator) override;
    void close() override;
    bool isOpen() const override;

    // None while no window is kept.
    QWidget* window() const;
    OnboardingView* view() const;
    // The footer's and the pages' buttons by their title; none when not shown.
    QAbstractButton* button(const std::string& title) const;

private:
    class Content;
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    Content* content_ = nullptr;
    // The last window finished, until it went.
    QPointer<QWidget> retired_;
};

}  // namespace tamsel
