#include "platform/host/QtAlerts.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>

namespace tamsel::host {

// An alert asked for and not yet answered, and the event loop its caller runs meanwhile.
struct QtAlerts::Waiting {
    Box built;
    QEventLoop loop;
    std::optional<platform::AlertResponse> answer;
};

QtAlerts::QtAlerts(platform::RunLoop& mainLoop, const platform::Screens* screens, const platform::Appearance* appearance,
                   AlertWindow::Application application)
    : mainLoop_(mainLoop),
      screens_(screens),
      appearance_(appearance),
      application_(std::move(application)),
      keys_([](const QWidget* window) { return dynamic_cast<const AlertWindow*>(window) != nullptr; }) {}

QtAlerts::~QtAlerts() = default;

QtAlerts::Box QtAlerts::build(const platform::Alert& alert, const AlertWindow::Application& application,
                              const platform::Appearance* appearance) {
    Box result;
    result.box = std::make_unique<AlertWindow>(alert, application, appearance);
    for (QPushButton* button : result.box->buttons()) result.buttons.push_back(button);
    result.field = result.box->field();
    return result;
}

std::optional<Rect> QtAlerts::placement(Size size, const std::vector<platform::Screen>& screens) {
    if (screens.empty()) return std::nullopt;
    const Rect& main = screens.front().frame;
    // The first screen's top is y = 0 on this machine's screen.
    const double x = std::round(main.midX() - size.width / 2);
    const double y = std::round(std::clamp(main.height() / 4, 0.0, std::max(0.0, main.height() - size.height)));
    return Rect(x, y, size.width, size.height);
}

void QtAlerts::place(QWidget& window, const std::vector<platform::Screen>& screens) {
    if (const auto frame = placement({double(window.width()), double(window.height())}, screens))
        window.move(static_cast<int>(frame->minX()), static_cast<int>(frame->minY()));
}

platform::AlertResponse QtAlerts::response(const AlertWindow& window) {
    platform::AlertResponse response;
    const auto& buttons = window.buttons();
    QPushButton* answered = window.clickedButton() ? window.clickedButton() : window.escapeButton();
    const auto found = std::find(buttons.begin(), buttons.end(), answered);
    response.button = found != buttons.end() ? static_cast<size_t>(found - buttons.begin()) : buttons.size() - 1;
    response.suppressionChecked = window.checkBox() && window.checkBox()->isChecked();
    if (window.field()) response.accessoryText = window.field()->text().toStdString();
    return response;
}

void QtAlerts::showNext() {
    if (shown_ || waiting_.empty()) return;
    keys_.note();
    shown_ = waiting_.front();
    waiting_.pop_front();
    AlertWindow& window = *shown_->built.box;
    window.show();
    window.activateWindow();
    // The field takes the keys from the start.
    if (QLineEdit* field = window.field())
        QMetaObject::invokeMethod(field, [field] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

platform::AlertResponse QtAlerts::runModal(const platform::Alert& alert) {
    Waiting waiting;
    waiting.built = build(alert, application_, appearance_);
    AlertWindow& window = *waiting.built.box;
    if (screens_) place(window, screens_->screens());
    window.onAnswer = [this] {
        // The last alert gives the keys back while it still shows: once it hides, the window
        // system has given them to no window and may refuse a change dated before that.
        if (waiting_.empty()) keys_.handBack();
    };
    QObject::connect(&window, &QDialog::finished, &window, [this, &waiting] {
        waiting.answer = response(*waiting.built.box);
        if (shown_ == &waiting) shown_ = nullptr;
        // Its caller's loop ends once the loops run above it have ended; the next alert shows now.
        waiting.loop.exit();
        showNext();
    });
    waiting_.push_back(&waiting);
    showNext();
    {
        platform::RunLoopModeScope modal(mainLoop_, platform::RunLoopMode::modalPanel);
        if (!waiting.answer) waiting.loop.exec();
    }
    if (!waiting.answer) {
        // Every loop was ended (the program stops): the alert goes unanswered, and no other is
        // shown in its place.
        waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &waiting), waiting_.end());
        if (shown_ == &waiting) shown_ = nullptr;
        QObject::disconnect(&window, nullptr, nullptr, nullptr);
        window.hide();
        waiting.answer = response(window);
    }
    return *waiting.answer;
}

void QtAlerts::presentError(std::string_view localizedDescription) {
    platform::Alert alert;
    alert.style = platform::AlertStyle::critical;
    alert.messageText = std::string(localizedDescription);
    runModal(alert);
}

}  // namespace tamsel::host
