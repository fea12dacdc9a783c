/*
 * Builds and shows the What's New window from a WhatsNewView. show() keeps the view, lays out the
 * header, the scrolling notes and the buttons from it, and only then fixes the height, centres the
 * window and shows it. The buttons act through the kept view: one opens the updates page, the
 * other calls the view's close callback. Return takes the same path as a click on OK.
 */
#include "app/onboarding/views/WhatsNewWindow.h"

#include "app/onboarding/views/OnboardingWidgets.h"
#include "core/Localization.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tamsel {

using namespace OnboardingWidgets;

WhatsNewWindow::WhatsNewWindow(const platform::Platform& platform) : QWidget(nullptr), platform_(platform) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Titled and closable only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void WhatsNewWindow::show(const std::string& title, WhatsNewView view) {
    view_ = std::move(view);
    setWindowTitle(QString::fromStdString(title));
    paintWindow(this, platform_);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new SymbolView("rectangle.bottomthird.inset.filled", 26, color(SettingsColor::accent, platform_), this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(tamsel::tr("Tamsel was updated"), 17, SettingsColor::label, platform_, this, FontSpec::Weight::semibold));
    titles->addWidget(label(view_.versionLine(), 12, SettingsColor::secondaryLabel, platform_, this));
    header->addLayout(titles);
    header->addStretch(1);
    stack->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list takes the viewport's width, so long notes wrap. Otherwise they could run past the
    // edge, out of reach with the horizontal scroll bar off.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(notesHeight);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* sections = new QVBoxLayout(list);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(14);
    for (const auto& section : view_.sections()) {
        auto* lines = new QVBoxLayout;
        lines->setSpacing(6);
        if (section.heading)
            lines->addWidget(label(*section.heading, 12, SettingsColor::label, platform_, list, FontSpec::Weight::semibold));
        for (const auto& item : section.items) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(label("\u2022", 12.5, SettingsColor::secondaryLabel, platform_, list), 0, Qt::AlignTop);
            row->addWidget(label(item, 12.5, SettingsColor::label, platform_, list, FontSpec::Weight::regular, true), 1);
            lines->addLayout(row);
        }
        sections->addLayout(lines);
    }
    sections->addStretch(1);
    // The scroll area takes ownership of the list, which was made without a parent. Its layout has
    // to be in place before this call.
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    stack->addWidget(scroll);

    auto* buttons = new QHBoxLayout;
    notes_ = new QPushButton(QString::fromStdString(tamsel::tr("See All Update Notes")), this);
    ok_ = new QPushButton(QString::fromStdString(tamsel::tr("OK")), this);
    makeDefault(*ok_);
    buttons->addWidget(notes_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    stack->addLayout(buttons);
    QObject::connect(notes_, &QPushButton::clicked, this, [this] { view_.openUpdatesPage(*platform_.workspace); });
    // OK does not hide the window itself; the callback decides what closing means. Calling an
    // empty std::function would throw, hence the test.
    QObject::connect(ok_, &QPushButton::clicked, this, [this] {
        if (view_.close) view_.close();
    });

    setFixedWidth(windowWidth);
    // heightForWidth() gives -1 when nothing in the layout has a height that depends on its width,
    // and the size hint is used then. This has to follow the building of the layout, or the
    // content would not be counted.
    const int height = heightForWidth(windowWidth) > 0 ? heightForWidth(windowWidth) : sizeHint().height();
    setFixedHeight(height);
    centre(this, QSize(windowWidth, height), platform_);
    QWidget::show();
    raise();
    activateWindow();
    // Starts the keyboard focus on OK rather than on the notes or the other button.
    ok_->setFocus();
}

void WhatsNewWindow::keyPressEvent(QKeyEvent* event) {
    // ok_ is null until show() has built the buttons; before that the key gets the default
    // handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ok_) {
        ok_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tamsel
