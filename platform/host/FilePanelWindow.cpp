/*
 * Builds an open or save window and keeps its widgets in step with the folder listing that
 * browser_ gives. openFolder fills entries_ and the list items_ in the same order, so a row number
 * in one is an index into the other; the double click, chosen and singleFolderSelected rest on
 * that. Folders picked in the sidebar, in the pop-up or by a double click pass through openLater,
 * which leaves the work to a later turn of the event loop. The confirm button is enabled by the
 * same tests that confirm makes. No answer is stored: chosen and savePath work it out from the
 * widgets when called.
 */
#include "platform/host/FilePanelWindow.h"

#include <cmath>

#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>

#include "core/AppTile.h"
#include "core/Localization.h"
#include "core/SurfacePalette.h"
#include "platform/host/AccentButton.h"
#include "platform/host/AlertLayout.h"
#include "platform/host/ApplicationTile.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/host/QtText.h"

namespace tamsel::host {

namespace {

constexpr int iconSide = 16;
constexpr double textSize = 13;
constexpr double headerSize = 11;
constexpr int sidebarWidth = 150;

// The small icons of the list: a blue folder, an application's tile with its letter, a page.
QIcon entryIcon(const FilePanelBrowser::Entry& entry, qreal scale) {
    // The pixmap is sized in device pixels but drawn in units of 16: at scale 2 it is 32 by 32
    // pixels, and the ratio set next makes the painter map its 0 to 16 onto them.
    QPixmap pixmap(QSize(iconSide, iconSide) * scale);
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn around the
    // transparent corners.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, iconSide, iconSide);
    switch (entry.kind) {
    case FilePanelBrowser::Kind::folder: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(84, 166, 230));
        // The folder's tab, drawn first: it reaches from 2.5 to 6.5 and the body starts at 4, so
        // only its top 1.5 units show.
        painter.drawRoundedRect(QRectF(1, 2.5, 7, 4), 1.2, 1.2);
        painter.setBrush(QColor(110, 187, 243));
        painter.drawRoundedRect(QRectF(1, 4, 14, 10), 1.5, 1.5);
        break;
    }
    case FilePanelBrowser::Kind::application:
        paintApplicationTile(painter, frame.adjusted(0.5, 0.5, -0.5, -0.5), entry.path, entry.name);
        break;
    case FilePanelBrowser::Kind::file: {
        QPainterPath page;
        page.moveTo(3, 1);
        page.lineTo(10, 1);
        page.lineTo(13, 4);
        page.lineTo(13, 15);
        page.lineTo(3, 15);
        page.closeSubpath();
        painter.setPen(QPen(QColor(150, 150, 150), 1));
        painter.setBrush(Qt::white);
        painter.drawPath(page);
        break;
    }
    }
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

// The widgets are made from top to bottom, and openFolder runs only once all of them exist, since
// it fills the list, the pop-up and the sidebar's selection and then sets the confirm button.
FilePanelWindow::FilePanelWindow(FilePanelBrowser browser, const Options& options,
                                 const platform::Appearance* appearance)
    : SystemDialog(appearance), browser_(std::move(browser)), mode_(options.mode) {
    const SurfacePalette& palette = surfacePalette();
    setFont(systemFont(textSize));
    setFixedSize(panelWidth, panelHeight);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 16);
    root->setSpacing(10);
    if (!options.message.empty()) {
        message_ = new QLabel(QString::fromStdString(options.message), this);
        // The message shows as written: without this the label could take text that looks like
        // markup for rich text.
        message_->setTextFormat(Qt::PlainText);
        message_->setAlignment(Qt::AlignCenter);
        message_->setWordWrap(true);
        root->addWidget(message_);
    }
    if (mode_ == Mode::save) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(new QLabel(QString::fromStdString(tamsel::tr("Save As:")), this));
        nameField_ = new QLineEdit(QString::fromStdString(options.suggestedName), this);
        nameField_->setFixedWidth(260);
        row->addWidget(nameField_);
        row->addStretch();
        root->addLayout(row);
        // Connected after the suggested name went in through the constructor, so no signal reaches
        // updateConfirm while confirm_ is still null.
        QObject::connect(nameField_, &QLineEdit::textChanged, this, [this] { updateConfirm(); });
    }
    folderMenu_ = new QComboBox(this);
    folderMenu_->setMinimumWidth(240);
    folderMenu_->setFocusPolicy(Qt::NoFocus);
    root->addWidget(folderMenu_, 0, Qt::AlignHCenter);
    // activated comes only from the user's choice, also when the folder already shown is picked
    // again, hence the comparison with folder_.
    QObject::connect(folderMenu_, &QComboBox::activated, this, [this](int index) {
        const QString path = folderMenu_->itemData(index).toString();
        if (!path.isEmpty() && path.toStdString() != folder_) openLater(path.toStdString());
    });

    auto* body = new QHBoxLayout;
    body->setSpacing(8);
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    auto* favourites = new QLabel(QString::fromStdString(tamsel::tr("Favorites")), this);
    favourites->setFont(systemFont(headerSize, true));
    QPalette headerPalette = favourites->palette();
    headerPalette.setColor(QPalette::WindowText,
                           qColor(SurfaceColors::readable(SurfaceColors::mixed(palette.window, palette.windowText, 0.6),
                                                          palette.window)));
    favourites->setPalette(headerPalette);
    side->addWidget(favourites);
    sidebar_ = new QListWidget(this);
    sidebar_->setFixedWidth(sidebarWidth);
    sidebar_->setFrameShape(QFrame::NoFrame);
    sidebar_->setFocusPolicy(Qt::NoFocus);
    QPalette sidebarPalette = sidebar_->palette();
    sidebarPalette.setColor(QPalette::Base, qColor(palette.window));
    sidebar_->setPalette(sidebarPalette);
    sidebar_->setIconSize(QSize(iconSide, iconSide));
    // Read once and kept: the sidebar's rows follow this order, so a clicked row is an index into
    // places_.
    places_ = browser_.places();
    const qreal scale = devicePixelRatioF();
    for (const auto& place : places_) {
        FilePanelBrowser::Entry folder{place.path, place.title, FilePanelBrowser::Kind::folder, false};
        sidebar_->addItem(new QListWidgetItem(entryIcon(folder, scale), QString::fromStdString(place.title)));
    }
    QObject::connect(sidebar_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = sidebar_->row(item);
        if (row >= 0 && row < static_cast<int>(places_.size())) openLater(places_[static_cast<size_t>(row)].path);
    });
    side->addWidget(sidebar_);
    body->addLayout(side);

    items_ = new QListWidget(this);
    items_->setIconSize(QSize(iconSide, iconSide));
    items_->setSelectionMode(options.multipleSelection ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
    items_->setUniformItemSizes(true);
    QObject::connect(items_, &QListWidget::itemSelectionChanged, this, [this] { updateConfirm(); });
    QObject::connect(items_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = items_->row(item);
        // Guards the index: row gives -1 for an item the list does not hold.
        if (row < 0 || row >= static_cast<int>(entries_.size())) return;
        const auto& entry = entries_[static_cast<size_t>(row)];
        // A folder opens even if it may be chosen itself; to choose it, the confirm button is
        // used.
        if (entry.kind == FilePanelBrowser::Kind::folder) openLater(entry.path);
        else if (entry.choosable) confirm();
    });
    body->addWidget(items_, 1);
    root->addLayout(body, 1);

    const QColor fill = accentFill();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(static_cast<int>(AlertLayout::buttonSpacing));
    buttons->addStretch();
    cancel_ = new AccentButton(QString::fromStdString(tamsel::tr("Cancel")), fill, this);
    // The caller's own title wins; an empty one gives "Save" in save mode and "Open" otherwise.
    const std::string prompt = !options.prompt.empty() ? options.prompt
                               : mode_ == Mode::save ? tamsel::tr("Save")
                                                     : tamsel::tr("Open");
    confirm_ = new AccentButton(literalLabel(prompt), fill, this);
    confirm_->setDefault(true);
    for (QPushButton* button : {cancel_, confirm_}) {
        button->setMinimumWidth(static_cast<int>(AlertLayout::minimumButtonWidth));
        buttons->addWidget(button);
    }
    root->addLayout(buttons);
    QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });

    openFolder(options.folder);
    // When saving, the whole suggested name is selected, so typing replaces it at once.
    if (nameField_) {
        nameField_->setFocus(Qt::OtherFocusReason);
        nameField_->selectAll();
    } else {
        items_->setFocus(Qt::OtherFocusReason);
    }
}

