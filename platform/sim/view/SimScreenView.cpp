/*
 * Shows one simulated display in a Qt widget and feeds the user's mouse and keys back into the
 * simulation. A change of the desktop queues a refresh, which reads the display's scene against
 * the last one and asks Qt to repaint only the region that differs; paintEvent then draws the held
 * scene. Input goes the other way: Qt events become Mac-style events in global coordinates,
 * injected into the simulated event stream. The view keeps two scenes, the one shown and a spare
 * to read the next over.
 */
#include "platform/sim/view/SimScreenView.h"

#include "platform/KeyCodes.h"

#include <map>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "platform/sim/view/ScreenPainter.h"

namespace tamsel::sim {

using platform::Event;
using platform::EventType;
namespace EventFlag = platform::EventFlag;

SimScreenView::SimScreenView(SimDesktop& desktop, SimEvents& events, platform::DisplayID display)
    : desktop_(desktop), events_(events), display_(display) {
    // Qt skips clearing the background before paintEvent, so the painting must cover the whole
    // region asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(false);
    refresh();
    // The listener may run on any thread, under the desktop's lock, so it touches no widget: it
    // only queues a refresh on the widget's own thread. While one is queued, further changes add
    // none, so ten quick changes can cost one read.
    listener_ = desktop_.addChangeListener([this, queued = refreshQueued_] {
        if (queued->exchange(true)) return;
        QMetaObject::invokeMethod(
            this,
            [this, queued] {
                // Cleared before reading: a change that arrives during the refresh queues another
                // one. Cleared afterwards, that change could go unseen.
                queued->store(false);
                refresh();
            },
            Qt::QueuedConnection);
    });
}

SimScreenView::~SimScreenView() { desktop_.removeChangeListener(listener_); }

std::optional<uint16_t> SimScreenView::macKeyCode(int qtKey, bool keypad) {
    // Decides only for Return, which the table gives as 36; with the keypad flag it becomes 76, as
    // Enter is in any case.
    if (keypad && (qtKey == Qt::Key_Enter || qtKey == Qt::Key_Return)) return 76;
    // Qt reports Shift+Tab as Backtab, so both share 48. A key missing here has no code, and key()
    // drops it.
    static const std::map<int, uint16_t> codes = {
        {Qt::Key_A, 0},         {Qt::Key_S, 1},        {Qt::Key_D, 2},         {Qt::Key_F, 3},
        {Qt::Key_H, 4},         {Qt::Key_G, 5},        {Qt::Key_Z, 6},         {Qt::Key_X, 7},
        {Qt::Key_C, 8},         {Qt::Key_V, 9},        {Qt::Key_B, 11},        {Qt::Key_Q, 12},
        {Qt::Key_W, 13},        {Qt::Key_E, 14},       {Qt::Key_R, 15},        {Qt::Key_Y, 16},
        {Qt::Key_T, 17},        {Qt::Key_1, 18},       {Qt::Key_2, 19},        {Qt::Key_3, 20},
        {Qt::Key_4, 21},        {Qt::Key_6, 22},       {Qt::Key_5, 23},        {Qt::Key_9, 25},
        {Qt::Key_7, 26},        {Qt::Key_8, 28},       {Qt::Key_0, 29},        {Qt::Key_O, 31},
        {Qt::Key_U, 32},        {Qt::Key_I, 34},       {Qt::Key_P, 35},        {Qt::Key_Return, 36},
        {Qt::Key_L, 37},        {Qt::Key_J, 38},       {Qt::Key_K, 40},        {Qt::Key_N, 45},
        {Qt::Key_M, 46},        {Qt::Key_Tab, 48},     {Qt::Key_Backtab, 48},  {Qt::Key_Space, 49},
        {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53}, {Qt::Key_Delete, 117},  {Qt::Key_Left, 123},
        {Qt::Key_Right, 124},   {Qt::Key_Down, 125},   {Qt::Key_Up, 126},      {Qt::Key_Enter, 76},
    };
    const auto it = codes.find(qtKey);
    if (it == codes.end()) return std::nullopt;
    return it->second;
}

uint64_t SimScreenView::macFlags(Qt::KeyboardModifiers modifiers) {
    uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= EventFlag::shift;
    if (modifiers & Qt::ControlModifier) flags |= EventFlag::control;
    if (modifiers & Qt::AltModifier) flags |= EventFlag::option;
    if (modifiers & Qt::MetaModifier) flags |= EventFlag::command;
    return flags;
}

// Runs once from the constructor and then after changes. With no scene held, it reads a first one
// in full; otherwise it reads against the held scene.
void SimScreenView::refresh() {
    if (!scene_) {
        // Without such a display nothing is set, and the next change of the desktop tries again.
        if (!sceneOf(desktop_, display_, spare_)) return;
        const Rect& f = spare_.frame;
        setGeometry(QRect(static_cast<int>(f.minX()), static_cast<int>(f.minY()), static_cast<int>(f.width()),
                          static_cast<int>(f.height())));
        setWindowTitle(QString::fromStdString(spare_.name));
        scene_ = std::move(spare_);
        update();
        return;
    }
    // Compared in place: a title or a window's look changes without copying the scene. Anything
    // else reads the next scene over the spare one, whose strings and lists keep their room.
    SceneChanges changes;
    // A display that is gone drops the scene and hides the widget, so a later refresh starts again
    // from a full read.
    switch (readSceneOver(desktop_, display_, *scene_, spare_, changes, revision_)) {
        case SceneRead::gone:
            scene_.reset();
            hide();
            return;
        case SceneRead::inPlace:
            // The held scene is already the new one here, so it stands for both sides and
            // `changes` alone tells what differed.
            if (!changes.windows.empty()) update(changedRegion(changes, *scene_, *scene_));
            return;
        case SceneRead::whole: break;
    }
    const ScreenScene& next = spare_;
    const Rect& f = next.frame;
    if (scene_->frame != f)
        setGeometry(QRect(static_cast<int>(f.minX()), static_cast<int>(f.minY()), static_cast<int>(f.width()),
                          static_cast<int>(f.height())));
    if (scene_->name != next.name) setWindowTitle(QString::fromStdString(next.name));
    const QRegion changed = changedRegion(*scene_, next);
    // The region has to be worked out before this swap: `next` refers to the spare, which holds
    // the old scene afterwards.
    std::swap(*scene_, spare_);
    if (!changed.isEmpty()) update(changed);
}

void SimScreenView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The region, not its bounding box: changes far apart repaint only where they are.
    if (scene_) paintScene(painter, *scene_, event->region(), &titles_, &bodies_, &backdrop_);
    if (chrome_) {
        // The chrome is painted in global coordinates. In a view at (1920, 0), a dirty rectangle
        // at (10, 20) is passed on as (1930, 20).
        const QPoint origin = geometry().topLeft();
        chrome_->paint(painter, origin, event->rect().translated(origin));
    }
}

