#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/UniformTypes.h"

namespace tamsel::sim {

// The uniform types the simulated Mac declares: a table of types with their extensions and
// the types they conform to directly (conformance is followed through the table). It starts
// with a few common document types; tests declare more. An undeclared extension gets a
// dynamic type "dyn.<extension>".
class SimUniformTypes final : public platform::UniformTypes {
public:
    struct Declaration {
        std::string identifier;
        std::vector<std::string> extensions;  // lower case
        std::vector<std::string> conformsTo;
    };

    SimUniformTypes();

    std::optional<platform::UniformType> type(const std::string& filenameExtension,
                                              const std::string& supertype) const override;

    // Adds a type, or replaces the one with the same identifier.
    void declare(Declaration declaration);
    // True when `identifier` is `supertype` or conforms to it through the table.
    bool conforms(const std::string& identifier, const std::string& supertype) const;

private:
    bool conformsLocked(const std::string& identifier, const std::string& supertype, int depth) const;

    mutable std::mutex mutex_;
    std::vector<Declaration> declarations_;
};

}  // namespace tamsel::sim
