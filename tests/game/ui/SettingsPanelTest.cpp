// The settings panel of the draw game scene and its sound, haptics and reduce-motion switches.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/ServiceLog.h"

#include <string>

#include "ShippedDrawScene.h"
#include "engine/core/Recorder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/picking/ShapePressSystem.h"
#include "engine/render/Camera.h"
#include "levels/GameController.h"
#include "play/LevelController.h"
#include "presentation/SoundManager.h"
#include "presentation/CameraShaker.h"
#include "ui/HaptikController.h"
#include "ui/MotionController.h"
#include "ui/SettingsHandler.h"
#include "ui/VolumeController.h"

namespace {

using Velmo::Settings::Constants;

struct SettingsPanelTest : ::testing::Test, ShippedDrawScene {
    // Far from every widget: the middle of the lower half of the screen.
    static constexpr glm::vec2 kPlayfield{300.0f, 700.0f};

    void SetUp() override { Load(1); }
    SettingsHandler* handler() const { return Get<SettingsHandler>("Canvas/SettingsPanel/Entries"); }
    bool EntriesShown() const {
        engine::GameObject* entries = At("Canvas/SettingsPanel/Entries");
        bool all = true;
        for (engine::Transform* child : entries->transform().children()) all = all && child->gameObject().activeSelf();
        return all && entries->transform().childCount() == 6;
    }
    bool EntriesHidden() const {
        for (engine::Transform* child : At("Canvas/SettingsPanel/Entries")->transform().children())
            if (child->gameObject().activeSelf()) return false;
        return true;
    }
    bool LookOn(const std::string& switchPath) const {
        const bool on = At(switchPath + "/On")->activeSelf();
        EXPECT_NE(on, At(switchPath + "/Off")->activeSelf()) << "exactly one look of " << switchPath;
        return on;
    }
    static int Stored(const std::string& key) { return engine::SettingsStore::Get().GetInt(key, -1); }
    static size_t Count(const char* category) { return engine::Recorder::Category(category).size(); }
    // The sounds recorded, but for the interface's button presses.
    static size_t GameSounds() { return Count("sounds") - Presses(); }
    static size_t Presses() {
        size_t n = 0;
        for (const auto& e : engine::Recorder::Category("sounds")) n += e.at("name") == "Click";
        return n;
    }
};

TEST_F(SettingsPanelTest, APlayfieldTouchClosesTheOpenPanelAndStartsNothingElse) {
    ASSERT_NE(handler(), nullptr);
    EXPECT_FALSE(handler()->isSettingsOpen);
    EXPECT_EQ(handler()->childList.size(), 6u);  // the backdrop and five switches
    EXPECT_TRUE(EntriesHidden());

    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_TRUE(handler()->isSettingsOpen);
    EXPECT_TRUE(EntriesShown());
    // A touch on the panel itself (its backdrop, between the switches) keeps it open.
    TapOn("Canvas/SettingsPanel/Entries/Backdrop");
    EXPECT_TRUE(handler()->isSettingsOpen);
    auto* level = w.rt->FindFirst<LevelController>();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsGameStarted());  // interface touches never start the game

    Tap(kPlayfield);
    EXPECT_FALSE(handler()->isSettingsOpen);
    EXPECT_TRUE(EntriesHidden());
    EXPECT_FALSE(level->IsGameStarted()) << "the tap that folded the panel away was the panel's";
    Tap(kPlayfield);
    EXPECT_TRUE(level->IsGameStarted()) << "the next playfield tap starts play";
}

TEST_F(SettingsPanelTest, APlayfieldTouchNeverOpensTheClosedPanel) {
    Tap(kPlayfield);
    Tap(kPlayfield);
    EXPECT_FALSE(handler()->isSettingsOpen);
    EXPECT_TRUE(EntriesHidden());
    // The button opens and closes it; a playfield touch after that leaves it closed.
    TapOn("Canvas/SettingsPanel/Settings");
    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_FALSE(handler()->isSettingsOpen);
    Tap(kPlayfield);
    EXPECT_FALSE(handler()->isSettingsOpen);
    EXPECT_TRUE(EntriesHidden());
}

