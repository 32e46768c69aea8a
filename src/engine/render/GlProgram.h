#pragma once
#include <epoxy/gl.h>

#include <string>

namespace engine {

// A linked GLSL program of one vertex and one fragment shader.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Linked from the binary GlProgramCache kept for these sources where it
    // has one the driver takes; else compiled (and its binary kept). Throws
    // std::runtime_error with the compiler's log when a stage does not
    // compile or the program does not link.
    void Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    // Deletes the program (the context must still be current).
    void Release();

    GLuint id() const { return program_; }
    // The program came from a kept binary, not from its sources.
    bool fromBinary() const { return fromBinary_; }
    void Use() const { glUseProgram(program_); }
    // -1 for a uniform the program does not use.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
    bool fromBinary_ = false;
};

}  // namespace engine
