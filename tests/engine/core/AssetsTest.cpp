// Asset names stay inside the data folder; files load and are reported by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Template.h"

using coretest::TempDir;
using ::testing::HasSubstr;

namespace {

// Each test gets its own folder as the asset root. The root is set through static calls and so is
// shared by the whole process.
class CoreAssets : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("data/inside.json", R"({"a": 1})");
        dir.Write("templates/box.json", R"({"name": "Box"})");
        // Something just outside the data folder that an unsafe name could reach.
        dir.Write("../" + dir.path().filename().string() + "-outside.json", R"({"secret": 1})");
        // From here on names resolve against the temporary folder, until TearDown puts the real
        // one back.
        engine::Assets::SetRoot(dir.path());
    }
    void TearDown() override {
        // Without this, later tests in the same process would look for their assets in this test's
        // folder.
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
        std::error_code ec;
        // The file lies beside dir, not in it, so it is removed by name; the error code keeps a
        // failed removal from throwing.
        std::filesystem::remove(dir.path().parent_path() / (dir.path().filename().string() + "-outside.json"), ec);
    }
    TempDir dir;
};

TEST_F(CoreAssets, SafeNamesLoadFromTheDataFolder) {
    EXPECT_EQ(engine::Assets::Resolve("data/inside.json"), dir / "data/inside.json");
    EXPECT_EQ((*engine::Assets::LoadJson("data/inside.json"))["a"], 1);
    EXPECT_EQ(engine::Assets::LoadTemplate("box")->root().name, "Box");
    EXPECT_EQ(engine::Assets::DisplayName("data/inside.json"), "assets/data/inside.json");
    // Caught by hand because the test needs the error's file(), which EXPECT_THROW does not hand
    // over.
    try {
        engine::Assets::LoadJson("data/absent.json");
        FAIL() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file(), "assets/data/absent.json");
    }
}

class CoreAssetsUnsafe : public CoreAssets, public ::testing::WithParamInterface<const char*> {};

TEST_P(CoreAssetsUnsafe, NamesLeavingTheDataFolderAreRefused) {
    const std::string name = GetParam();
    EXPECT_THROW(engine::Assets::Resolve(name), engine::DataError);
    EXPECT_THROW(engine::Assets::LoadJson(name), engine::DataError);
    EXPECT_THROW(engine::Assets::LoadTemplate(name), engine::DataError);
    // A missing file is a DataError too, so the type alone proves little: the text must name the
    // asset and must not be the one for an absent file.
    try {
        engine::Assets::LoadJson(name);
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr(name));
        EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("no such asset")));
    }
}

// "a/../../b" goes one folder down and two up, ending outside; "data/.." ends at the root folder
// itself and is refused as well.
INSTANTIATE_TEST_SUITE_P(Core, CoreAssetsUnsafe,
                         ::testing::Values("../x", "/etc/passwd", "a/../../b", "data/../../outside.json", "..",
                                           "data/..", "./../x", "//etc/passwd"));

TEST_F(CoreAssets, ReachingJustOutsideTheFolderIsRefused) {
    const std::string name = "../" + dir.path().filename().string() + "-outside.json";
    // substr(3) drops the "../". The file has to exist, or the refusal could just mean that
    // nothing was found.
    ASSERT_TRUE(std::filesystem::exists(dir.path().parent_path() / name.substr(3)));
    EXPECT_THROW(engine::Assets::LoadJson(name), engine::DataError);
    // Template names start in templates/ and get .json added, so two steps up and no extension
    // lead to the same outside file.
    EXPECT_THROW(engine::Assets::LoadTemplate("../../" + dir.path().filename().string() + "-outside"),
                 engine::DataError);
}

// A template that holds an instance of itself, directly or through others,
// would never finish loading: the loop is a data error that names it.
TEST_F(CoreAssets, ATemplateThatHoldsItselfIsRefused) {
    dir.Write("templates/self.json", R"({"children": [{"template": "self"}]})");
    // Here the instance sits two levels down, under P, while pong's root is itself an instance:
    // the loop must be seen in both places.
    dir.Write("templates/ping.json", R"({"children": [{"name": "P", "children": [{"template": "pong"}]}]})");
    dir.Write("templates/pong.json", R"({"template": "ping"})");
    // The loop is told from the name asked for back to that name, so ping and pong give the same
    // cycle with different starts.
    for (const auto& [name, loop] : {std::pair<std::string, std::string>{"self", "self -> self"},
                                     {"ping", "ping -> pong -> ping"},
                                     {"pong", "pong -> ping -> pong"}}) {
        SCOPED_TRACE(name);
        try {
            engine::Assets::LoadTemplate(name);
            // ADD_FAILURE does not leave the test, so the other names are still tried.
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr("assets/templates/" + name + ".json"));
            EXPECT_THAT(e.what(), HasSubstr("holds an instance of itself (" + loop + ")"));
        }
    }
    // The loop leaves nothing half loaded behind: a good template still loads.
    EXPECT_EQ(engine::Assets::LoadTemplate("box")->root().name, "Box");
}

}  // namespace
