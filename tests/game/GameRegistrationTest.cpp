// The composition root: every component type under the class name data files
// use, names taken from the types, and every shipped template and scene loading
// with what it registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "GameWorld.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "framework/EventManager.h"
#include "levels/GameController.h"
#include "presentation/PaletteManager.h"

namespace {

// The names the scenes, templates and level files were written with.
const char* const kShippedNames[] = {
    "Animator", "AttatchPoint", "AudioPlayer", "AudioSource", "AutoParticleDestroy", "Balloon", "BoxCollider", "Camera",
    "CameraFit", "CameraMove", "CameraShaker", "Canvas", "CapsuleCollider", "CircleCollider", "CoinsCount", "CurrentLevelNumber", "DistanceJoint",
    "DrawingBoard", "EdgeCollider", "EnableDisableBatch", "EventDelegateManager", "EventManager", "Face",
    "GameController", "GameSDKInitialize", "Girl", "GirlAndBoyResult", "GirlFriend", "GoalBoy", "GoalCollider", "HaptikController", "Head", "HeadlessBody",
    "HeadlessBodyCollider", "HelpBlob", "HingeJoint", "InkBar", "InstantiateTemplate", "InteractionSystem",
    "InteractionTarget", "LevelButton", "LevelController", "LevelHint", "LevelObject", "LevelProgressBar", "Light",
    "LineDrawingExample", "LineEndSound", "LineGun", "LineRenderer", "MeshRenderer", "MotionController", "MoveOnPath", "NodeSpawner",
    "NonKinematicAfterTouch", "OnButtonClickLoadScene", "Onboarding", "PairMarker", "PaletteManager", "PauseButton", "PauseController", "ParticleEffectManager",
    "ParticleManager", "ParticleSystem", "Pencil", "PlaceNearHead", "PolygonCollider", "ProgressBarWidget", "PropAntiGravity", "Pulse", "Rigidbody",
    "RopeAttachTarget", "SettingsButton", "SettingsHandler", "ShowOnFirstFrame", "SliceableObject", "SoftBody",
    "SoftBodyMeshDeformer", "SoftBodyPlayer", "SoundManager", "SplashFade", "StatsController", "Spline", "SpringJoint",
    "TrailRenderer", "TubeGenerator", "UiButton", "UiImage", "UiRect", "UiText", "UiWorldAnchor", "VelmoJelly",
    "VolumeController", "WorldCanvas", "ZoningBar",
};

// A new fixture, and with it a new GameWorld, is made for each name. The test body does not use
// the world directly; it only needs it to exist while the registry is asked.
struct RegisteredName : ::testing::TestWithParam<const char*> {
    GameWorld w;
};

// Goes round in a circle: name to type, type to a new component, and that component back to a
// name. A type registered under another class's name would be found, but fail on the last step.
TEST_P(RegisteredName, IsFoundAndIsTheNameOfWhatItCreates) {
    const std::string name = GetParam();
    const engine::ComponentType* type = engine::ComponentRegistry::Get().Find(name);
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(type->name, name);
    auto component = type->create();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(engine::ComponentRegistry::Get().NameOf(*component), name);
}

// The name itself becomes the last part of the test name, so a failure shows which component it
// concerns. GoogleTest requires these parts to be unique and made of plain letters, digits or
// underscores, so the list may hold no duplicates.
INSTANTIATE_TEST_SUITE_P(Shipped, RegisteredName, ::testing::ValuesIn(kShippedNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(RegisteredNames, ComeFromTheClassWithoutNamespacesOrTemplateArguments) {
    GameWorld w;
    struct Case {
        // A reference, since type_info cannot be copied; the objects typeid yields last until the
        // program ends.
        const std::type_info& type;
        const char* name;
    } cases[] = {
        {typeid(Velmo::Tech::EventManager), "EventManager"},
        {typeid(Velmo::Tech::PaletteManager), "PaletteManager"},
        {typeid(engine::Rigidbody), "Rigidbody"},
        {typeid(GameController), "GameController"},
        {typeid(Velmo::Tech::VelmoGameManager<GameController>), "VelmoGameManager"},
    };
    // The last case needs both cuts at once: the namespaces in front and the template argument
    // behind. The raw type name in the message depends on the compiler and is there only to help
    // read a failure.
    for (const auto& c : cases) EXPECT_EQ(engine::SimpleTypeName(c.type), c.name) << c.type.name();

    engine::GameObject* bus = w.rt->CreateObject("Bus");
    auto* events = bus->AddComponent<Velmo::Tech::EventManager>();
    EXPECT_EQ(engine::ComponentRegistry::Get().NameOf(*events), "EventManager");
    EXPECT_NE(engine::ComponentRegistry::Get().Find("EventManager"), nullptr);
    // Only the short name is a key; the qualified one must not find anything.
    EXPECT_EQ(engine::ComponentRegistry::Get().Find("Velmo::Tech::EventManager"), nullptr);
}

// Loads the real data files in two parts, first each template in one shared world, then each scene
// in a world of its own. Both parts count what they loaded, so finding nothing cannot pass as
// success.
TEST(RegisteredNames, EveryShippedTemplateAndSceneLoadsWithoutAnError) {
    const auto root = engine::Assets::Root();
    {
        GameWorld w;
        int templates = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root / "templates")) {
            if (entry.path().extension() != ".json") continue;
            // Templates are asked for by file name without the extension.
            const std::string name = entry.path().stem().string();
            // Catching the exception here lets the loop go on, so one run reports each broken
            // template by name instead of stopping at the first.
            EXPECT_NO_THROW({ EXPECT_NE(engine::Assets::LoadTemplate(name), nullptr) << name; }) << name;
            ++templates;
        }
        EXPECT_GT(templates, 10);
        // Catches what was logged as an error without being thrown. Comparing with an empty list,
        // rather than asking whether it is empty, makes a failure print the messages.
        EXPECT_EQ(w.Messages(engine::LogLevel::Error), std::vector<std::string>{});
    }

    // Every scene of every edition's build list, loaded the way the game loads it.
    int scenes = 0;
    for (const auto& edition : std::filesystem::directory_iterator(root / "scenes")) {
        if (!edition.is_directory()) continue;
        const std::string buildList = "scenes/" + edition.path().filename().string() + "/build.json";
        // Has no end condition because the length is known only after Install has read the build
        // list. Each edition therefore builds one world more than it has scenes: with 3 scenes,
        // the fourth world finds index 3 past the end and stops. An empty list stops at index 0.
        for (int index = 0;; ++index) {
            GameWorld scene;
            engine::SceneLoader::Install(*scene.rt, buildList);
            if (index >= static_cast<int>(scene.rt->buildList().size())) break;
            scene.rt->LoadScene(index);
            // One frame runs before the checks, so errors logged during the first frame count as
            // well as those from loading.
            scene.rt->Frame(0.1f);
            const std::string file = scene.rt->buildList()[static_cast<size_t>(index)];
            // Reads the scene file a second time, apart from the loader, to get the list of
            // objects that ought to exist.
            const auto data = engine::Assets::ParseFile(root / file);
            // An empty list would let the loop below pass without checking anything. Being an
            // ASSERT, it ends the whole test, not just this scene.
            ASSERT_FALSE(data.at("objects").empty()) << file;
            for (const auto& object : data.at("objects")) {
                if (!object.value("active", true)) continue;  // inactive objects are not found by name
                const std::string name = object.at("name").get<std::string>();
                // The search is by name alone, so of several objects sharing a name, finding one
                // satisfies the check for all of them.
                EXPECT_NE(scene.rt->Find(name), nullptr) << file << " lacks " << name;
            }
            EXPECT_EQ(scene.Messages(engine::LogLevel::Error), std::vector<std::string>{}) << file;
            ++scenes;
        }
    }
    // Counted over all editions together, not for each one.
    EXPECT_GE(scenes, 2);
}

}  // namespace
