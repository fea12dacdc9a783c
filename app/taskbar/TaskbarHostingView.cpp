#include "app/taskbar/TaskbarHostingView.h"

#include "app/shell/SettingsStore.h"
#include "app/taskbar/TaskbarBarController.h"
#include "app/taskbar/TaskbarStatus.h"
#include "app/tracking/AccessibilityPermission.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Icons.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

#include "app/taskbar/BarPartElement.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/TaskbarAccessibility.h"
#include "app/taskbar/ItemTransition.h"
#include "app/taskbar/SymbolRegistry.h"

namespace tamsel {

namespace {

// Keeps `action` connected to `signal` for as long as the returned handle lives.
template <class... Args>
std::shared_ptr<void> observe(Signal<Args...>& signal, std::function<void()> action) {
    return std::make_shared<typename Signal<Args...>::ScopedConnection>(
        signal.connect([action = std::move(action)](Args...) { action(); }));
}

Point pointOf(const QPointF& p) { return {p.x(), p.y()}; }

bool isItem(const BarPart& part) { return part.target && part.target->kind == HitTarget::Kind::item; }

// Paints a part's drawing centred in the placement's frame.
void paintAt(QPainter& painter, const Drawing& drawing, const ItemPlacement& at) {
    painter.save();
    painter.setOpacity(at.opacity);
    painter.translate(at.frame.midX(), at.frame.midY());
    painter.scale(at.scale, at.scale);
    painter.translate(-drawing.size.width / 2, -drawing.size.height / 2);
    DrawingPainter::paint(painter, drawing, SymbolRegistry::shared());
    painter.restore();
}

}  // namespace

TaskbarHostingView::TaskbarHostingView(BarModel& model, SettingsStore& store, const platform::Platform& platform,
                                       BarSources sources, TraySources& tray, QWidget* parent)
    : QWidget(parent), model_(model), store_(store), platform_(platform), sources_(sources), tray_(tray) {
    if (platform_.icons) icons_ = std::make_unique<IconCache>(*platform_.icons);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // Drags go to the drop view behind.
    setAcceptDrops(false);
    // The bar is one element for assistive technologies, named after what it is.
    setAccessibleName(QString::fromStdString(tamsel::tr("Taskbar")));

    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
    QObject::connect(animation_, &QVariantAnimation::finished, this, [this] { removedParts_.clear(); });

    const auto changed = [this] { redraw(); };
    // Every field of the model redraws, but of the overflow the bar shows only how many
    // buttons it holds: while that count stands, and nothing else the layout reads changed
    // unannounced, the layout would come out as it is.
    connections_.push_back(observe(model_.items.changed, changed));
    connections_.push_back(observe(model_.overflow.changed, [this] {
        if (laysOutAlike())
            changed_ = QRegion();
        else
            redraw();
    }));
    connections_.push_back(observe(model_.hovered.changed, changed));
    connections_.push_back(observe(model_.pressed.changed, changed));
    connections_.push_back(observe(model_.draggingID.changed, changed));
    connections_.push_back(observe(model_.quickLaunchDropIndex.changed, changed));
    connections_.push_back(observe(model_.labeledWidth.changed, changed));
    connections_.push_back(observe(model_.isMainBar.changed, changed));
    connections_.push_back(observe(model_.width.changed, changed));
    // The store publishes pins and recent applications too; the bar reads only the settings.
    connections_.push_back(observe(store_.published, [this] {
        if (store_.settings() != laidOutInputs_.settings) redraw();
    }));
    connections_.push_back(observe(tray_.changed, changed));
    if (sources_.status) {
        connections_.push_back(observe(sources_.status->now.changed, changed));
        connections_.push_back(observe(sources_.status->tamselKitInstalled.changed, changed));
        connections_.push_back(observe(sources_.status->hasTamselApps.changed, changed));
    }
    if (sources_.permission) connections_.push_back(observe(sources_.permission->isTrusted.changed, changed));
}

TaskbarHostingView::~TaskbarHostingView() = default;

TaskbarBarController* TaskbarHostingView::bar() const {
    const auto self = controller.lock();
    return self ? *self : nullptr;
}

TaskbarRootInputs TaskbarHostingView::inputs() const {
    TaskbarRootInputs in;
    in.settings = store_.settings();
    if (platform_.appearance) {
        in.colorScheme = platform_.appearance->colorScheme();
        in.systemReduceMotion = platform_.appearance->reduceMotion();
    }
    if (platform_.clock) {
        in.now = platform_.clock->now();
        in.localeIdentifier = platform_.clock->localeIdentifier();
        in.timeZoneIdentifier = platform_.clock->timeZoneIdentifier();
    }
    if (sources_.status) {
        in.now = sources_.status->now.get();
        in.tamselKitInstalled = sources_.status->tamselKitInstalled.get();
        in.hasTamselApps = sources_.status->hasTamselApps.get();
    }
    in.isTrusted = sources_.permission ? sources_.permission->isTrusted.get() : true;
    return in;
}

bool TaskbarHostingView::laysOutAlike() const {
    // The appearance and, without a status, the time are read at each layout, never told.
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    return laidOutOverflow_ == model_.overflow.get().size() && progress_ >= 1 &&
           reduceTransparency == paintedReduceTransparency_ &&
           layout_.size == Size{static_cast<double>(width()), static_cast<double>(height())} &&
           QGuiApplication::font() == laidOutFont_ && inputs() == laidOutInputs_;
}

void TaskbarHostingView::layoutNow() {
    laidOutInputs_ = inputs();
    laidOutOverflow_ = model_.overflow.get().size();
    const TaskbarRootView root(model_, laidOutInputs_, tray_);
    const std::vector<std::string> previousIDs = std::move(itemIDs_);
    BarLayout previous = std::move(layout_);
    // Unchanged parts keep their drawings while the text they measured would measure the same.
    const QFont font = QGuiApplication::font();
    const bool reuse = font == laidOutFont_;
    laidOutFont_ = font;
    const Size size{static_cast<double>(width()), static_cast<double>(height())};
    const auto icons = [this](const std::optional<std::string>& path) {
        return icons_ ? icons_->icon(path) : platform::Image{};
    };
    // The parts of unchanged buttons move over from the previous layout with their drawings.
    std::vector<bool> taken;
    layout_ = reuse ? root.layout(size, measure_, icons, previous, taken) : root.layout(size, measure_, icons);
    itemIDs_.clear();
    for (const auto& item : model_.items.get()) itemIDs_.push_back(item.id);
    changed_ = changedRegion(previous, layout_, taken);
    if (const auto duration = root.itemAnimationDuration(previousIDs); duration && isVisible()) {
        changed_.reset();
        previousFrames_ = previous.frames;
        removedParts_.clear();
        // A part taken over stands in the new layout; what is left of it here is no button.
        for (size_t i = 0; i < previous.parts.size(); ++i) {
            BarPart& part = previous.parts[i];
            if (i < taken.size() && taken[i]) continue;
            if (isItem(part) && !layout_.frames.count(*part.target)) removedParts_.push_back(std::move(part));
        }
        animation_->stop();
        animation_->setDuration(static_cast<int>(std::lround(*duration * 1000)));
        progress_ = 0;
        animation_->start();
    }
    updateElements();
    // The model keeps the frames of the final layout; storing them causes no redraw. They are
    // the same most of the time, and comparing them costs less than copying them.
    if (model_.frames != layout_.frames) model_.frames = layout_.frames;
    model_.checkFixedParts();
}

void TaskbarHostingView::updateElements() {
    // The parts draw nothing of their own under the pointer, so the bar carries the tooltip of
    // the hovered part (a menu-bar item's name).
    const BarPart* hovered = model_.hovered.get() ? layout_.find(*model_.hovered.get()) : nullptr;
    setToolTip(hovered ? QString::fromStdString(hovered->toolTip) : QString());

    size_t count = 0;
    for (const auto& part : layout_.parts) {
        if (!part.target) continue;
        const bool fresh = count == elements_.size();
        if (fresh) {
            auto* element = new BarPartElement(this);
            element->onPress = [&model = model_](const HitTarget& target) {
                performAccessibilityAction(model.onActivate, target);
            };
            element->show();
            elements_.push_back(element);
            elementNames_.emplace_back();
        }
        const size_t index = count++;
        BarPartElement* element = elements_[index];
        element->target = *part.target;
        element->selected = part.selected;
        const std::string* name = &part.accessibilityLabel;
        // The clock has no label of its own: its element reads the time it shows.
        std::string clockName;
        if (const auto* clock = std::get_if<ClockView>(&part.view)) {
            if (namedClock_ != *clock) {
                namedClock_ = *clock;
                clockLines_ = clock->lines();
            }
            clockName = part.accessibilityLabel;
            for (const auto& line : clockLines_) clockName += (clockName.empty() ? "" : " ") + line;
            name = &clockName;
        }
        // An unchanged name tells assistive technologies nothing; most names are as they were,
        // and comparing them here spares making a Qt string of each.
        if (elementNames_[index] != *name) {
            elementNames_[index] = *name;
            if (QString accessibleName = QString::fromStdString(*name); element->accessibleName() != accessibleName)
                element->setAccessibleName(accessibleName);
        }
        // Most parts stand where they stood; placing a widget where it is still costs Qt a walk.
        const QRect geometry(static_cast<int>(std::lround(part.frame.minX())),
                             static_cast<int>(std::lround(part.frame.minY())),
                             static_cast<int>(std::lround(part.frame.width())),
                             static_cast<int>(std::lround(part.frame.height())));
        if (fresh || element->geometry() != geometry) element->setGeometry(geometry);
    }
    while (elements_.size() > count) {
        delete elements_.back();
        elements_.pop_back();
        elementNames_.pop_back();
    }
}

std::optional<QRegion> TaskbarHostingView::changedRegion(const BarLayout& before, const BarLayout& after) {
    return changedRegion(before, after, {});
}

std::optional<QRegion> TaskbarHostingView::changedRegion(const BarLayout& before, const BarLayout& after,
                                                         const std::vector<bool>& taken) {
    if (before.size != after.size || before.style != after.style || before.borderLine != after.borderLine ||
        before.parts.size() != after.parts.size())
        return std::nullopt;
    QRegion region;
    for (size_t i = 0; i < after.parts.size(); ++i) {
        const BarPart& was = before.parts[i];
        const BarPart& now = after.parts[i];
        // A part taken over kept its frame behind and draws what it drew.
        const bool same = i < taken.size() && taken[i];
        if (was.frame == now.frame && (same || was.drawing == now.drawing)) continue;
        region += paintedRect(was.frame, same ? now.drawing : was.drawing);
        region += paintedRect(now);
    }
    return region;
}

QRect TaskbarHostingView::paintedRect(const BarPart& part) { return paintedRect(part.frame, part.drawing); }

QRect TaskbarHostingView::paintedRect(const Rect& frame, const Drawing& drawing) {
    // paintAt centres the drawing in the frame.
    const Rect bounds = paintedBounds(drawing);
    const double x = frame.midX() - drawing.size.width / 2;
    const double y = frame.midY() - drawing.size.height / 2;
    return QRectF(x + bounds.minX(), y + bounds.minY(), bounds.width(), bounds.height()).toAlignedRect();
}

void TaskbarHostingView::redraw() {
    layoutNow();
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    // Only the parts that look different are painted again; the rest of the bar stays as it is.
    if (changed_ && progress_ >= 1 && reduceTransparency == paintedReduceTransparency_) {
        if (!changed_->isEmpty()) update(*changed_);
        return;
    }
    update();
}

void TaskbarHostingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutNow();
}

