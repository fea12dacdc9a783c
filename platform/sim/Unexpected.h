#pragma once

#include <functional>
#include <string>

namespace tamsel::sim {

// What a scripted presenter does when the program shows something no test scripted. A
// presenter reports it and answers as a user would who only wants it gone (the alert's
// "Cancel", a dismissed menu, a cancelled panel).
using UnexpectedHandler = std::function<void(const std::string& what)>;

// Where presenters without a handler of their own report. Test programs set one that fails
// the running test; without one the program stops with a message, so an unexpected alert can
// never pass unseen.
void setUnexpectedReporter(UnexpectedHandler reporter);
void reportUnexpected(const std::string& what);

}  // namespace tamsel::sim
