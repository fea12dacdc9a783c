#pragma once

// The colour value moved to core; the bar's views still include it from here.
#include "core/Color.h"