void TaskbarHostingView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    paintedReduceTransparency_ = reduceTransparency;
    DrawingPainter::paintLayers(painter, layout_.style.barBackground(reduceTransparency), QRectF(rect()), &backdrop_);
    painter.fillRect(DrawingPainter::qRect(layout_.borderLine), DrawingPainter::qColor(layout_.style.topBorder));
    const bool animating = progress_ < 1;
    const TaskbarEdge edge = store_.settings().edge;
    if (animating)
        for (const auto& part : removedParts_) paintAt(painter, part.drawing, ItemTransition::removed(part.frame, progress_));
    // Parts outside the region to paint would be clipped away whole.
    const QRegion& region = event->region();
    for (const auto& part : layout_.parts) {
        if (!animating && !region.intersects(paintedRect(part))) continue;
        ItemPlacement at{part.frame, 1, 1};
        if (animating && isItem(part)) {
            const auto before = previousFrames_.find(*part.target);
            at = before != previousFrames_.end() ? ItemTransition::moved(before->second, part.frame, progress_)
                                                 : ItemTransition::inserted(part.frame, edge, progress_);
        }
        paintAt(painter, part.drawing, at);
    }
}

uint64_t TaskbarHostingView::eventFlags(Qt::KeyboardModifiers modifiers) {
    uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= platform::EventFlag::shift;
    if (modifiers & Qt::ControlModifier) flags |= platform::EventFlag::control;
    if (modifiers & Qt::AltModifier) flags |= platform::EventFlag::option;
    if (modifiers & Qt::MetaModifier) flags |= platform::EventFlag::command;
    return flags;
}

