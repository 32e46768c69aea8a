#pragma once
// Checks of the program's own logic, on in every build. A failed check is a
// bug in the game or the engine, never bad data (bad data files are reported
// with DataError and the game goes on): the condition, where it is and why it
// must hold go to the engine log, then the program aborts.
#include <string_view>

namespace engine::detail {

[[noreturn]] void AssertFailed(const char* condition, const char* file, int line, std::string_view message);

}  // namespace engine::detail

// HW_ASSERT(payload, "OnGameOver carries whether the level was won"): the
// message is only evaluated when the condition does not hold.
#define HW_ASSERT(condition, message)                                                  \
    do {                                                                               \
        if (!(condition)) [[unlikely]]                                                 \
            ::engine::detail::AssertFailed(#condition, __FILE__, __LINE__, (message)); \
    } while (false)
