#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Pasteboard.h"

namespace tamsel::sim {

// The general pasteboard: holds its plain text and records every clear and write in order.
class SimPasteboard final : public platform::Pasteboard {
public:
    void clearContents() override {
        text.reset();
        log.push_back("clear");
    }
    bool setString(const std::string& value) override {
        text = value;
        log.push_back("string " + value);
        return true;
    }
    std::optional<std::string> string() const override { return text; }

    std::optional<std::string> text;
    std::vector<std::string> log;
};

}  // namespace tamsel::sim