// The argument must not refer into entries_, which is replaced here while the path is still needed
// further down. openLater passes its own copy, and singleFolderSelected returns one.
void FilePanelWindow::openFolder(const std::string& folder) {
    folder_ = folder;
    entries_ = browser_.entries(folder);
    items_->clear();
    const qreal scale = devicePixelRatioF();
    for (const auto& entry : entries_) {
        auto* item = new QListWidgetItem(entryIcon(entry, scale), QString::fromStdString(entry.name));
        // What may not be chosen shows dimmed; folders still open.
        if (!entry.choosable && entry.kind != FilePanelBrowser::Kind::folder) item->setFlags(Qt::NoItemFlags);
        items_->addItem(item);
    }
    // The refill below is the window's own doing, so the pop-up does not signal it. The first path
    // added becomes its current item, so the order of ancestors decides which folder it shows.
    const QSignalBlocker quiet(folderMenu_);
    folderMenu_->clear();
    const auto ancestors = FilePanelBrowser::ancestors(folder);
    for (const auto& path : ancestors) {
        FilePanelBrowser::Entry entry{path, browser_.displayName(path), FilePanelBrowser::Kind::folder, false};
        folderMenu_->addItem(entryIcon(entry, scale), QString::fromStdString(entry.name), QString::fromStdString(path));
    }
    const QSignalBlocker calm(sidebar_);
    // Cleared first, so a folder that is none of the places leaves no row marked. If two places
    // share a path, the later row ends up selected.
    sidebar_->clearSelection();
    for (size_t i = 0; i < places_.size(); ++i)
        if (places_[i].path == folder) sidebar_->setCurrentRow(static_cast<int>(i));
    // Called directly because the folder is part of the save path: it can change the answer with
    // neither the name nor the selection signalling anything.
    updateConfirm();
}

