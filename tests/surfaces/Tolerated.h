#pragma once

#include <string>
#include <vector>

namespace tamsel::surfaces {

// A finding the surface check lets pass: on a surface in a look, of a kind, about a subject (a
// text in quotes, or a panel or child). The look is a whole one ("windows7 dark", "mac light"),
// a theme in both schemes ("windowsXP"), a scheme in every theme ("dark"), or null for every
// look; a null subject stands for every subject.
struct Tolerated {
    const char* surface;
    const char* look;
    const char* kind;
    const char* subject;
};

// Whether the entry covers the look.
bool coversLook(const Tolerated& entry, const std::string& look);

// Colours the design fixes that read less well than the check asks; they hold as designed.
const std::vector<Tolerated>& designed();

// Faults the check found that are still to be mended. Each mended one is taken off this list;
// the check names the entries that no longer fail.
const std::vector<Tolerated>& knownFaults();

}  // namespace tamsel::surfaces
