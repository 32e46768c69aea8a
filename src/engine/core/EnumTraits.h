#pragma once
// Names of enum values, as data files write them. Kept apart from the JSON
// reader so that a header declaring an enum needs nothing else.
#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// Names of an enum's values, written by name in data files. Specialise with
// `static constexpr std::array<std::string_view, N> names{...}` for values 0..N-1.
template <class E>
struct EnumTraits;

template <class E>
std::string_view EnumName(E value) {
    const auto& names = EnumTraits<E>::names;
    const auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : std::string_view("?");
}

template <class E>
bool EnumFromName(std::string_view name, E& out) {
    const auto& names = EnumTraits<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

}  // namespace engine
