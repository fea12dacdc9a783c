#pragma once

#include <vector>

#include "app/taskbar/HitTarget.h"

namespace tamsel {

// How the frames the parts of a bar report are gathered into one dictionary, in the order of
// the view tree, starting from the empty one.
namespace HitFramesKey {

HitFrames defaultValue();
// Writes every entry of `next` into `value`: a later report of a target replaces the earlier
// frame; frames are never united.
void reduce(HitFrames& value, const HitFrames& next);
// All reports folded in order.
HitFrames merged(const std::vector<HitFrames>& reports);

}  // namespace HitFramesKey

}  // namespace tamsel
