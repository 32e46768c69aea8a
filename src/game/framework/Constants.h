#pragma once
#include <string>

namespace Velmo::Settings {

// Keys of the settings store.
struct Constants {
    static inline const std::string KEY_CAN_PLAY_HAPTIC = "KEY_CAN_PLAY_HAPTIC";
    static inline const std::string KEY_CAN_PLAY_SOUND = "KEY_CAN_PLAY_SOUND";
    // 1: camera shakes are left out; default 0.
    static inline const std::string KEY_REDUCE_MOTION = "KEY_REDUCE_MOTION";
    static inline const std::string KEY_ANONYMOUS_STATS = "KEY_ANONYMOUS_STATS";
    static inline const std::string KEY_CURRENT_LEVEL_NULBER = "KEY_CURRENT_LEVEL_NULBER_NEW";
    static inline const std::string KEY_PALETTE_INDEX = "KEY_PALETTE_INDEX";
    static inline const std::string KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER = "KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER";
    static inline const std::string KEY_COIN_COUNT = "KEY_COIN_COUNT";
    // Per-level keys: the level counter is appended, e.g. KEY_CURRENT_LEVEL_ATTEMPTS7.
    static inline const std::string KEY_CURRENT_LEVEL_ATTEMPTS = "KEY_CURRENT_LEVEL_ATTEMPTS";
    static inline const std::string KEY_CURRENT_LEVEL_ATTEMPT_TIME = "KEY_CURRENT_LEVEL_ATTEMPT_TIME";
    // The most stars won on a level, 0..3: the level's place in the catalogue
    // (1-based, not the level counter) is appended, e.g. KEY_BEST_STARS7.
    static inline const std::string KEY_BEST_STARS = "KEY_BEST_STARS";
    // A level picked on the level map and played again below the furthest
    // level reached (its place in the catalogue); 0 or absent: none.
    static inline const std::string KEY_REPLAY_LEVEL = "KEY_REPLAY_LEVEL";
    // 1 once the "You finished every level" card has been shown.
    static inline const std::string KEY_FINISHED_ALL_SHOWN = "KEY_FINISHED_ALL_SHOWN";
    // The background music: 1 = on (default), 0 = off.
    static inline const std::string KEY_CAN_PLAY_MUSIC = "KEY_CAN_PLAY_MUSIC";
    // The level counter runs from 1 and stops here (the same bound as --level):
    // a stored number outside 1..MAX_LEVEL_NUMBER is a corrupt settings file.
    static constexpr int MAX_LEVEL_NUMBER = 1000000;
};

}  // namespace Velmo::Settings
