#pragma once
// The JSON value and load context by name only, for headers that declare a
// reader (`void Read(const Json&, T&, LoadContext&)`) or hold parsed JSON by
// pointer. Sources that read values include Serial.h.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;
class LoadContext;

}  // namespace engine
