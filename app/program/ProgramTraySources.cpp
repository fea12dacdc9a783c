#include "app/program/ProgramTraySources.h"

#include "app/taskmanager/ResourceMeter.h"

namespace tamsel {

ProgramTraySources::ProgramTraySources(ResourceMeter& meter)
    : meter_(meter), published_(meter.published.connect([this] { changed.emit(); })) {}

std::optional<double> ProgramTraySources::cpu() const { return meter_.cpu(); }

std::optional<double> ProgramTraySources::memory() const { return meter_.memory(); }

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
