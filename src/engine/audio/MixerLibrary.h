#pragma once
#include <string>

namespace engine {

// SDL_mixer, with a dozen libraries of codecs and synthesisers under it,
// is loaded when the sound device is first opened, not with the program: a
// window's first frame does not wait for it, and a headless run never loads
// it. The Mix_ functions the audio system calls are defined here and go to
// the library once loaded; before that, or when it cannot be loaded,
// Mix_OpenAudio fails with SDL's error set (so the game runs silent) and the
// others do nothing.
class MixerLibrary {
public:
    // Loads the library and its functions, once; true when they are all there.
    static bool Load();
    static bool loaded();
    // Why the library could not be loaded ("" when it was, or was not tried).
    static const std::string& error();
};

}  // namespace engine