// The windows are not copied but read at each paint, so they must outlive their use here; null
// stops the drawing.
void SimScreenView::drawChromeOf(const ShadowedWindows* windows) {
    chrome_ = windows;
    update();
}

void SimScreenView::chromeChanged(const QRegion& area) {
    if (chrome_) update(area.translated(-geometry().topLeft()));
}

void SimScreenView::mouse(QMouseEvent* event, EventType type) {
    if (!scene_) return;
    Event e;
    e.type = type;
    // Widget positions become global ones: on a display starting at x 1920, a click at 10 is sent
    // as 1930.
    e.location = {scene_->frame.minX() + event->position().x(), scene_->frame.minY() + event->position().y()};
    e.flags = macFlags(event->modifiers());
    e.buttonNumber = event->button() == Qt::RightButton ? 1 : event->button() == Qt::LeftButton ? 0 : 2;
    e.clickCount = 1;
    events_.inject(e);
}

void SimScreenView::mousePressEvent(QMouseEvent* event) {
    // The screen stays beneath the program's panels, which a click must not cover.
    lower();
    const auto button = event->button();
    mouse(event, button == Qt::LeftButton    ? EventType::leftMouseDown
                 : button == Qt::RightButton ? EventType::rightMouseDown
                                             : EventType::otherMouseDown);
}

void SimScreenView::mouseMoveEvent(QMouseEvent* event) {
    // A move has no button of its own, so the held ones decide; with both left and right down it
    // counts as a left drag.
    const auto buttons = event->buttons();
    mouse(event, buttons & Qt::LeftButton    ? EventType::leftMouseDragged
                 : buttons & Qt::RightButton ? EventType::rightMouseDragged
                 : buttons                   ? EventType::otherMouseDragged
                                             : EventType::mouseMoved);
}

void SimScreenView::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = event->button();
    mouse(event, button == Qt::LeftButton    ? EventType::leftMouseUp
                 : button == Qt::RightButton ? EventType::rightMouseUp
                                             : EventType::otherMouseUp);
}

void SimScreenView::key(QKeyEvent* event, bool down) {
    // Repeated presses pass on as further key downs, but the releases between them are dropped, so
    // a held key goes up once.
    if (event->isAutoRepeat() && !down) return;
    // A modifier of its own is a change of flags, with the Mac's key code of the left or right key.
    struct Modifier {
        uint16_t left, right;
        uint64_t flag;
    };
    std::optional<Modifier> modifier;
    switch (event->key()) {
        case Qt::Key_Shift: modifier = Modifier{56, 60, EventFlag::shift}; break;
        case Qt::Key_Control: modifier = Modifier{59, 62, EventFlag::control}; break;
        case Qt::Key_Alt: modifier = Modifier{58, 61, EventFlag::option}; break;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R: modifier = Modifier{55, 54, EventFlag::command}; break;
        default: break;
    }
    const uint64_t flags = macFlags(event->modifiers());
    Event e;
    e.location = events_.cursorPosition();
    if (modifier) {
        // X keeps the right keys apart by scan code (Super_R, Alt_R and Control_R are 134, 108, 105).
        const quint32 scan = event->nativeScanCode();
        // Scan code 62 is the right Shift on X.
        const bool right = event->key() == Qt::Key_Super_R || scan == 134 || scan == 108 || scan == 105 || scan == 62;
        e.type = EventType::flagsChanged;
        e.keyCode = right ? modifier->right : modifier->left;
        // The key's own flag is set or cleared here, whether or not Qt already counts it. With
        // Control held, pressing Shift sends both flags and releasing it leaves control.
        e.flags = down ? flags | modifier->flag : flags & ~modifier->flag;
        events_.inject(e);
        return;
    }
    const auto code = macKeyCode(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (!code) return;
    e.type = down ? EventType::keyDown : EventType::keyUp;
    e.keyCode = *code;
    e.flags = flags;
    e.characters = platform::KeyCodes::characters(*code);
    events_.inject(e);
}

void SimScreenView::keyPressEvent(QKeyEvent* event) { key(event, true); }

void SimScreenView::keyReleaseEvent(QKeyEvent* event) { key(event, false); }

// Ignoring the event keeps Qt from hiding the widget; with no `onClose` set, closing does nothing.
void SimScreenView::closeEvent(QCloseEvent* event) {
    // The Mac does not go away: the owner decides what closing its screen means.
    event->ignore();
    if (onClose) onClose();
}

}  // namespace tamsel::sim
