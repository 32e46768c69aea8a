// The template and scene loader: the bytes are written into a copy of the
// data folder (the shipped files linked in, so that nested templates and the
// assets a field names resolve) as a template, "templates/fuzz_input.json",
// and as a scene, "scenes/fuzz_input.json", and read three ways:
//  - as a template, instantiated in a headless world that then runs a few frames;
//  - as the one scene of a build list, installed and built as the game builds
//    its start-up scene, then played for a few frames;
//  - as a build list, installed.
// A DataError is the expected refusal; anything else escaping, an abort or a
// sanitizer report is a fault.
#include <cstdint>
#include <exception>
#include <utility>

#include "FuzzWorld.h"
#include "GameRegistration.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"

namespace {
namespace fs = std::filesystem;

constexpr int kFrames = 10;


void LinkFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) fs::create_symlink(e.path(), to / e.path().filename());
}

fs::path DataFolder() {
    static const fs::path root = [] {
        const fs::path shipped = HEADWAY_ASSETS_DIR;
        const fs::path r = fuzz::Scratch() / "assets";
        fs::create_directories(r);
        for (const auto& e : fs::directory_iterator(shipped)) {
            const auto name = e.path().filename();
            if (name == "templates" || name == "scenes")
                LinkFiles(e.path(), r / name);
            else if (e.is_directory())
                fs::create_directory_symlink(e.path(), r / name);
            else
                fs::create_symlink(e.path(), r / name);
        }
        fuzz::WriteFile(r / "scenes" / "fuzz_build.json", R"({"scenes": ["scenes/fuzz_input.json"]})");
        return r;
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGame();
    fuzz::QuietProcess();
    engine::Assets::SetRoot(DataFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    fuzz::WriteFile(DataFolder() / "templates" / "fuzz_input.json", text);
    fuzz::WriteFile(DataFolder() / "scenes" / "fuzz_input.json", text);

    // As a template.
    engine::Assets::ClearCache();
    {
        fuzz::World w;
        bool built = false;
        try {
            engine::Assets::LoadTemplate("fuzz_input")->Instantiate(*w.rt);
            built = true;
        } catch (const engine::DataError&) {
        }
        if (built) w.Run(kFrames);
    }

    // As the start-up scene, the way the game makes it: a data error in the
    // first frame ends the start-up.
    engine::Assets::ClearCache();
    {
        fuzz::World w;
        std::exception_ptr startupError;
        bool installed = false;
        try {
            engine::SceneLoader::Install(*w.rt, "scenes/fuzz_build.json");
            installed = true;
        } catch (const engine::DataError&) {
        }
        if (installed) {
            bool first = true;
            w.rt->SetSceneFactory([&](engine::Runtime& rt, int index) {
                const std::string& scene = rt.buildList().at(static_cast<size_t>(index));
                if (!std::exchange(first, false)) {
                    engine::SceneLoader::Build(rt, scene);
                    return;
                }
                try {
                    engine::SceneLoader::Build(rt, scene);
                } catch (const engine::DataError&) {
                    startupError = std::current_exception();
                }
            });
            w.rt->LoadScene(0);
            for (int i = 0; i < kFrames && !startupError && !w.rt->quitRequested(); ++i) w.rt->Frame(1.0 / 60.0);
        }
    }

    // As a build list.
    engine::Assets::ClearCache();
    {
        fuzz::World w;
        try {
            engine::SceneLoader::Install(*w.rt, "scenes/fuzz_input.json");
        } catch (const engine::DataError&) {
        }
    }
    return 0;
}
