#include "app/start/views/StartSearchField.h"

#include <memory>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>

#include "app/taskbar/FontSpec.h"
#include "app/taskbar/QtMeasure.h"

namespace tamsel {

StartSearchField::StartSearchField(Value value, platform::RunLoop& mainLoop, QWidget* parent)
    : QLineEdit(parent), mainLoop_(mainLoop), self_(std::make_shared<StartSearchField*>(this)) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // No background of its own: what lies behind shows through.
    setStyleSheet("QLineEdit { background: transparent; border: none; }");
    setFont(QtMeasure::systemFont(FontSpec{value.fontSize}));
    if (value.textColor) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, *value.textColor);
        setPalette(palette);
    }
    // Font and colour are set only here: each opening makes the field anew.
    QObject::connect(this, &QLineEdit::textEdited, this, [this] { textDidChange(); });
    update(std::move(value));
}

StartSearchField::~StartSearchField() = default;

std::string StartSearchField::fullText() const {
    QString shown = text();
    if (!marked_.isEmpty()) shown.insert(cursorPosition(), marked_);
    return shown.toStdString();
}

void StartSearchField::update(Value value) {
    parent_ = std::move(value);
    const std::string bound = parent_.text ? parent_.text() : std::string();
    // A composition in progress is left alone; the bound text follows it anyway.
    if (fullText() != bound && !hasMarkedText()) setText(QString::fromStdString(bound));
    setPlaceholderText(QString::fromStdString(parent_.placeholder));
    if (lastFocusToken_ == parent_.focusToken) return;
    lastFocusToken_ = parent_.focusToken;
    std::weak_ptr<StartSearchField*> weak = self_;
    mainLoop_.post([weak] {
        if (const auto self = weak.lock()) {
            StartSearchField* field = *self;
            if (field->window()) field->setFocus(Qt::OtherFocusReason);
        }
    });
}

void StartSearchField::textDidChange() {
    if (const auto set = parent_.setText) set(fullText());
}

void StartSearchField::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    marked_ = event->preeditString();
    // The search follows the composition as it goes.
    textDidChange();
}

void StartSearchField::keyPressEvent(QKeyEvent* event) {
    if (hasMarkedText()) return QLineEdit::keyPressEvent(event);
    // The closures may replace the field's owner; they run from copies.
    switch (event->key()) {
        case Qt::Key_Up:
            if (const auto move = parent_.onMove) move(-1);
            break;
        case Qt::Key_Down:
            if (const auto move = parent_.onMove) move(+1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (const auto submit = parent_.onSubmit) submit();
            break;
        case Qt::Key_Escape:
            if (const auto cancel = parent_.onCancel) cancel();
            break;
        default: return QLineEdit::keyPressEvent(event);
    }
    event->accept();
}

}  // namespace tamsel