TEST_F(SettingsPanelTest, TheSoundSwitchIsStoredAtOnceAndObeyedByTheSoundManager) {
    const std::string sound = "Canvas/SettingsPanel/Entries/Sound";
    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_TRUE(LookOn(sound));
    SoundManager* sounds = SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    sounds->PlayAudio(Sounds::WinSound, false);
    ASSERT_EQ(GameSounds(), 1u);
    EXPECT_EQ(Presses(), 1u);  // the press of the settings button

    TapOn(sound);
    EXPECT_FALSE(LookOn(sound));
    EXPECT_TRUE(handler()->isSettingsOpen);  // the switch is interface: the panel stays
    EXPECT_FALSE(GameController::Instance()->canPlaySound);
    EXPECT_EQ(Stored(Constants::KEY_CAN_PLAY_SOUND), 0);
    // Saved, not only set: the file on disk says so too.
    engine::SettingsStore::Get().Open(w.dir / "settings.json");
    EXPECT_EQ(Stored(Constants::KEY_CAN_PLAY_SOUND), 0);
    sounds->PlayAudio(Sounds::WinSound, false);
    sounds->PlayAudio(Sounds::SliceSound, false);
    EXPECT_EQ(GameSounds(), 1u);
    EXPECT_EQ(Presses(), 2u);  // the switch's own press sounded before it turned the sound off
    EXPECT_EQ(Stored(Constants::KEY_CAN_PLAY_HAPTIC), -1);  // the other switch is untouched

    TapOn(sound);
    EXPECT_TRUE(LookOn(sound));
    EXPECT_EQ(Stored(Constants::KEY_CAN_PLAY_SOUND), 1);
    sounds->PlayAudio(Sounds::WinSound, false);
    EXPECT_EQ(GameSounds(), 2u);
    EXPECT_EQ(Presses(), 2u);  // pressed while the sound was off: silent
}

TEST_F(SettingsPanelTest, TheHapticsSwitchIsStoredAtOnceAndObeyedByTheHaptics) {
    const std::string haptics = "Canvas/SettingsPanel/Entries/Haptics";
    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_TRUE(LookOn(haptics));
    GameController* gc = GameController::Instance();
    gc->PlayHaptic(HapticKind::LightImpact);
    ASSERT_EQ(Count("haptics"), 1u);

    TapOn(haptics);
    EXPECT_FALSE(LookOn(haptics));
    EXPECT_FALSE(gc->canPlayHaptik);
    EXPECT_EQ(Stored(Constants::KEY_CAN_PLAY_HAPTIC), 0);
    gc->PlayHaptic(HapticKind::HeavyImpact);
    gc->PlayTansientHaptic(0.5f, 0.5f);
    EXPECT_EQ(Count("haptics"), 1u);
    EXPECT_TRUE(gc->canPlaySound);

    TapOn(haptics);
    EXPECT_TRUE(LookOn(haptics));
    EXPECT_EQ(Stored(Constants::KEY_CAN_PLAY_HAPTIC), 1);
    gc->PlayHaptic(HapticKind::Failure);
    EXPECT_EQ(Count("haptics"), 2u);
}

TEST_F(SettingsPanelTest, SwitchesShowTheStoredStateAfterAReload) {
    TapOn("Canvas/SettingsPanel/Settings");
    TapOn("Canvas/SettingsPanel/Entries/Haptics");
    w.rt->LoadScene(1);
    Frames(1);
    EXPECT_FALSE(handler()->isSettingsOpen);  // a new panel, closed
    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_FALSE(LookOn("Canvas/SettingsPanel/Entries/Haptics"));
    EXPECT_FALSE(Get<HaptikController>("Canvas/SettingsPanel/Entries/Haptics")->isVibrationOn);
    EXPECT_TRUE(LookOn("Canvas/SettingsPanel/Entries/Sound"));
}