// The path is captured by value, as the caller's string may belong to an entry that openFolder
// replaces. With the window as context, a call still waiting is dropped if the window is
// destroyed.
void FilePanelWindow::openLater(const std::string& folder) {
    // The list or pop-up that asked is still sending its signal: its items go once it is done.
    QMetaObject::invokeMethod(this, [this, folder] { openFolder(folder); }, Qt::QueuedConnection);
}

// Walks the rows from the top, so the order is the list's and not the order of clicking. Selected
// rows that may not be chosen are passed over; in save mode the result is empty.
std::vector<std::string> FilePanelWindow::chosen() const {
    std::vector<std::string> paths;
    if (mode_ != Mode::open) return paths;
    for (int row = 0; row < items_->count(); ++row)
        if (items_->item(row)->isSelected() && entries_[static_cast<size_t>(row)].choosable)
            paths.push_back(entries_[static_cast<size_t>(row)].path);
    return paths;
}

std::optional<std::string> FilePanelWindow::savePath() const {
    if (mode_ != Mode::save || !nameField_) return std::nullopt;
    return browser_.savePath(folder_, nameField_->text().toStdString());
}

// Returns a copy of the entry, which stays valid when entries_ is replaced. Two selected folders
// give none, as there is no single one to open.
std::optional<FilePanelBrowser::Entry> FilePanelWindow::singleFolderSelected() const {
    const auto selected = items_->selectedItems();
    if (selected.size() != 1) return std::nullopt;
    const int row = items_->row(selected.front());
    if (row < 0 || row >= static_cast<int>(entries_.size())) return std::nullopt;
    const auto& entry = entries_[static_cast<size_t>(row)];
    if (entry.kind != FilePanelBrowser::Kind::folder) return std::nullopt;
    return entry;
}

// A folder that may not be chosen still enables the button when it alone is selected, because
// confirm then opens it.
void FilePanelWindow::updateConfirm() {
    if (mode_ == Mode::save) confirm_->setEnabled(savePath().has_value());
    else confirm_->setEnabled(!chosen().empty() || singleFolderSelected());
}

void FilePanelWindow::confirm() {
    if (mode_ == Mode::save) {
        const auto path = savePath();
        if (!path) return;
        // The question is put only if the file exists and a callback is set. A refusal leaves the
        // panel open with the name as typed.
        if (browser_.exists(*path) && confirmReplace && !confirmReplace(*path)) return;
        accept();
        return;
    }
    // Choosing goes before opening: a selected folder that may be chosen is the answer and is not
    // entered.
    if (!chosen().empty()) {
        accept();
        return;
    }
    if (const auto folder = singleFolderSelected()) openFolder(folder->path);
}

}  // namespace tamsel::host
