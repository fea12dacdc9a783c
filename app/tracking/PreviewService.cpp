/*
 * Captures window thumbnails one after another and keeps them in two tables, one for recent
 * captures and one for the last image of each window. A request is answered from the recent table
 * where it can be; the remaining windows go through one capture run, whose callbacks each start
 * the next capture. Results are stored first, then marked as used, and only then is the budget
 * enforced, because the byte count is updated by the marking and not by the storing. The use list,
 * its index and the byte count describe the last-image table and must change together with it.
 */
#include "app/tracking/PreviewService.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Clock.h"
#include "platform/Screens.h"

namespace tamsel {

namespace {

// Uptime is a double: two readings exactly an age apart may differ by a hair less.
constexpr double clockSlack = 1e-6;

// Reads the record's frame without a check, so the caller must have made sure there is one.
bool matches(const platform::ShareableWindow& window, const WindowRecord& record) {
    return window.owningProcessID == record.processID &&
           window.frame.nearlyEqual(*record.frame, PreviewService::frameTolerance);
}

// At most 240 pt wide at the backing scale, the height in proportion, at least 2 pixels each way.
platform::CaptureConfiguration configuration(const Rect& frame, double scale) {
    // The cap applies in points, before scaling: a 1200 x 800 window at scale 2 gives 2 * 240 =
    // 480 pixels across and 480 * 800 / 1200 = 320 down.
    const double width = scale * std::min(frame.width(), PreviewService::thumbnailMaxWidth);
    platform::CaptureConfiguration config;
    config.width = std::max(PreviewService::minimumPixels, static_cast<int>(std::trunc(width)));
    // The divisor is at least 1, so a frame of zero width does not divide by zero; it ends at the
    // minimum size.
    config.height = std::max(PreviewService::minimumPixels,
                             static_cast<int>(std::trunc(width * frame.height() / std::max(frame.width(), 1.0))));
    config.showsCursor = false;
    config.ignoreShadowsSingleWindow = true;
    return config;
}

size_t pixelBytes(const PreviewService::Image& image) {
    const auto& bitmap = image.bitmap;
    return bitmap ? static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height) * sizeof(uint32_t) : 0;
}

// Drops the entries whose key is not in `ids`. A few entries against many ids are looked up
// one by one; otherwise one walk over the two, both sorted by key, answers every entry.
template <typename Map>
void keepOnly(Map& map, const std::set<std::string>& ids) {
    // With 11 entries the single lookups are chosen from 89 ids on, as 11 * 8 = 88.
    if (map.size() * 8 < ids.size()) {
        std::erase_if(map, [&ids](const auto& entry) { return !ids.contains(entry.first); });
        return;
    }
    auto id = ids.begin();
    for (auto it = map.begin(); it != map.end();) {
        // `id` moves forward only, past the ids that sort before the entry. Whatever it then stops
        // at decides: an equal id keeps the entry, a greater one or the end of the ids erases it.
        int order = 1;
        while (id != ids.end() && (order = id->compare(it->first)) < 0) ++id;
        if (id != ids.end() && order == 0) ++it;
        else it = map.erase(it);
    }
}

}  // namespace

// The state of one batch, kept alive by the callbacks that share it. `next` is the index of the
// first record not yet tried.
struct PreviewService::CaptureRun {
    std::vector<WindowRecord> records;
    std::vector<platform::ShareableWindow> windows;
    double scale = fallbackScale;
    size_t next = 0;
    Images images;
    std::function<void(Images)> completion;
};

PreviewService::PreviewService(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                               const ScreenCaptureAccess& screenCaptureAccess)
    : platform_(platform), diagnostics_(diagnostics), screenCaptureAccess_(screenCaptureAccess) {}

bool PreviewService::mayCapture() const {
    return platform_.processInfo->operatingSystemVersion() >= minimumVersion &&
           screenCaptureAccess_.isScreenCaptureAllowed();
}

void PreviewService::thumbnails(const std::vector<WindowRecord>& records, std::function<void(Images)> completion) {
    // Without permission the answer is empty even when the tables still hold images.
    if (!mayCapture()) {
        completion({});
        return;
    }
    Images result;
    std::vector<WindowRecord> pending;
    const double now = platform_.clock->uptime();
    for (const auto& record : records) {
        if (!record.frame) continue;
        const auto cached = cache.find(record.id);
        // An image exactly 10 s old is no longer fresh and is captured again.
        if (cached != cache.end() && now - cached->second.date < freshAge - clockSlack)
            result[record.id] = cached->second.image;
        else
            pending.push_back(record);
    }
    // The batch's first windows count as used last: its caller shows them first.
    const auto useInOrder = [this](const std::vector<WindowRecord>& used, const Images& images) {
        // Each use moves a window to the front, so walking backwards leaves the first record in
        // front: A, B, C are used as C, B, A. The second test is needed because use() reads the
        // last image, which may have been dropped while the captures were running.
        for (auto it = used.rbegin(); it != used.rend(); ++it)
            if (images.count(it->id) && lastImages.count(it->id)) use(it->id);
    };
    if (pending.empty()) {
        useInOrder(records, result);
        completion(std::move(result));
        return;
    }
    capture(pending, [this, records, useInOrder, result = std::move(result), pending,
                      completion = std::move(completion)](Images captured) mutable {
        for (auto& [id, image] : captured) {
            store(id, image);
            result[id] = std::move(image);
        }
        // Windows that could not be captured, or all of them when the content request failed, get
        // their older image if one is left.
        for (const auto& record : pending) {
            if (result.count(record.id)) continue;
            if (const auto last = lastImages.find(record.id); last != lastImages.end()) result[record.id] = last->second;
        }
        const double now = platform_.clock->uptime();
        // Only the recent table ages out here. The last images stay, so the byte count needs no
        // correction.
        std::erase_if(cache, [&](const auto& entry) { return now - entry.second.date >= retention - clockSlack; });
        useInOrder(records, result);
        keepWithinBudget();
        completion(std::move(result));
    });
}

