#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/tracking/AppCatalog.h"

namespace tamsel {

// The letter sections of the all-apps lists: each application filed under the upper-cased
// initial of its name (a Hangul syllable under its initial consonant, anything but a letter
// under "#"), "#" first and the other keys in the Finder's order.
struct LetterSections {
    std::vector<std::string> letters;
    std::map<std::string, std::vector<AppEntry>> sections;
};

// From letter key to the entries with that key, each list in input order.
std::map<std::string, std::vector<AppEntry>> groupAppsByLetter(const std::vector<AppEntry>& apps);
// "#" first, the others by the localized standard comparison; stable.
void sortLetterKeys(std::vector<std::string>& keys);

namespace LetterIndex {

// The key of one name.
std::string letterKey(const std::string& name);
LetterSections sections(const std::vector<AppEntry>& apps);
// The letter grid: "#", A to Z, the fourteen basic Hangul consonants, then every other key
// present in plain code-point order.
std::vector<std::string> gridLetters(const std::vector<std::string>& present);

}  // namespace LetterIndex

}  // namespace tamsel
