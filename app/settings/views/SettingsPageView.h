#pragma once

#include <memory>
#include <vector>

#include "app/settings/SettingsPage.h"
#include "app/settings/SettingsSection.h"
#include "platform/Platform.h"

#include <QWidget>

class QLabel;

namespace tamsel {

// One titled card painted: the title, the rounded body in the control-background colour with
// its thin separator outline, the controls at the places the card's layout gives, and the
// wrapped footer.
class SettingsSectionView final : public QWidget {
public:
    SettingsSectionView(const SettingsCard& card, double width, const platform::Platform& platform, QWidget* parent);

    const SettingsSectionLayout& sectionLayout() const { return layout_; }
    const std::vector<QWidget*>& controls() const { return controls_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Platform platform_;
    SettingsSectionLayout layout_;
    std::vector<QWidget*> controls_;
};

// The page in the detail area: its cards stacked with no spacing of their own inside the
// page's padding, or only its title. It describes the page anew whenever the page says it
// changed; the widgets of the old description go once the event that changed it is over.
class SettingsPageView final : public QWidget {
public:
    SettingsPageView(const platform::Platform& platform, QWidget* parent);

    void setPage(std::unique_ptr<SettingsPage> page);
    SettingsPage* page() const { return page_.get(); }
    const SettingsPageContent& content() const { return content_; }
    const std::vector<SettingsSectionView*>& cards() const { return cards_; }
    // Describes the page again and rebuilds its widgets.
    void rebuild();

private:
    // The controls of the shown cards that take the focus, in the order they were made.
    QList<QWidget*> focusableControls() const;

    platform::Platform platform_;
    std::unique_ptr<SettingsPage> page_;
    Signal<>::ScopedConnection pageObserver_;
    SettingsPageContent content_;
    std::vector<SettingsSectionView*> cards_;
    QLabel* title_ = nullptr;
};

}  // namespace tamsel
