#include "app/start/views/StartSearchField.h"

#include <algorithm>
#include <memory>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>

#include "app/taskbar/FontSpec.h"
#include "app/taskbar/QtMeasure.h"

namespace tamsel {

StartSearchField::StartSearchField(Value value, platform::RunLoop& mainLoop, QWidget* parent)
    : QLineEdit(parent), mainLoop_(mainLoop), self_(std::make_shared<StartSearchField*>(this)) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFont(QtMeasure::systemFont(FontSpec{value.fontSize}));
    // No background of its own: what lies behind shows through. Only the roles set here are the
    // field's; without a colour of its own the text takes the surface's, as its other controls do.
    QPalette own;
    own.setColor(QPalette::Base, Qt::transparent);
    // The hint is drawn by the field itself, clear of the caret.
    own.setColor(QPalette::PlaceholderText, Qt::transparent);
    if (value.textColor) own.setColor(QPalette::Text, *value.textColor);
    setPalette(own);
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

QColor StartSearchField::placeholderColor() const {
    QColor colour = palette().color(QPalette::Text);
    colour.setAlphaF(colour.alphaF() * placeholderOpacity);
    return colour;
}

QRect StartSearchField::placeholderRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    r = r.marginsRemoved(margins);
    // Where the caret stands in an empty field, and a gap after it.
    const int caretRight = caretX() + 1;
    r.setLeft(std::max(r.left(), caretRight) + placeholderGap);
    return r;
}

void StartSearchField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || hasMarkedText() || placeholderText().isEmpty()) return;
    QPainter painter(this);
    painter.setPen(placeholderColor());
    painter.setFont(font());
    const QRect r = placeholderRect();
    const QString shown = fontMetrics().elidedText(placeholderText(), Qt::ElideRight, r.width());
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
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
