#pragma once

#include "app/onboarding/WhatsNewController.h"
#include "platform/Platform.h"

#include <QWidget>

class QPushButton;

namespace tamsel {

// The What's New window: a header with the version, the notes in a scroll view 310 pt high,
// and "See All Update Notes" and "OK" (the default button). 460 pt wide, its height following
// the content, centred on the main display; closing it only hides it.
class WhatsNewWindow final : public QWidget, public WhatsNewWindowSeam {
public:
    static constexpr int windowWidth = 460;
    static constexpr int notesHeight = 310;

    explicit WhatsNewWindow(const platform::Platform& platform);

    void show(const std::string& title, WhatsNewView view) override;
    void close() override { QWidget::hide(); }

    const WhatsNewView& view() const { return view_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* notesButton() const { return notes_; }

protected:
    // Return answers the default button, as in an alert.
    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::Platform platform_;
    WhatsNewView view_;
    QPushButton* ok_ = nullptr;
    QPushButton* notes_ = nullptr;
};

}  // namespace tamsel
