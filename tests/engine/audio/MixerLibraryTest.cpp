// SDL_mixer is loaded when the sound device opens, not with the program: the
// game's executable does not name it among the libraries it needs, and a
// device opened through the loaded library plays.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"

namespace {

// The bytes of `file` from `offset` (empty past its end).
std::string Bytes(std::ifstream& file, uint64_t offset, uint64_t count) {
    std::string out(count, '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(out.data(), static_cast<std::streamsize>(count));
    out.resize(static_cast<size_t>(file.gcount()));
    return out;
}

// The DT_NEEDED entries of a 64-bit ELF file: the libraries it is linked
// against. Reads only the headers, the dynamic section and its strings.
std::vector<std::string> NeededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    const std::string head = Bytes(in, 0, sizeof(Elf64_Ehdr));
    if (head.size() < sizeof(Elf64_Ehdr) || head.compare(0, 4, ELFMAG) != 0) return out;
    Elf64_Ehdr eh;
    std::memcpy(&eh, head.data(), sizeof eh);
    const std::string table = Bytes(in, eh.e_shoff, uint64_t{eh.e_shnum} * eh.e_shentsize);
    if (eh.e_shentsize < sizeof(Elf64_Shdr) || table.size() < uint64_t{eh.e_shnum} * eh.e_shentsize) return out;
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i)
        std::memcpy(&sections[i], table.data() + i * eh.e_shentsize, sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& s : sections) {
        if (s.sh_type != SHT_DYNAMIC || s.sh_link >= sections.size()) continue;
        const std::string dyn = Bytes(in, s.sh_offset, s.sh_size);
        const std::string strings = Bytes(in, sections[s.sh_link].sh_offset, sections[s.sh_link].sh_size);
        for (size_t off = 0; off + sizeof(Elf64_Dyn) <= dyn.size(); off += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, dyn.data() + off, sizeof d);
            if (d.d_tag == DT_NULL) break;
            if (d.d_tag == DT_NEEDED && d.d_un.d_val < strings.size()) out.emplace_back(strings.c_str() + d.d_un.d_val);
        }
    }
    return out;
}

bool Mentions(const std::vector<std::string>& libraries, const std::string& part) {
    for (const auto& l : libraries)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(MixerLibrary, TheGameIsNotLinkedAgainstSdlMixerButAgainstSdl) {
    const auto needed = NeededLibraries(HEADWAY_BINARY);
    EXPECT_TRUE(Mentions(needed, "libSDL2-2.0.so")) << "the reading of the executable found SDL itself";
    EXPECT_FALSE(Mentions(needed, "SDL2_mixer")) << "loaded at run time, when the device opens";
}

// SDL's dummy driver: a real device that plays into nothing.
TEST(MixerLibrary, TheDummyDeviceOpensThroughTheLoadedLibraryAndPlays) {
    engine::AudioSystem audio({.openDevice = true, .driver = "dummy", .channels = 4});
    ASSERT_TRUE(audio.deviceOpen()) << engine::MixerLibrary::error();
    EXPECT_TRUE(engine::MixerLibrary::loaded());
    EXPECT_EQ(engine::MixerLibrary::error(), "");
    EXPECT_NE(dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is in the process";
    EXPECT_EQ(audio.channelCount(), 4);
    const engine::AudioVoice voice = audio.Start(*engine::AudioClips::Get("Thud"), 0.5f, true);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(audio.IsSounding(voice));
    EXPECT_EQ(audio.soundingChannels(), 1);
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsSounding(voice));
}
