#include "platform/host/QtPanels.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QFileDialog>
#include <QListView>
#include <QTreeView>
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
    // An application bundle is a folder on this machine: such a panel chooses folders.
    const bool bundles = !options.allowedContentTypes.empty() &&
                         std::all_of(options.allowedContentTypes.begin(), options.allowedContentTypes.end(),
                                     [](const std::string& type) { return type == platform::ContentType::application; });
    if (bundles || (options.canChooseDirectories && !options.canChooseFiles)) {
        dialog.setFileMode(QFileDialog::Directory);
        if (options.allowsMultipleSelection) {
            // Qt's own dialog picks several folders once its views allow it.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            for (auto* view : dialog.findChildren<QAbstractItemView*>())
                if (qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view))
                    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    } else {
        dialog.setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (const auto filters = nameFilters(options.allowedContentTypes); !bundles && !filters.isEmpty())
        dialog.setNameFilters(filters);
    if (options.directory) dialog.setDirectory(QString::fromStdString(toHost(*options.directory)));
    if (!options.prompt.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(options.prompt));
    if (!options.message.empty()) dialog.setWindowTitle(QString::fromStdString(options.message));
    int result;
    {
        platform::RunLoopModeScope modal(mainLoop_, platform::RunLoopMode::modalPanel);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    // A file the program cannot reach is left out.
    for (const auto& file : dialog.selectedFiles())
        if (auto path = fromHost(file.toStdString())) paths.push_back(std::move(*path));
    return paths;
}

std::optional<std::string> QtPanels::runSavePanel(const platform::SavePanelOptions& options) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (const auto filters = nameFilters(options.allowedContentTypes); !filters.isEmpty()) dialog.setNameFilters(filters);
    if (options.directory) dialog.setDirectory(QString::fromStdString(toHost(*options.directory)));
    dialog.selectFile(QString::fromStdString(options.suggestedName));
    int result;
    {
        platform::RunLoopModeScope modal(mainLoop_, platform::RunLoopMode::modalPanel);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fromHost(dialog.selectedFiles().front().toStdString());
}

}  // namespace tamsel::host
