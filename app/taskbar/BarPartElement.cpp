/*
 * Presents the parts of a bar to assistive technologies as buttons. Constructing an element
 * registers a factory with Qt, which wraps elements in an accessible interface; its press action
 * leads back to the element's callback with the element's target.
 */
#include "app/taskbar/BarPartElement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tamsel {

namespace {

class BarPartAccessible final : public QAccessibleWidget {
public:
    explicit BarPartAccessible(BarPartElement* element) : QAccessibleWidget(element, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selected = element()->selected;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) element()->press();
    }

private:
    // The cast holds because the constructor accepts only a BarPartElement.
    const BarPartElement* element() const { return static_cast<const BarPartElement*>(widget()); }
};

// Tests the object's type instead of the class name, since the element declares no Q_OBJECT name
// of its own. Null leaves other objects to Qt's remaining factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* element = dynamic_cast<BarPartElement*>(object)) return new BarPartAccessible(element);
    return nullptr;
}

}  // namespace

BarPartElement::BarPartElement(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    installAccessibility();
}

void BarPartElement::press() const {
    if (onPress) onPress(target);
}

void BarPartElement::installAccessibility() {
    // The static initialiser runs once, so later elements do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

}  // namespace tamsel
