#include "platform/sim/view/SimMaterials.h"

#include <atomic>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "platform/sim/view/ScreenPainter.h"
#include "platform/sim/view/ScreenScene.h"

namespace tamsel::sim {

namespace {

// The whole pixels a rectangle touches.
QRect pixelsOf(const Rect& r) {
    const int left = static_cast<int>(std::floor(r.minX())), top = static_cast<int>(std::floor(r.minY()));
    return QRect(left, top, static_cast<int>(std::ceil(r.maxX())) - left, static_cast<int>(std::ceil(r.maxY())) - top);
}

// The region grown outwards to multiples of `step` points: whole pixels of a picture at
// 1 / `step` pixels a point.
QRegion alignedTo(const QRegion& region, int step) {
    QRegion aligned;
    for (const QRect& r : region) {
        const auto down = [step](int v) { return static_cast<int>(std::floor(static_cast<double>(v) / step)) * step; };
        const int left = down(r.left()), top = down(r.top());
        const int right = down(r.right() + step), bottom = down(r.bottom() + step);
        aligned += QRect(left, top, right - left, bottom - top);
    }
    return aligned;
}

}  // namespace

struct SimMaterials::Core : std::enable_shared_from_this<Core> {
    Core(SimDesktop& desktop, platform::RunLoop& loop) : desktop(desktop), loop(loop) {}

    // A display as the materials see it: its scene and its small picture.
    struct Screen {
        ScreenScene scene;
        ScreenScene spare;  // the scene before, to read the next one over
        std::optional<uint64_t> revision;
        platform::MaterialPicture picture;
        QRegion stale;  // where the picture is behind the scene: whole blocks, in the display's points
    };
    static constexpr int factor = reduction;
    // The rows of the display painted at a time.
    static constexpr int band = 128;
    struct Watching {
        QRect reach;  // global: the frame and as far around it as the blur reaches
        std::function<void()> changed;
        bool current = true;
    };

    SimDesktop& desktop;
    platform::RunLoop& loop;
    std::map<platform::DisplayID, Screen> screens;
    std::map<uint64_t, Watching> watches;
    uint64_t lastWatch = 0;
    std::optional<uint64_t> revision;  // the desktop's when the scenes were read
    // The desktop's revision up to which what changed since `revision` was found to lie out of
    // every current watch's reach.
    uint64_t quietUntil = 0;
    std::atomic<bool> queued{false};
    // Under the desktop's lock, for its change listener on any thread: the reach of each
    // current watch by its token, the desktop's revision up to which the listener looked at
    // where changes showed, and room for the areas read.
    std::map<uint64_t, QRect> listenedReaches;
    uint64_t listenedUntil = 0;
    std::vector<Rect> listenedAreas;
    SimDesktop::ChangeToken listener = 0;
    int reads = 0;
    TitleCache titles;

    bool anyCurrent() const {
        for (const auto& [token, w] : watches)
            if (w.current) return true;
        return false;
    }

    // Reads the desktop `delay` from now, unless a read is due already.
    void queueRead() {
        if (queued.exchange(true)) return;
        loop.postAfter(delay, [weak = weak_from_this()] {
            const auto c = weak.lock();
            if (!c) return;
            c->queued.store(false);
            if (c->anyCurrent() && c->mayReach(nullptr)) c->catchUp();
        });
    }

    // Whether what changed since `since` may show within `reach`, or with none within a current
    // watch's: true when the desktop cannot tell where it shows. Only under the desktop's lock.
    bool changedSinceMayReach(uint64_t since, const QRect* reach) {
        listenedAreas.clear();
        if (!desktop.areasChangedSinceLocked(since, listenedAreas)) return true;
        for (const Rect& area : listenedAreas) {
            const QRect pixels = pixelsOf(area);
            if (reach && pixels.intersects(*reach)) return true;
            if (!reach)
                for (const auto& [token, current] : listenedReaches)
                    if (pixels.intersects(current)) return true;
        }
        return false;
    }

    // Whether the changes since the listener looked last may show within a current watch's
    // reach; only under the desktop's lock.
    bool listenedChangeMayReach() {
        const uint64_t since = listenedUntil;
        listenedUntil = desktop.revisionLocked();
        return !listenedReaches.empty() && changedSinceMayReach(since, nullptr);
    }

    // The watch is no longer current, or gone.
    void stopListening(uint64_t token) {
        const auto lock = desktop.lock();
        listenedReaches.erase(token);
    }

