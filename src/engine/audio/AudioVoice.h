#pragma once
#include <cstdint>

namespace engine {

// One clip sounding on one mixing channel of the audio device. Empty in silent
// mode. A voice stops being its channel's once another sound takes the channel.
struct AudioVoice {
    int channel = -1;
    uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0 && serial != 0; }
};

}  // namespace engine
