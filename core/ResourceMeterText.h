#pragma once

#include <optional>
#include <string>

namespace tamsel {

// How the CPU and memory meter's fractions read, wherever they are shown: the bar's meter, its
// accessibility label and the status item.
namespace ResourceMeterText {

// The fraction as a whole percentage followed by "%" (0.456 reads "46%", halves away from
// zero); "—" without a value.
std::string percent(std::optional<double> fraction);
// The status item's text: CPU, then memory, joined by " · ".
std::string cpuAndMemory(std::optional<double> cpu, std::optional<double> memory);

}  // namespace ResourceMeterText

}  // namespace tamsel