    // Whether what changed since the scenes were read may show within `reach`, or with none
    // within any current watch's: true when the desktop cannot tell where it shows. Changes
    // found to lie out of every current watch's reach are not looked at again.
    bool mayReach(const QRect* reach) {
        const auto lock = desktop.lock();
        const uint64_t now = desktop.revisionLocked();
        if (!revision) return true;
        if (*revision == now) return false;
        if (changedSinceMayReach(std::max(*revision, quietUntil), reach)) return true;
        if (!reach) quietUntil = now;
        return false;
    }

    // Reads the scenes again when the desktop changed since they were read. The pictures are
    // painted again where they changed when next used; the watches the changes reach stop
    // being current and are told, but `quiet`, which is asking.
    void catchUp(uint64_t quiet = 0) {
        uint64_t now = 0;
        {
            const auto lock = desktop.lock();
            now = desktop.revisionLocked();
        }
        if (revision == now) return;
        revision = now;
        if (screens.empty()) return;
        ++reads;
        QRegion changed;  // global
        for (auto it = screens.begin(); it != screens.end();) {
            Screen& s = it->second;
            const Rect before = s.scene.frame;
            SceneChanges changes;
            QRegion local;
            switch (readSceneOver(desktop, it->first, s.scene, s.spare, changes, s.revision)) {
                case SceneRead::gone:
                    changed += pixelsOf(before);
                    it = screens.erase(it);
                    continue;
                case SceneRead::inPlace:
                    if (!changes.windows.empty()) local = changedRegion(changes, s.scene, s.scene);
                    break;
                case SceneRead::whole:
                    if (s.spare.frame != before) {
                        changed += pixelsOf(before);
                        changed += pixelsOf(s.spare.frame);
                        s.picture = {};
                    } else {
                        local = changedRegion(s.scene, s.spare);
                    }
                    std::swap(s.scene, s.spare);
                    break;
            }
            if (!local.isEmpty()) {
                s.stale += alignedTo(local, factor);
                changed += local.translated(static_cast<int>(std::floor(s.scene.frame.minX())),
                                            static_cast<int>(std::floor(s.scene.frame.minY())));
            }
            ++it;
        }
        if (changed.isEmpty()) return;
        std::vector<std::function<void()>> tell;
        for (auto& [token, w] : watches) {
            if (!w.current || !changed.intersects(w.reach)) continue;
            w.current = false;
            stopListening(token);
            if (token != quiet) tell.push_back(w.changed);
        }
        for (const auto& changedBehind : tell) changedBehind();
    }

    // The display `frame` lies on most, read; none when it lies on none.
    Screen* screenUnder(const Rect& frame) {
        std::optional<platform::DisplayID> best;
        double most = 0;
        for (const auto& display : desktop.displays()) {
            const double area = display.frame.intersectionArea(frame);
            if (area > most) {
                most = area;
                best = display.id;
            }
        }
        if (!best) return nullptr;
        auto [it, made] = screens.try_emplace(*best);
        if (made && !sceneOf(desktop, *best, it->second.scene)) {
            screens.erase(it);
            return nullptr;
        }
        return &it->second;
    }

