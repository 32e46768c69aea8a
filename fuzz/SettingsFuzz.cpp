// The settings store: the bytes as the player's settings.json, opened, read,
// changed and saved, then opened again. Opening never throws and never
// aborts (an unreadable file is kept aside and the defaults apply), and what
// a save writes reads back as the very same values.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "FuzzWorld.h"
#include "framework/Constants.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fuzz::Scratch() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);
    const fs::path file = dir / "settings.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));

    engine::SettingsStore store;
    store.Open(file);
    const auto opened = store.values();
    // Either the file was read, or it was kept aside and the defaults apply.
    Check(fs::exists(file) || (opened.empty() && fs::exists(dir / "settings.json.bak")));

    using Keys = Velmo::Settings::Constants;
    const int level = store.GetInt(Keys::KEY_CURRENT_LEVEL_NULBER, 1);
    Check(store.HasKey(Keys::KEY_CURRENT_LEVEL_NULBER) || level == 1);
    store.SetInt(Keys::KEY_CURRENT_LEVEL_NULBER, level == 2147483647 ? 0 : level + 1);
    store.SetInt(Keys::KEY_CAN_PLAY_SOUND, 1 - store.GetInt(Keys::KEY_CAN_PLAY_SOUND, 1));
    if (!opened.empty()) store.DeleteKey(opened.begin()->first);
    Check(store.Save());
    const auto saved = store.values();

    engine::SettingsStore again;
    again.Open(file);
    Check(again.values() == saved);
    Check(!fs::exists(dir / "settings.json.tmp"));
    return 0;
}
