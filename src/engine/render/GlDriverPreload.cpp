#include "engine/render/GlDriverPreload.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

// The folder a loaded library was found in ("" when unknown).
std::string FolderOf(void* handle) {
    link_map* map = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    const std::string path = map->l_name;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Loads what SDL and Mesa's GLX load when a GL window opens: the GL
// dispatch library, Mesa's GLX, and the DRI driver beside it (every Mesa
// driver is the same file under several names; the software one is always
// there). Bound now, so that nothing is left to resolve later; the handles
// are kept, as the window's own loads keep theirs.
bool LoadDriver() {
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!gl || !glx) return false;
    std::string folders;
    if (const char* own = std::getenv("LIBGL_DRIVERS_PATH"); own && *own) folders = own;
    const std::string beside = FolderOf(glx);
    if (!beside.empty()) folders += (folders.empty() ? "" : ":") + beside + "/dri";
    size_t from = 0;
    while (from <= folders.size()) {
        const size_t colon = folders.find(':', from);
        const std::string folder = folders.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        if (!folder.empty() && dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL)) return true;
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return false;
}

struct State {
    std::mutex mutex;
    std::thread thread;
    bool started = false;
    bool events = false;  // the event core started by Start, until Wait
    std::atomic<bool> loaded{false};
    ~State() {
        if (thread.joinable()) thread.join();
    }
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void GlDriverPreload::Start() {
    std::lock_guard lock(S().mutex);
    if (S().started) return;
    S().started = true;
    // SDL's event core first: starting it connects to the session bus, which
    // loads libraries of its own, and a load waits while another thread's
    // runs. The rest of SDL's video start-up (the display, its input method)
    // then runs beside the driver's loading. Wait gives the core back.
    S().events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    S().thread = std::thread([] { S().loaded = LoadDriver(); });
}

void GlDriverPreload::Wait() {
    std::lock_guard lock(S().mutex);
    if (S().thread.joinable()) S().thread.join();
    if (S().events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    S().events = false;
}

bool GlDriverPreload::loaded() { return S().loaded; }

}  // namespace engine
