#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// Demangled class name without namespaces ("GameController").
std::string SimpleTypeName(const std::type_info& type);

}  // namespace engine
