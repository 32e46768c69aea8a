/*
 * Combines the held keys and the stick into two axes, and maps keys to and from their names.
 */
#include "engine/input/KeyAxes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {
// Indexed by the value of Key, so the order must match the enum.
constexpr std::array<std::string_view, kKeyCount> kNames{"Left", "Right", "Up", "Down", "A", "D", "W", "S"};

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative char values other than
               // EOF.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

float StickPart(float v) {
    // The dead zone cuts without rescaling the rest: 0.1 gives 0, while 0.2 stays 0.2.
    if (!std::isfinite(v) || std::abs(v) < KeyAxes::kStickDeadZone) return 0.0f;
    return std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (SameName(name, kNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) { return kNames[static_cast<size_t>(key)]; }

void KeyAxes::SetKey(Key key, bool held) { held_[static_cast<size_t>(key)] = held; }

void KeyAxes::SetStick(glm::vec2 stick) { stick_ = {StickPart(stick.x), StickPart(stick.y)}; }

void KeyAxes::Clear() {
    held_.fill(false);
    stick_ = glm::vec2(0.0f);
}

float KeyAxes::horizontal() const {
    // Right and D together still count 1, and adding Left gives 0. With Left alone and the stick
    // at 0.4 the result is -0.6; with Right alone the sum of 1.4 is held to 1.
    const float keys = static_cast<float>((held(Key::Right) || held(Key::D)) - (held(Key::Left) || held(Key::A)));
    return std::clamp(keys + stick_.x, -1.0f, 1.0f);
}

float KeyAxes::vertical() const {
    const float keys = static_cast<float>((held(Key::Up) || held(Key::W)) - (held(Key::Down) || held(Key::S)));
    return std::clamp(keys + stick_.y, -1.0f, 1.0f);
}

}  // namespace engine