void TaskbarHostingView::mouseMoveEvent(QMouseEvent* event) {
    TaskbarBarController* c = bar();
    if (!c) return;
    if (event->buttons() & Qt::LeftButton) c->pointerDragged(pointOf(event->position()));
    else c->pointerMoved(pointOf(event->position()));
}

void TaskbarHostingView::enterEvent(QEnterEvent* event) {
    if (TaskbarBarController* c = bar()) c->pointerMoved(pointOf(event->position()));
}

void TaskbarHostingView::leaveEvent(QEvent*) {
    if (TaskbarBarController* c = bar()) c->pointerExited();
}

void TaskbarHostingView::mousePressEvent(QMouseEvent* event) {
    TaskbarBarController* c = bar();
    if (!c) return;
    if (event->button() == Qt::LeftButton) c->pointerDown(pointOf(event->position()));
    else if (event->button() == Qt::RightButton) c->showContextMenu(pointOf(event->position()));
}

void TaskbarHostingView::mouseReleaseEvent(QMouseEvent* event) {
    TaskbarBarController* c = bar();
    if (!c) return;
    if (event->button() == Qt::LeftButton) c->pointerUp(pointOf(event->position()), eventFlags(event->modifiers()));
    // Only the middle button acts; the fourth and further buttons do nothing.
    else if (event->button() == Qt::MiddleButton) c->middleClick(pointOf(event->position()));
}

