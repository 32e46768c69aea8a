// The input-script parser: the bytes as a script given with --input, parsed
// with the headless runner's frame time. A DataError is the expected refusal.
// A script that parses keeps what the player relies on: its actions in time
// order, every time within a day of play (a stroke may end a minute after),
// every finger from 0 to 9, each pointer action at one position at most, and
// every position a finite number.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzWorld.h"
#include "app/InputScript.h"

namespace {
constexpr double kDt = 1.0 / 60.0;

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Finite(const std::optional<glm::vec2>& p) { return !p || (std::isfinite(p->x) && std::isfinite(p->y)); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScript script;
    try {
        script = InputScript::Parse(fuzz::Text(data, size), "input.json", kDt);
    } catch (const engine::DataError&) {
        return 0;
    }
    double last = 0.0;
    for (const auto& a : script.actions) {
        Check(a.t >= last && a.t <= 86400.0 + 60.0);
        last = a.t;
        Check(a.finger >= 0 && a.finger <= 9);
        Check(!(a.world && a.screen));
        Check(Finite(a.world) && Finite(a.screen));
        Check(a.kind == InputScript::Action::Kind::Click || a.button.empty());
    }
    return 0;
}
