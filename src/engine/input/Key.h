#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The keys the game hears: the arrow keys and W, A, S, D drive the
// "Horizontal" and "Vertical" axes; Escape pauses, R retries, N goes on to
// the next level, F11 toggles fullscreen.
enum class Key { Left, Right, Up, Down, A, D, W, S, Escape, R, N, F11 };
inline constexpr int kKeyCount = 12;

// "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Escape", "R", "N", "F11"
// (any case); nothing for another name.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace engine
