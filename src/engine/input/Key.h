#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The keys that drive the "Horizontal" and "Vertical" axes: the arrow keys and
// W, A, S, D.
enum class Key { Left, Right, Up, Down, A, D, W, S };
inline constexpr int kKeyCount = 8;

// "Left", "Right", "Up", "Down", "A", "D", "W", "S" (any case); nothing for another name.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace engine
