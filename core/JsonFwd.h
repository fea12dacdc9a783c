#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tamsel {

// Keys sorted at every depth: the collection files.
using Json = nlohmann::json;
// Keys in the writer's own order: values kept in the user defaults.
using OrderedJson = nlohmann::ordered_json;

}  // namespace tamsel
