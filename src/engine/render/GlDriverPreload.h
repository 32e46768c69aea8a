#pragma once

namespace engine {

// Opening the first window loads the GL driver: for Mesa, tens of megabytes
// of code (the driver and LLVM) to map and relocate, the longest part of the
// start-up. Started early, on a thread of its own, that loading overlaps the
// game reading its data and SDL connecting to the display; when the window
// asks for the driver it is already in place. Without the libraries (another
// GL, another layout) nothing is loaded and the window loads its driver as
// before.
class GlDriverPreload {
public:
    // Starts the loading thread once; later calls do nothing.
    static void Start();
    // Returns once the loading thread (if any) is done.
    static void Wait();
    // Whether the driver's libraries were found and loaded by the thread
    // (false before Wait, or when they are not there).
    static bool loaded();
};

}  // namespace engine