    // Brings the screen's picture up to date where the blur of `frame` (in the display's points)
    // reads it. The scene is painted a pixel a point, a band at a time, and each block of the
    // picture is the average of its pixels: the picture is the display made smaller, whatever
    // was painted again of it.
    void paint(Screen& s, const Rect& frame) {
        const int width = static_cast<int>(std::ceil(s.scene.frame.width() / factor));
        const int height = static_cast<int>(std::ceil(s.scene.frame.height() / factor));
        if (s.picture.width != width || s.picture.height != height) {
            s.picture = {width, height, platform::Pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0)};
            s.stale = QRect(0, 0, width * factor, height * factor);
        }
        const int reach = static_cast<int>(std::ceil(platform::materialBlurReach)) + factor;
        const QRegion todo =
            s.stale & alignedTo(pixelsOf(frame).adjusted(-reach, -reach, reach, reach), factor) &
            QRect(0, 0, width * factor, height * factor);
        if (todo.isEmpty()) return;
        const QRect all = todo.boundingRect();
        const int shownWidth = static_cast<int>(std::ceil(s.scene.frame.width()));
        const int shownHeight = static_cast<int>(std::ceil(s.scene.frame.height()));
        for (int top = all.top(); top <= all.bottom(); top += band) {
            const QRegion part = todo & QRect(all.left(), top, all.width(), band);
            if (part.isEmpty()) continue;
            const QRect box = part.boundingRect();
            QImage scratch(box.size(), QImage::Format_RGB32);
            {
                QPainter painter(&scratch);
                painter.translate(-box.topLeft());
                paintScene(painter, s.scene, part, &titles);
            }
            // A last block reaching past the display's edge takes the edge's pixels there.
            for (int y = std::max(shownHeight, box.top()); y <= box.bottom() && shownHeight > box.top(); ++y)
                std::copy_n(scratch.constScanLine(shownHeight - 1 - box.top()), scratch.bytesPerLine(),
                            scratch.scanLine(y - box.top()));
            if (shownWidth <= box.right() && shownWidth > box.left())
                for (int y = 0; y < scratch.height(); ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(scratch.scanLine(y));
                    std::fill(row + (shownWidth - box.left()), row + box.width(), row[shownWidth - 1 - box.left()]);
                }
            const auto* pixels = reinterpret_cast<const uint32_t*>(scratch.constBits());
            const int stride = scratch.bytesPerLine() / 4;
            for (const QRect& r : part)
                platform::reduce(pixels + (r.top() - box.top()) * stride + (r.left() - box.left()), stride, r.width(),
                                 r.height(), factor,
                                 s.picture.pixels.data() + (r.top() / factor) * width + r.left() / factor, width);
        }
        s.stale -= todo;
    }
};

class SimMaterials::ScreenWatch final : public platform::Materials::Watch {
public:
    ScreenWatch(std::weak_ptr<Core> core, uint64_t token) : core_(std::move(core)), token_(token) {}
    ~ScreenWatch() override {
        if (const auto core = core_.lock()) {
            core->watches.erase(token_);
            core->stopListening(token_);
        }
    }

    bool isCurrent() override {
        const auto core = core_.lock();
        if (!core) return true;
        const auto it = core->watches.find(token_);
        if (it == core->watches.end() || !it->second.current) return false;
        if (!core->mayReach(&it->second.reach)) return true;
        core->catchUp(token_);
        const auto after = core->watches.find(token_);
        return after != core->watches.end() && after->second.current;
    }

private:
    std::weak_ptr<Core> core_;
    uint64_t token_;
};

SimMaterials::SimMaterials(SimDesktop& desktop, platform::RunLoop& loop)
    : core_(std::make_shared<Core>(desktop, loop)) {
    // Called on any thread, under the desktop's lock: only notes that a read is due, when the
    // change may show behind a surface watched.
    core_->listener = desktop.addChangeListener([core = core_.get()] {
        if (!core->queued.load() && core->listenedChangeMayReach()) core->queueRead();
    });
}

SimMaterials::~SimMaterials() { core_->desktop.removeChangeListener(core_->listener); }

std::optional<platform::CapturedImage> SimMaterials::backdrop(const Rect& frame, platform::Material material) {
    core_->catchUp();
    Core::Screen* screen = core_->screenUnder(frame);
    if (!screen) return std::nullopt;
    const Rect& display = screen->scene.frame;
    const Rect local = frame.offsetBy(-display.minX(), -display.minY());
    core_->paint(*screen, local);
    platform::MaterialPicture picture = platform::materialBackdrop(screen->picture, 1.0 / reduction, local, material);
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    return platform::CapturedImage{picture.width, picture.height, platform::CapturedPixels(std::move(picture.pixels))};
}

std::unique_ptr<platform::Materials::Watch> SimMaterials::watch(const Rect& frame, std::function<void()> changed) {
    core_->catchUp();
    const uint64_t token = ++core_->lastWatch;
    const int reach = static_cast<int>(std::ceil(platform::materialBlurReach));
    const QRect reaches = pixelsOf(frame).adjusted(-reach, -reach, reach, reach);
    core_->watches[token] = {reaches, std::move(changed), true};
    {
        // A change since the read above went by the listener before it knew this watch.
        const auto lock = core_->desktop.lock();
        core_->listenedReaches[token] = reaches;
        if (core_->desktop.revisionLocked() != core_->revision) core_->queueRead();
    }
    return std::make_unique<ScreenWatch>(core_, token);
}

int SimMaterials::reads() const { return core_->reads; }

}  // namespace tamsel::sim