void PreviewService::refreshThumbnail(const WindowRecord& record, std::function<void()> completion) {
    if (!mayCapture() || record.minimized || !record.frame) {
        if (completion) completion();
        return;
    }
    // A failed capture leaves the tables as they were, and the completion still runs.
    capture({record}, [this, completion = std::move(completion)](Images captured) {
        for (const auto& [id, image] : captured) {
            store(id, image);
            use(id);
        }
        keepWithinBudget();
        if (completion) completion();
    });
}

void PreviewService::prune(const std::set<std::string>& ids) {
    keepOnly(lastImages, ids);
    keepOnly(cache, ids);
    // Must follow the pruning of the last images, since it finds the dropped windows by their
    // absence there.
    forgetDropped();
}

void PreviewService::clear() {
    lastImages.clear();
    cache.clear();
    uses_.clear();
    held_.clear();
    heldBytes_ = 0;
}

void PreviewService::use(const std::string& id) {
    // Measured anew at each use, because a new capture may differ in size. The old amount is taken
    // off below before the new one is added, so a window is counted once.
    const size_t bytes = pixelBytes(lastImages.at(id));
    auto [entry, added] = held_.try_emplace(id);
    Held& held = entry->second;
    if (added) {
        uses_.push_front(id);
    } else {
        // Splicing moves the list node without copying it.
        uses_.splice(uses_.begin(), uses_, held.use);
        heldBytes_ -= held.bytes;
    }
    held.use = uses_.begin();
    held.bytes = bytes;
    heldBytes_ += bytes;
}

void PreviewService::keepWithinBudget() {
    // A 480 x 320 image takes 614,400 bytes, so ten fit in the 6,652,800 and an eleventh drops the
    // oldest. Stopping at one entry keeps the newest image even if it alone exceeds the budget.
    while (heldBytes_ > imageBudget && uses_.size() > 1) {
        // A copy, since the list node holding the string is removed next while the id is still
        // needed.
        const std::string id = uses_.back();
        uses_.pop_back();
        heldBytes_ -= held_.at(id).bytes;
        held_.erase(id);
        lastImages.erase(id);
        cache.erase(id);
    }
}

void PreviewService::forgetDropped() {
    for (auto it = uses_.begin(); it != uses_.end();) {
        if (lastImages.count(*it)) {
            ++it;
            continue;
        }
        heldBytes_ -= held_.at(*it).bytes;
        // The index entry goes before the list node, whose string is the key used here.
        held_.erase(*it);
        it = uses_.erase(it);
    }
}

void PreviewService::store(const std::string& id, const Image& image) {
    const bool cached = cache.insert_or_assign(id, CacheEntry{image, platform_.clock->uptime()}).second;
    const bool kept = lastImages.insert_or_assign(id, image).second;
    // `second` is true for an insertion and false for a replacement; a window new to both tables
    // counts once.
    if (cached || kept) ++storedImages_;
}

void PreviewService::capture(std::vector<WindowRecord> records, std::function<void(Images)> completion) {
    std::weak_ptr<int> alive = alive_;
    auto run = std::make_shared<CaptureRun>();
    run->records = std::move(records);
    run->completion = std::move(completion);
    platform_.screenCapture->shareableContent(
        false, false,
        [this, alive, run](std::optional<platform::ShareableContent> content, std::optional<std::string> error) {
            // The callback holds a plain `this`, so the token is tested before any member is
            // touched. When the service is gone, the completion is dropped too.
            if (alive.expired()) return;
            if (!content) {
                diagnostics_.warning("preview: shareable content unavailable (" + error.value_or("") + ")");
                run->completion({});
                return;
            }
            run->windows = std::move(content->windows);
            const auto screen = platform_.screens->mainScreen();
            run->scale = screen ? screen->backingScaleFactor : fallbackScale;
            captureNext(run);
        });
}

void PreviewService::captureNext(const std::shared_ptr<CaptureRun>& run) {
    while (run->next < run->records.size()) {
        // The index advances before the capture starts, so the callback resumes at the following
        // record whatever the result.
        const auto& record = run->records[run->next++];
        if (!record.frame) continue;
        // Windows of one application may lie on the same frame, the one in front listed first:
        // of those, the one with the record's title is the record's window.
        const platform::ShareableWindow* window = nullptr;
        for (const auto& w : run->windows) {
            if (!matches(w, record)) continue;
            // The first match is the fallback when no window on this frame has the record's title.
            if (!window) window = &w;
            if (w.title == record.title) {
                window = &w;
                break;
            }
        }
        if (!window) continue;
        std::weak_ptr<int> alive = alive_;
        platform_.screenCapture->captureWindow(
            window->windowID, configuration(*record.frame, run->scale),
            [this, alive, run, id = record.id](std::optional<platform::CapturedImage> bitmap, std::optional<std::string>) {
                if (alive.expired()) return;
                // A failed screenshot is passed over; the caller falls back to the last image.
                if (bitmap) {
                    // Back from pixels to points: 480 x 320 pixels at scale 2 stand for 240 x 160.
                    // This is read before the bitmap is moved from.
                    const Size size(bitmap->width / run->scale, bitmap->height / run->scale);
                    run->images[id] = Image{std::make_shared<const platform::CapturedImage>(std::move(*bitmap)), size};
                }
                captureNext(run);
            });
        // The loop stops after starting one capture; its callback carries the run on.
        return;
    }
    // Reached once the records run out, also when no window matched and the images are empty.
    run->completion(std::move(run->images));
}

}  // namespace tamsel
