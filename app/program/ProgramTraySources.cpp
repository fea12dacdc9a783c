#include "app/program/ProgramTraySources.h"

#include "app/taskmanager/ResourceMeter.h"
#include "app/tray/MenuBarExtras.h"

namespace tamsel {

ProgramTraySources::ProgramTraySources(ResourceMeter& meter)
    : meter_(meter), published_(meter.published.connect([this] { changed.emit(); })) {}

std::optional<double> ProgramTraySources::cpu() const { return meter_.cpu(); }

std::optional<double> ProgramTraySources::memory() const { return meter_.memory(); }

void ProgramTraySources::followExtras(MenuBarExtras& extras) {
    extras_ = &extras;
    extrasPublished_ = extras.published.connect([this] { changed.emit(); });
    changed.emit();
}

std::vector<MenuBarExtra> ProgramTraySources::extras() const { return extras_ ? extras_->extras() : std::vector<MenuBarExtra>{}; }

MenuBarExtraImage ProgramTraySources::image(const MenuBarExtra& extra) const {
    return extras_ ? extras_->image(extra) : MenuBarExtraImage{};
}

}  // namespace tamsel

namespace tamsel {

void ProgramTraySources::followSearch(Published<bool>& isActive) {
    searchIsActive_ = isActive.get();
    searchFollowed_ = isActive.changed.connect([this](const bool& active) {
        searchIsActive_ = active;
        changed.emit();
    });
    changed.emit();
}

}  // namespace tamsel
