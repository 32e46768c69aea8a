#include "engine/render/GlProgramCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/StartupTimeline.h"

namespace engine {
namespace {

// "HWPB" and the layout's version.
constexpr char kMagic[8] = {'H', 'W', 'P', 'B', 0, 0, 0, 1};

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

// FNV-1a, 64 bits: the same on every run and machine.
uint64_t Hash(uint64_t h, const std::string& text) {
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    h ^= 0xff;  // ends each part, so that ("ab", "c") and ("a", "bc") differ
    h *= 0x100000001b3ull;
    return h;
}

std::string GlText(GLenum what) {
    const auto* text = reinterpret_cast<const char*>(glGetString(what));
    return text ? text : "";
}

// Which driver made a binary: another driver, or another version of it,
// looks for other files.
std::string Device() { return GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION); }

// Program binaries came with GL 4.1; a 3.3 context has them as an extension
// or not at all (then their functions must not even be called).
bool OffersBinaries() {
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

struct Header {
    char magic[8];
    uint64_t sources;  // a second hash of the sources, checked on loading
    uint32_t format;
    uint32_t length;
};

uint64_t SourcesCheck(const std::string& vertexSource, const std::string& fragmentSource) {
    return Hash(Hash(0x84222325cbf29ce4ull, vertexSource), fragmentSource);
}

}  // namespace

bool GlProgramCache::Offered() { return !Folder().empty() && OffersBinaries(); }

void GlProgramCache::SetFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

const std::filesystem::path& GlProgramCache::folder() { return Folder(); }

std::filesystem::path GlProgramCache::FileFor(const std::string& vertexSource, const std::string& fragmentSource) {
    if (Folder().empty()) return {};
    const uint64_t h = Hash(Hash(Hash(0xcbf29ce484222325ull, Device()), vertexSource), fragmentSource);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
    return Folder() / name;
}

bool GlProgramCache::Has(const std::string& vertexSource, const std::string& fragmentSource) {
    const std::filesystem::path file = FileFor(vertexSource, fragmentSource);
    std::error_code ec;
    return !file.empty() && OffersBinaries() && std::filesystem::is_regular_file(file, ec);
}

GLuint GlProgramCache::Load(const std::string& vertexSource, const std::string& fragmentSource) {
    const std::filesystem::path file = FileFor(vertexSource, fragmentSource);
    if (file.empty() || !OffersBinaries()) return 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    StartupTimeline::Span span("program binary loading");
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    Header h{};
    bool usable = bytes.size() >= sizeof h;
    if (usable) std::memcpy(&h, bytes.data(), sizeof h);
    usable = usable && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
             h.sources == SourcesCheck(vertexSource, fragmentSource) && h.length > 0 &&
             bytes.size() == sizeof h + h.length;
    GLuint program = 0;
    if (usable) {
        program = glCreateProgram();
        glProgramBinary(program, h.format, bytes.data() + sizeof h, static_cast<GLsizei>(h.length));
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Damaged, of another layout, or refused by the driver: compiled again and replaced.
    if (!program) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    return program;
}

void GlProgramCache::Store(const std::string& vertexSource, const std::string& fragmentSource, GLuint program) {
    const std::filesystem::path file = FileFor(vertexSource, fragmentSource);
    if (file.empty() || !program || !OffersBinaries()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> bytes(sizeof(Header) + static_cast<size_t>(length));
    GLsizei got = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &got, &format, bytes.data() + sizeof(Header));
    if (got <= 0) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.sources = SourcesCheck(vertexSource, fragmentSource);
    h.format = format;
    h.length = static_cast<uint32_t>(got);
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes.resize(sizeof h + static_cast<size_t>(got));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written aside and renamed into place: another run starting meanwhile
    // reads either no file or a whole one.
    std::filesystem::path part = file;
    part += ".";
    part += std::to_string(static_cast<long long>(::getpid()));
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

}  // namespace engine
