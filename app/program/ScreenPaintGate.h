#pragma once

#include <vector>

#include <QObject>

class QWidget;

namespace tamsel {

// Holds the simulated screens' painting back until a window of the program has painted once.
// The first fill of full-size screens takes longer than the rest of the start together, and
// the taskbar should not wait for it. The screens keep their place and stacking; only their
// first picture comes later.
class ScreenPaintGate : public QObject {
public:
    // Made after the screens are shown, before the event loop has painted them.
    explicit ScreenPaintGate(std::vector<QWidget*> screens);
    ~ScreenPaintGate() override;
    ScreenPaintGate(const ScreenPaintGate&) = delete;
    ScreenPaintGate& operator=(const ScreenPaintGate&) = delete;

    // After the launch: when no window of the program is shown, nothing paints before the
    // screens, and they paint at once.
    void launched();
    // Lets the screens paint. Once.
    void open();
    bool isOpen() const { return open_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isScreen(const QWidget* widget) const;

    std::vector<QWidget*> screens_;
    bool open_ = false;
};

}  // namespace tamsel
