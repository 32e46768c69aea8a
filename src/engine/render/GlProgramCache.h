#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Linked programs kept on disk as the driver's own binaries, one file a
// program, named after the driver and the program's sources. A start that
// finds its programs there links them from the binaries and never runs the
// GLSL compiler: on Mesa that saves the compiler's built-in function library
// (some 7 MB of heap for the rest of the run) and its time. A binary the
// driver refuses (it was updated, the file is damaged) is removed, and the
// program is compiled from its sources and kept again.
class GlProgramCache {
public:
    // The folder of the binaries; empty (the default) keeps none.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();

    // Binaries are kept: a folder is set and the current context's driver
    // offers them.
    static bool Offered();

    // A program linked from the binary kept for these sources on the current
    // context's driver; 0 when there is none or the driver refuses it.
    static GLuint Load(const std::string& vertexSource, const std::string& fragmentSource);
    // Whether a binary is kept for these sources on the current context's
    // driver (whether the driver will take it is known only on loading).
    static bool Has(const std::string& vertexSource, const std::string& fragmentSource);
    // Keeps the binary of `program`, linked from these sources. Quietly does
    // nothing where the driver offers no binaries or the folder cannot be written.
    static void Store(const std::string& vertexSource, const std::string& fragmentSource, GLuint program);
    // The file the binary of these sources lives in on the current context's
    // driver (empty without a folder).
    static std::filesystem::path FileFor(const std::string& vertexSource, const std::string& fragmentSource);
};

}  // namespace engine
