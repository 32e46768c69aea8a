/*
 * Demangles a type's name and cuts it down to the bare class name.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails. The copy is made before the buffer is
    // freed.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments, then namespaces.
    if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
    // With the template arguments gone, "a::Box<b::Item>" gives "Box"; searching first would have
    // left "Item>".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
