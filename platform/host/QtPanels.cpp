#include "platform/host/QtPanels.h"

#include <QFileDialog>
#include <QStringList>

namespace tamsel::host {

namespace {
QStringList nameFilters(const std::vector<std::string>& contentTypes) {
    QStringList filters;
    for (const auto& type : contentTypes) {
        if (type == platform::ContentType::plainText) filters << "Text (*.txt)";
        else if (type == platform::ContentType::application) filters << "Applications (*.app)";
    }
    return filters;
}
}  // namespace

std::optional<std::vector<std::string>> QtPanels::runOpenPanel(const platform::OpenPanelOptions& options) {
    QFileDialog dialog;
    if (options.canChooseDirectories && !options.canChooseFiles) dialog.setFileMode(QFileDialog::Directory);
    else dialog.setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (const auto filters = nameFilters(options.allowedContentTypes); !filters.isEmpty()) dialog.setNameFilters(filters);
    if (options.directory) dialog.setDirectory(QString::fromStdString(*options.directory));
    if (!options.prompt.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(options.prompt));
    if (!options.message.empty()) dialog.setWindowTitle(QString::fromStdString(options.message));
    int result;
    {
        platform::RunLoopModeScope modal(mainLoop_, platform::RunLoopMode::modalPanel);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const auto& file : dialog.selectedFiles()) paths.push_back(file.toStdString());
    return paths;
}

std::optional<std::string> QtPanels::runSavePanel(const platform::SavePanelOptions& options) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (const auto filters = nameFilters(options.allowedContentTypes); !filters.isEmpty()) dialog.setNameFilters(filters);
    if (options.directory) dialog.setDirectory(QString::fromStdString(*options.directory));
    dialog.selectFile(QString::fromStdString(options.suggestedName));
    int result;
    {
        platform::RunLoopModeScope modal(mainLoop_, platform::RunLoopMode::modalPanel);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace tamsel::host
