/*
 * Loads, edits and saves a list of layout templates: both edits copy the list out of custom,
 * change the copy and set it back before calling write, which saves whatever custom then holds.
 */
#include "app/arrangement/LayoutService.h"

#include <algorithm>

#include "app/shell/support/CollectionFiles.h"

namespace tamsel {

LayoutService::LayoutService(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {
    custom.set(loadJSONFile<std::vector<LayoutTemplate>>(*platform_.files, diagnostics_, fileName)
                   .value_or(std::vector<LayoutTemplate>{}));
}

void LayoutService::write() { saveJSONFile(*platform_.files, diagnostics_, custom.get(), fileName); }

// Replaces a template with the same id where it stands, so the order is kept, and adds an unknown
// one at the end.
void LayoutService::save(const LayoutTemplate& layout) {
    std::vector<LayoutTemplate> list = custom.get();
    const auto it = std::find_if(list.begin(), list.end(), [&](const LayoutTemplate& t) { return t.id == layout.id; });
    if (it != list.end()) *it = layout;
    else list.push_back(layout);
    custom.set(std::move(list));
    write();
}

void LayoutService::deleteLayout(const std::string& id) {
    std::vector<LayoutTemplate> list = custom.get();
    // An unknown id removes nothing, yet the file is still rewritten.
    std::erase_if(list, [&](const LayoutTemplate& t) { return t.id == id; });
    custom.set(std::move(list));
    write();
}

}  // namespace tamsel
