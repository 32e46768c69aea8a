/*
 * Defines the Mix_ functions the audio system calls as thin forwards through a table of pointers,
 * filled from the shared library with dlopen and dlsym. Mix_OpenAudio triggers the load; the other
 * forwards only read the table and find null pointers until a load has succeeded. One macro list
 * yields the pointer members, the symbol lookups and the forwarding bodies, so the three stay in
 * step. Open, free and close are written out by hand beside it.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <mutex>
#include <string>
#include <type_traits>

namespace engine {
namespace {

// The SDL_mixer functions the audio system uses.
#define HEADWAY_MIXER_FUNCTIONS(X)                                                   \
    X(int, Mix_QuerySpec, (int* a, Uint16* b, int* c), (a, b, c), 0)                 \
    X(int, Mix_AllocateChannels, (int a), (a), 0)                                    \
    X(Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * a, Uint32 b), (a, b), nullptr)         \
    X(int, Mix_GroupAvailable, (int a), (a), -1)                                     \
    X(int, Mix_GroupOldest, (int a), (a), -1)                                        \
    X(int, Mix_HaltChannel, (int a), (a), 0)                                         \
    X(int, Mix_PlayChannel, (int a, Mix_Chunk * b, int c), (a, b, c), -1)            \
    X(int, Mix_Volume, (int a, int b), (a, b), 0)                                    \
    X(int, Mix_Playing, (int a), (a), 0)

struct Functions {
#define HEADWAY_MIXER_POINTER(ret, name, params, args, fallback) ret(SDLCALL* name) params = nullptr;
    HEADWAY_MIXER_FUNCTIONS(HEADWAY_MIXER_POINTER)
#undef HEADWAY_MIXER_POINTER
    int(SDLCALL* Mix_OpenAudio)(int, Uint16, int, int) = nullptr;
    void(SDLCALL* Mix_FreeChunk)(Mix_Chunk*) = nullptr;
    void(SDLCALL* Mix_CloseAudio)() = nullptr;
};

struct State {
    std::once_flag once;
    bool loaded = false;
    std::string error;
    Functions f;
};

State& S() {
    static State s;
    return s;
}

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

bool LoadNow(State& s) {
    // RTLD_NOW resolves the library's own symbols here, so an unresolved one fails the load and
    // not a later call. RTLD_LOCAL keeps its Mix_ names out of the global scope, where the same
    // names are defined below.
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        // dlerror may return null, and a std::string must not be built from null, so the library
        // name stands in.
        const char* why = dlerror();
        s.error = std::string("SDL_mixer cannot be loaded: ") + (why ? why : kLibrary);
        return false;
    }
    // Filled as a local copy and stored in the state only when complete, so the forwards never see
    // a half-filled table.
    Functions f;
    bool all = true;
    auto find = [&](auto& pointer, const char* name) {
        // The cast takes its target type from the pointer passed in, so one lambda serves every
        // signature.
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(lib, name));
        if (!pointer) {
            all = false;
            // When several functions are absent, the message names the last one looked up.
            s.error = std::string(kLibrary) + " has no " + name;
        }
    };
#define HEADWAY_MIXER_FIND(ret, name, params, args, fallback) find(f.name, #name);
    HEADWAY_MIXER_FUNCTIONS(HEADWAY_MIXER_FIND)
#undef HEADWAY_MIXER_FIND
    find(f.Mix_OpenAudio, "Mix_OpenAudio");
    find(f.Mix_FreeChunk, "Mix_FreeChunk");
    find(f.Mix_CloseAudio, "Mix_CloseAudio");
    if (!all) {
        // The library stays loaded (its static state is harmless); nothing of it is called.
        return false;
    }
    s.f = f;
    return true;
}

}  // namespace

bool MixerLibrary::Load() {
    State& s = S();
    // A failed attempt also counts as done: later calls return the same false without trying
    // again.
    std::call_once(s.once, [&s] { s.loaded = LoadNow(s); });
    return s.loaded;
}

bool MixerLibrary::loaded() { return S().loaded; }

const std::string& MixerLibrary::error() { return S().error; }

}  // namespace engine

// The library's own names, for the audio system: each goes to the loaded
// function, or returns the function's failure value before it is loaded.
extern "C" {

// With a null pointer, Mix_Playing returns 0 and Mix_GroupAvailable returns -1, each taken from
// the last column of the list.
#define HEADWAY_MIXER_FORWARD(ret, name, params, args, fallback) \
    DECLSPEC ret SDLCALL name params {                           \
        const auto fn = engine::S().f.name;                      \
        return fn ? fn args : fallback;                          \
    }
HEADWAY_MIXER_FUNCTIONS(HEADWAY_MIXER_FORWARD)
#undef HEADWAY_MIXER_FORWARD

// Opening the device is where the library is first needed: loaded here.
DECLSPEC int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    if (!engine::MixerLibrary::Load()) {
        // Passed through "%s" so that a percent sign in the loader's message is not read as a
        // format.
        SDL_SetError("%s", engine::MixerLibrary::error().c_str());
        return -1;
    }
    return engine::S().f.Mix_OpenAudio(frequency, format, channels, chunksize);
}

DECLSPEC void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    if (const auto fn = engine::S().f.Mix_FreeChunk) fn(chunk);
}

DECLSPEC void SDLCALL Mix_CloseAudio(void) {
    if (const auto fn = engine::S().f.Mix_CloseAudio) fn();
}

}  // extern "C"
