#include "app/program/Program.h"

#include "platform/Application.h"

namespace tamsel {

namespace {

ProgramMac& loaded(ProgramMac& mac, const sim::Scenario& scenario) {
    mac.load(scenario);
    return mac;
}

}  // namespace

Program::Program(ProgramMac::Presentation presentation, std::optional<std::filesystem::path> home,
                 const sim::Scenario& scenario)
    : mac(presentation, std::move(home)),
      diagnostics(loaded(mac, scenario).platform()),
      factory(mac.platform(), diagnostics),
      delegate(mac.platform(), diagnostics, factory, [this](MainMenu menu) {
          if (onMainMenu) onMainMenu(menu);
      }) {
    // An accessory application: no Dock icon of its own.
    mac.platform().application->setActivationPolicy(platform::ActivationPolicy::accessory);
}

}  // namespace tamsel
