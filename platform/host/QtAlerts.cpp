#include "platform/host/QtAlerts.h"
#include "platform/host/QtText.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/Localization.h"

namespace tamsel::host {

QtAlerts::Box QtAlerts::build(const platform::Alert& alert) {
    Box result;
    result.box = std::make_unique<QMessageBox>();
    auto& box = *result.box;
    box.setWindowTitle("Tamsel");
    switch (alert.style) {
        case platform::AlertStyle::warning: box.setIcon(QMessageBox::Warning); break;
        case platform::AlertStyle::informational: box.setIcon(QMessageBox::NoIcon); break;
        case platform::AlertStyle::critical: box.setIcon(QMessageBox::Critical); break;
    }
    box.setText(QString::fromStdString(alert.messageText));
    box.setInformativeText(QString::fromStdString(alert.informativeText));

    const auto titles = alert.buttons.empty() ? std::vector<std::string>{tr("OK")} : alert.buttons;
    for (size_t i = 0; i < titles.size(); ++i) {
        const bool cancel = titles[i] == "Cancel" || titles[i] == tr("Cancel");
        // Roles decide Qt's placement; the first button is the accepting one, "Cancel" rejects.
        const auto role = i == 0 ? QMessageBox::AcceptRole : cancel ? QMessageBox::RejectRole : QMessageBox::ActionRole;
        auto* button = box.addButton(literalLabel(titles[i]), role);
        result.buttons.push_back(button);
        if (cancel) box.setEscapeButton(button);
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(result.buttons.front()));

    if (alert.showsSuppressionButton) {
        const std::string title =
            alert.suppressionButtonTitle.empty() ? tr("Do not show this message again") : alert.suppressionButtonTitle;
        box.setCheckBox(new QCheckBox(literalLabel(title)));
    }
    if (alert.accessoryText) {
        result.field = new QLineEdit(QString::fromStdString(*alert.accessoryText));
        result.field->setPlaceholderText(QString::fromStdString(alert.accessoryPlaceholder));
        result.field->setFixedSize(accessoryFieldWidth, accessoryFieldHeight);
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            // Above the buttons, as an accessory view stands.
            auto* buttons = box.findChild<QDialogButtonBox*>();
            const int index = buttons ? grid->indexOf(buttons) : -1;
            int row = grid->rowCount(), column = 0, rows = 1, columns = 1;
            if (index >= 0) {
                grid->getItemPosition(index, &row, &column, &rows, &columns);
                grid->removeWidget(buttons);
                grid->addWidget(buttons, row + 1, column, rows, columns);
            }
            grid->addWidget(result.field, row, 1, 1, grid->columnCount() - 1);
        }
    }
    return result;
}

std::optional<Rect> QtAlerts::placement(Size size, const std::vector<platform::Screen>& screens) {
    if (screens.empty()) return std::nullopt;
    const Rect& main = screens.front().frame;
    // The first screen's top is y = 0 on this machine's screen.
    return Rect(std::round(main.midX() - size.width / 2), std::round(main.height() / 4), size.width, size.height);
}

platform::AlertResponse QtAlerts::runModal(const platform::Alert& alert) {
    auto built = build(alert);
    if (screens_) {
        built.box->ensurePolished();
        built.box->adjustSize();
        const QSize size = built.box->size();
        if (const auto frame = placement({double(size.width()), double(size.height())}, screens_->screens()))
            built.box->move(static_cast<int>(frame->minX()), static_cast<int>(frame->minY()));
    }
    // The field takes the keys from the start; the box would give them to its default button.
    if (built.field)
        QMetaObject::invokeMethod(
            built.field, [field = built.field] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    {
        platform::RunLoopModeScope modal(mainLoop_, platform::RunLoopMode::modalPanel);
        built.box->exec();
    }
    platform::AlertResponse response;
    const auto clicked = std::find(built.buttons.begin(), built.buttons.end(), built.box->clickedButton());
    // Closing the window counts as the escape button, else the last one.
    if (clicked != built.buttons.end()) response.button = static_cast<size_t>(clicked - built.buttons.begin());
    else if (const auto escape = std::find(built.buttons.begin(), built.buttons.end(), built.box->escapeButton());
             escape != built.buttons.end())
        response.button = static_cast<size_t>(escape - built.buttons.begin());
    else response.button = built.buttons.size() - 1;
    response.suppressionChecked = built.box->checkBox() && built.box->checkBox()->isChecked();
    if (built.field) response.accessoryText = built.field->text().toStdString();
    return response;
}

void QtAlerts::presentError(std::string_view localizedDescription) {
    platform::Alert alert;
    alert.style = platform::AlertStyle::critical;
    alert.messageText = std::string(localizedDescription);
    runModal(alert);
}

}  // namespace tamsel::host
