#pragma once
// The JSON value and the load and save contexts by name only, for headers
// that declare a reader (`void Read(const Json&, T&, LoadContext&)`), a writer
// (`Json Write(const T&, SaveContext&)`) or hold parsed JSON by pointer.
// Sources that read or write values include Serial.h.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;
class LoadContext;
class SaveContext;

}  // namespace engine
