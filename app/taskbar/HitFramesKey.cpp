/*
 * Folds the parts' reports into one map; when two name the same target, the frame reported last
 * stands.
 */
#include "app/taskbar/HitFramesKey.h"

namespace tamsel::HitFramesKey {

HitFrames defaultValue() { return {}; }

void reduce(HitFrames& value, const HitFrames& next) {
    for (const auto& [target, frame] : next) value.insert_or_assign(target, frame);
}

HitFrames merged(const std::vector<HitFrames>& reports) {
    HitFrames value = defaultValue();
    for (const auto& report : reports) reduce(value, report);
    return value;
}

}  // namespace tamsel::HitFramesKey
