#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/RunLoop.h"

#include <QColor>
#include <QLineEdit>

namespace tamsel {

// The single-line search field of the Start menu and the taskbar's search: a plain field
// without border or background that takes the keyboard focus on request, keeps an input
// method's composition (its pre-edit text, the marked text) intact and turns Up, Down, Return
// and Escape into its owner's commands. While an input method composes, those keys go to it.
// Main thread.
class StartSearchField final : public QLineEdit {
public:
    // The view value the owner makes the field from and updates it with.
    struct Value {
        // Two-way binding of the search text.
        std::function<std::string()> text;
        std::function<void(const std::string&)> setText;
        std::string placeholder;
        // Each new value focuses the field once.
        int focusToken = 0;
        std::function<void(int)> onMove;
        std::function<void()> onSubmit;
        std::function<void()> onCancel;
        // None keeps the control's default.
        std::optional<QColor> textColor;
        double fontSize = 13;
    };

    // Makes the field; the first update follows at once. Focus requests are run on `mainLoop`.
    StartSearchField(Value value, platform::RunLoop& mainLoop, QWidget* parent = nullptr);
    ~StartSearchField() override;

    // The owner's value changed: later keys and edits reach its closures and binding, the
    // text follows the binding unless a composition is in progress, and a new focus token asks
    // for the focus on the next turn of the main loop.
    void update(Value value);

    // An input method is composing.
    bool hasMarkedText() const { return !marked_.isEmpty(); }
    // The text as the user sees it, the marked text included.
    std::string fullText() const;

    // The empty field's hint: the text's colour at this opacity, this many points after the caret
    // so that the caret never covers its first letter.
    static constexpr double placeholderOpacity = 0.75;
    static constexpr int placeholderGap = 3;
    QColor placeholderColor() const;
    // Where the caret stands.
    int caretX() const { return cursorRect().center().x(); }
    QRect placeholderRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void textDidChange();

    Value parent_;
    platform::RunLoop& mainLoop_;
    int lastFocusToken_ = -1;
    QString marked_;
    // Focus requests posted to the main loop hold this weakly.
    std::shared_ptr<StartSearchField*> self_;
};

}  // namespace tamsel