TEST_F(SettingsPanelTest, TwoSwitchesOfOneKindEachKeepTheirOwnCopy) {
    // A second sound switch made next to the scene's one, with its two looks.
    engine::GameObject* second = w.rt->CreateObject("SecondSound", &At("Canvas")->transform());
    w.rt->CreateObject("On", &second->transform());
    w.rt->CreateObject("Off", &second->transform());
    auto* copy = second->AddComponent<VolumeController>();
    Frames(1);
    EXPECT_TRUE(copy->isMusicOn);
    TapOn("Canvas/SettingsPanel/Settings");
    TapOn("Canvas/SettingsPanel/Entries/Sound");
    EXPECT_FALSE(GameController::Instance()->canPlaySound);
    EXPECT_TRUE(copy->isMusicOn);  // it did not see the other's flip
    EXPECT_TRUE(second->transform().GetChild(0)->gameObject().activeSelf());
    copy->Toggle();  // its own copy flips: from on to off, written through again
    EXPECT_FALSE(copy->isMusicOn);
    EXPECT_FALSE(second->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(second->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_EQ(Stored(Constants::KEY_CAN_PLAY_SOUND), 0);
    EXPECT_FALSE(Get<VolumeController>("Canvas/SettingsPanel/Entries/Sound")->isMusicOn);
}

TEST_F(SettingsPanelTest, TheReduceMotionSwitchIsStoredAtOnceAndStopsTheCameraShakes) {
    const std::string motion = "Canvas/SettingsPanel/Entries/Motion";
    GameController* gc = GameController::Instance();
    EXPECT_FALSE(gc->reduceMotion);
    // A shake runs its course in play (the open panel holds time still).
    CameraShaker* shaker = Get<CameraShaker>("Main Camera");
    ASSERT_NE(shaker, nullptr);
    CameraShaker::ShakeForImpact();
    EXPECT_TRUE(shaker->isShaking());
    Frames(40);
    ASSERT_FALSE(shaker->isShaking());
    ASSERT_EQ(Count("shakes"), 1u);
    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_FALSE(LookOn(motion));  // off until the player turns it on

    TapOn(motion);
    EXPECT_TRUE(LookOn(motion));
    EXPECT_TRUE(handler()->isSettingsOpen);
    EXPECT_TRUE(gc->reduceMotion);
    EXPECT_TRUE(Get<MotionController>(motion)->isReduceMotionOn);
    engine::SettingsStore::Get().Open(w.dir / "settings.json");
    EXPECT_EQ(Stored(Constants::KEY_REDUCE_MOTION), 1);
    CameraShaker::ShakeForImpact();
    EXPECT_FALSE(shaker->isShaking());
    EXPECT_EQ(Count("shakes"), 1u);
    EXPECT_EQ(engine::Camera::main()->viewOffset, glm::vec3(0.0f));
    EXPECT_TRUE(gc->canPlaySound);  // the other switches are untouched
    EXPECT_TRUE(gc->canPlayHaptik);

    // A new scene's switch shows the stored choice.
    w.rt->LoadScene(1);
    Frames(1);
    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_TRUE(LookOn(motion));
    TapOn(motion);
    EXPECT_FALSE(LookOn(motion));
    EXPECT_EQ(Stored(Constants::KEY_REDUCE_MOTION), 0);
    CameraShaker::ShakeForImpact();
    EXPECT_EQ(Count("shakes"), 2u);
}

TEST_F(SettingsPanelTest, TheAnonymousStatsSwitchIsStoredAndStopsTheStatsOutbox) {
    const std::string stats = "Canvas/SettingsPanel/Entries/Stats";
    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_TRUE(LookOn(stats));  // on until the player turns it off
    GameController* gc = GameController::Instance();
    ASSERT_TRUE(gc->anonymousStats);
    const size_t before = Count("analytics");
    engine::ServiceLog::Append({{"name", "probe"}});
    EXPECT_EQ(Count("analytics"), before + 1);
    const auto outbox = w.dir / "analytics.jsonl";
    const auto size = std::filesystem::file_size(outbox);

    TapOn(stats);
    EXPECT_FALSE(LookOn(stats));
    EXPECT_FALSE(gc->anonymousStats);
    EXPECT_EQ(Stored(Constants::KEY_ANONYMOUS_STATS), 0);
    engine::ServiceLog::Append({{"name", "probe"}});
    EXPECT_EQ(Count("analytics"), before + 1) << "nothing is kept";
    EXPECT_EQ(std::filesystem::file_size(outbox), size) << "nothing is written";

    // A new scene's switch shows the stored choice, and the services stay quiet.
    w.rt->LoadScene(1);
    Frames(1);
    TapOn("Canvas/SettingsPanel/Settings");
    EXPECT_FALSE(LookOn(stats));
    EXPECT_FALSE(engine::ServiceLog::enabled());
    TapOn(stats);
    EXPECT_TRUE(engine::ServiceLog::enabled());
    EXPECT_EQ(Stored(Constants::KEY_ANONYMOUS_STATS), 1);
}

// A haptics switch out in the scene with a collision shape of its own, in
// front of the level, pressed through the camera.
struct PressCase {
    const char* name;
    bool downOnSwitch;
    bool upOnSwitch;
    bool flips;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

struct HaptikPress : ::testing::TestWithParam<PressCase>, ShippedDrawScene {
    engine::ShapePressSystem presses;
    HaptikController* haptik = nullptr;
    engine::GameObject* worldSwitch = nullptr;

    void SetUp() override {
        w.rt->AddSystem(&presses);
        Load(1);
        worldSwitch = w.rt->CreateObject("WorldSwitch");
        worldSwitch->transform().SetLocalPosition({0, 8, -10});
        worldSwitch->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 1});
        w.rt->CreateObject("On", &worldSwitch->transform());
        w.rt->CreateObject("Off", &worldSwitch->transform());
        haptik = worldSwitch->AddComponent<HaptikController>();
        Frames(1);
    }
    void TearDown() override { w.rt->RemoveSystem(&presses); }
    glm::vec2 OnSwitch() const {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(worldSwitch->transform().position());
        return {s.x, s.y};
    }
    // The empty playfield to the right of the switch.
    glm::vec2 Elsewhere() const { return OnSwitch() + glm::vec2(180.0f, 0.0f); }
};

TEST_P(HaptikPress, APressReleasedOverTheSwitchsOwnShapeFlipsItOnce) {
    const PressCase& c = GetParam();
    ASSERT_TRUE(haptik->isVibrationOn);
    const glm::vec2 down = c.downOnSwitch ? OnSwitch() : Elsewhere();
    const glm::vec2 up = c.upOnSwitch ? OnSwitch() : Elsewhere();
    input.Push({engine::InputEvent::Type::Down, 0, down, false});
    Frames(1);
    input.Push({engine::InputEvent::Type::Move, 0, up, false});
    Frames(1);
    input.Push({engine::InputEvent::Type::Up, 0, up, false});
    Frames(2);
    EXPECT_EQ(haptik->isVibrationOn, !c.flips);
    EXPECT_EQ(GameController::Instance()->canPlayHaptik, !c.flips);
    EXPECT_EQ(engine::SettingsStore::Get().GetInt(Constants::KEY_CAN_PLAY_HAPTIC, -1), c.flips ? 0 : -1);
    EXPECT_EQ(worldSwitch->transform().GetChild(0)->gameObject().activeSelf(), !c.flips);
    EXPECT_EQ(worldSwitch->transform().GetChild(1)->gameObject().activeSelf(), c.flips);
}

INSTANTIATE_TEST_SUITE_P(, HaptikPress,
                         ::testing::Values(PressCase{"DownAndUpOnIt", true, true, true},
                                           PressCase{"DownOnItUpElsewhere", true, false, false},
                                           PressCase{"DownElsewhereUpOnIt", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
