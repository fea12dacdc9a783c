#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace tamsel::sim {

// What a scripted presenter does when the program shows something no test scripted: by
// default the test program stops with a message, so an unexpected alert can never pass.
using UnexpectedHandler = std::function<void(const std::string& what)>;

inline UnexpectedHandler abortOnUnexpected() {
    return [](const std::string& what) {
        std::fprintf(stderr, "unexpected presentation: %s\n", what.c_str());
        std::abort();
    };
}

}  // namespace tamsel::sim
