#pragma once

#include <memory>
#include <utility>

namespace tamsel {

// Keeps a connection for as long as the returned pointer lives: one list can then hold the
// connections of signals of different kinds.
template <class S, class F>
std::shared_ptr<void> keepConnected(S& signal, F slot) {
    return std::make_shared<typename S::ScopedConnection>(signal.connect(std::move(slot)));
}

}  // namespace tamsel
