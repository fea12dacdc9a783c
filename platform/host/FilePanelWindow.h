#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Appearance.h"
#include "platform/host/FilePanelBrowser.h"
#include "platform/host/SystemDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tamsel::host {

// The window of an open or save panel over the platform's files: the sidebar's folders, the
// folder shown with the folders that hold it in a pop-up, its items (what may not be chosen
// dimmed), a name field when saving, and "Cancel" and the confirm button at the bottom right,
// the confirm button (the default) rightmost. A double click or the confirm button on a folder
// that is not chosen opens it. Rounded, with the window server's shadow, like an alert.
class FilePanelWindow final : public SystemDialog {
public:
    enum class Mode { open, save };

    struct Options {
        Mode mode = Mode::open;
        bool multipleSelection = false;
        std::string folder;
        std::string prompt;         // the confirm button's title, empty: "Open" or "Save"
        std::string message;        // shown at the top, empty: none
        std::string suggestedName;  // the name field's text when saving
    };

    static constexpr int panelWidth = 720;
    static constexpr int panelHeight = 440;

    FilePanelWindow(FilePanelBrowser browser, const Options& options, const platform::Appearance* appearance);

    // Shows the folder's items.
    void openFolder(const std::string& folder);
    const std::string& folder() const { return folder_; }
    const std::vector<FilePanelBrowser::Entry>& entries() const { return entries_; }

    // What the panel answers once confirmed: the chosen items in the panel's order, or the file
    // to save.
    std::vector<std::string> chosen() const;
    std::optional<std::string> savePath() const;

    // Asked before a save replaces a file that exists; without it the file is replaced.
    std::function<bool(const std::string& path)> confirmReplace;

    QListWidget* items() const { return items_; }
    QListWidget* sidebar() const { return sidebar_; }
    QComboBox* folderMenu() const { return folderMenu_; }
    QLineEdit* nameField() const { return nameField_; }
    QLabel* message() const { return message_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void confirm();
    void openLater(const std::string& folder);
    void updateConfirm();
    std::optional<FilePanelBrowser::Entry> singleFolderSelected() const;

    FilePanelBrowser browser_;
    Mode mode_;
    std::string folder_;
    std::vector<FilePanelBrowser::Entry> entries_;
    std::vector<FilePanelBrowser::Place> places_;
    QListWidget* items_ = nullptr;
    QListWidget* sidebar_ = nullptr;
    QComboBox* folderMenu_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace tamsel::host