void TaskbarHostingView::wheelEvent(QWheelEvent* event) {
    TaskbarBarController* c = bar();
    if (!c) return;
    // A trackpad reports pixels; a wheel reports notches of 120.
    const bool precise = !event->pixelDelta().isNull();
    const double dy = precise ? event->pixelDelta().y() : event->angleDelta().y() / 120.0;
    c->scrollVolume(dy, precise, pointOf(event->position()));
}

uint16_t TaskbarHostingView::keyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return BarKey::tab;
        case Qt::Key_Left: return BarKey::left;
        case Qt::Key_Right: return BarKey::right;
        case Qt::Key_Down: return BarKey::down;
        case Qt::Key_Up: return BarKey::up;
        case Qt::Key_Home: return BarKey::home;
        case Qt::Key_End: return BarKey::end;
        case Qt::Key_Return: return BarKey::returnKey;
        case Qt::Key_Enter: return BarKey::enter;
        case Qt::Key_Space: return BarKey::space;
        case Qt::Key_Escape: return BarKey::escape;
        case Qt::Key_F10: return BarKey::f10;
        default: return BarKey::other;
    }
}

void TaskbarHostingView::keyPressEvent(QKeyEvent* event) {
    TaskbarBarController* c = bar();
    if (c && c->handleKey(keyCode(event->key()), eventFlags(event->modifiers()))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TaskbarHostingView::focusNextPrevChild(bool) { return false; }

}  // namespace tamsel
