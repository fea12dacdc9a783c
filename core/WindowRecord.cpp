/*
 * Defaulted equality of a window record, which takes in a newly added field by itself.
 */
#include "core/WindowRecord.h"

namespace tamsel {

bool operator==(const WindowRecord&, const WindowRecord&) = default;

}  // namespace tamsel
