/*
 * Builds one GL program from two shader sources, trying the kept binary before compiling. Build
 * releases the old program first, so after a throw the object holds none and id() is 0. A program
 * linked from sources is handed to the cache at the end, for a later Build to load.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <vector>

#include "engine/render/GlProgramCache.h"

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the ending null; at least one zeroed char is kept, so an empty
    // log still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Read before the shader is deleted, since its log goes with it.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    fromBinary_ = false;
}

void GlProgram::Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
    Release();
    if (const GLuint kept = GlProgramCache::Load(vertexSource, fragmentSource)) {
        program_ = kept;
        fromBinary_ = true;
        return;
    }
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // The vertex shader is a bare GL name, so nothing else would free it if the fragment stage
    // throws.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint acts at link time, so it must precede glLinkProgram. It is skipped where binaries
    // are not offered, as the function may not exist there.
    if (GlProgramCache::Offered()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        throw std::runtime_error("the " + name + " shaders do not link: " + log);
    }
    // Set only after the link check, so a program that failed to link is never held.
    program_ = program;
    GlProgramCache::Store(vertexSource, fragmentSource, program);
}

}  // namespace engine
