/*
 * Builds levels in which a girl rolls towards a boy and checks how her animation follows her
 * speed, how a no-win zone leads to a loss, how reaching him wins, and what his pickup does
 * without the level's result. The fixture loads the level and finds the two. Tests that play then
 * add untagged ground, attach an event log and send the start event, in that order, while the
 * speed test never starts play. Outcomes are read from the event bus and from the characters' own
 * signals, with frames stepped up to a time limit.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DecoyLevelScene.h"
#include "characters/Girl.h"
#include "characters/GirlAndBoyResult.h"
#include "characters/GoalBoy.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using PropName = GameConstant::PropName;
using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
// The trigger was set and is waiting, or its state is playing.
bool Played(const engine::Animator* anim, const char* name) {
  // Both halves are needed, because a trigger may be used up on entering its state. A null
  // animator counts as not played.
  return anim && (anim->IsTriggerSet(name) || anim->currentState() == name);
}

// Makes an entry for the propConfigs list, with the template loaded by name; Prop() serves the
// propConfigV2s list.
LevelConfig::PropConfig Legacy(const char* name, glm::vec3 at, glm::vec3 rotation = {0, 0, 0}) {
  LevelConfig::PropConfig p;
  p.template_ = engine::Assets::LoadTemplate(name);
  p.position = at;
  p.rotation = rotation;
  return p;
}

// A static box with no tag: ground the girl rolls on that is not a "Platform".
engine::GameObject* Ground(engine::Runtime& rt, glm::vec3 at, glm::vec2 size, float degrees = 0.0f) {
  // The position is the centre of the box. A negative angle makes it slope down to the right,
  // which is how the ramps send her towards the boy.
  engine::GameObject* o = rt.CreateObject("Ground");
  o->transform().SetPosition(at);
  o->transform().SetEulerAngles({0, 0, degrees});
  o->AddComponent<engine::BoxCollider>()->SetSize({size.x, size.y, 1.0f});
  return o;
}

// Every event the bus carries, while it lives.
struct EventLog {
  std::vector<std::pair<Events, std::any>> events;
  EventLog() {
    // The observer keeps this object's address, so a log has to stay where it was built. The
    // destructor takes the observer off before the vector is gone.
    EventManager::SetTriggerObserver([this](Events e, const std::any& d) { events.emplace_back(e, d); });
  }
  ~EventLog() { EventManager::SetTriggerObserver(nullptr); }
  // The event is tested before the cast, since a payload that is not a bool would make any_cast
  // throw.
  int GameOvers(bool won) const {
    int n = 0;
    for (auto& [e, d] : events)
      if (e == Events::OnGameOver && std::any_cast<bool>(d) == won) ++n;
    return n;
  }
  int Other(Events except) const {
    int n = 0;
    for (auto& [e, d] : events) n += e != except;
    return n;
  }
};

struct GirlAndBoy : ::testing::Test {
  GameWorld w;
  // Null until Load() has run. Both objects belong to the world, so they must not be used once it
  // is gone.
  Girl* girl = nullptr;
  GoalBoy* boy = nullptr;
  // Builds the level, finds the two, and checks that the boy found the girl
  // past the decoy that comes first among the "Head" objects.
  void Load(std::shared_ptr<LevelConfig> level) {
    LoadLevelSceneWithDecoyHead(w, level);
    girl = w.rt->FindFirst<Girl>();
    boy = w.rt->FindFirst<GoalBoy>();
    ASSERT_TRUE(girl && boy);
    ASSERT_EQ(boy->girl(), girl);
    ASSERT_TRUE(girl->animation() && girl->body());
  }
  static void Start() { EventManager::TriggerEvent(Events::OnGameStart, true); }
  engine::Animator* BoyAnimation() const {
    return boy->gameObject().GetComponentInChildren<engine::Animator>(true);
  }
};

// Untagged ground: a ramp down to a floor, the boy standing on the floor to
// the right; with `zone`, a no-win zone stands across her way before him.
std::shared_ptr<LevelConfig> RollIntoTheBoy(bool zone) {
  // She starts above the ramp's upper end and he stands at x 2. The ramp ends near x -2.5, so the
  // zone at x -1 lies on the floor she has to cross.
  auto level = CharactersLevel();
  level->propConfigV2s.push_back(Prop(PropName::Girl, {-6.0f, 4.2f, 0.0f}));
  level->propConfigV2s.push_back(Prop(PropName::GoalBoy, {2.0f, 0.25f, 0.0f}));
  if (zone) level->propConfigs.push_back(Legacy("NoWinZone", {-1.0f, 1.5f, 0.0f}, {0, 0, 90}));
  return level;
}
void RollIntoTheBoyGround(engine::Runtime& rt) {
  // Centred at 0 and 0.5 thick, the floor has its top at y 0.25, the height at which the boy is
  // placed.
  Ground(rt, {0.0f, 0.0f, 0.0f}, {20.0f, 0.5f});
  Ground(rt, {-4.5f, 2.0f, 0.0f}, {4.5f, 0.3f}, -25.0f);
}
}  // namespace

// ---- her figure follows her speed

struct SpeedCase {
  // One row of the speed table: the state that must play at this speed, the trigger that must stay
  // set and the one that must be cleared.
  const char* name;
  float speed;  // units per second, after a fast start
  const char* state;
  const char* trigger;
  const char* cleared;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }
struct GirlSpeed : GirlAndBoy, ::testing::WithParamInterface<SpeedCase> {};

TEST_P(GirlSpeed, RollsOnlyAboveHalfAUnitPerSecond) {
  const SpeedCase& c = GetParam();
  auto level = CharactersLevel();
  level->propConfigV2s.push_back(Prop(PropName::Girl, {0.0f, 5.0f, 0.0f}));
  level->propConfigV2s.push_back(Prop(PropName::GoalBoy, {8.0f, 0.0f, 0.0f}));
  Load(level);
  // Held still (she waits for play), she is moved at exact speeds.
  engine::Rigidbody* rb = girl->body();
  ASSERT_TRUE(rb->isKinematic());
  engine::Animator* anim = girl->animation();
  // She is first brought into Roll at speed 2, so the slow cases prove a change back to Idle and
  // not just the state she began in.
  rb->SetVelocity({0.0f, -2.0f, 0.0f});
  w.Run(0.2);
  ASSERT_EQ(anim->currentState(), "Roll");
  rb->SetVelocity({c.speed, 0.0f, 0.0f});
  w.Run(0.5);
  EXPECT_EQ(anim->currentState(), c.state);
  EXPECT_TRUE(anim->IsTriggerSet(c.trigger)) << "the wanted trigger stays set in the state it leads to";
  EXPECT_FALSE(anim->IsTriggerSet(c.cleared));
}

// The limit itself counts as standing: 0.5 gives Idle and 0.51 gives Roll.
INSTANTIATE_TEST_SUITE_P(Speeds, GirlSpeed,
                         ::testing::Values(SpeedCase{"Still", 0.0f, "Idle", "Reset", "Roll"},
                                           SpeedCase{"ExactlyHalf", 0.5f, "Idle", "Reset", "Roll"},
                                           SpeedCase{"JustAboveHalf", 0.51f, "Roll", "Roll", "Reset"},
                                           SpeedCase{"Fast", 3.0f, "Roll", "Roll", "Reset"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- after a no-win zone

TEST_F(GirlAndBoy, AfterANoWinZoneSheRollsOnToAPlatformThenStopsTurnsAndAsksWhatAndSoDoesHe) {
  auto level = CharactersLevel();
  level->propConfigV2s.push_back(Prop(PropName::StaticPlatform1, {0.0f, 0.0f, 0.0f}, {20.0f, 0.5f, 1.0f}));
  level->propConfigV2s.push_back(Prop(PropName::Girl, {-6.0f, 7.6f, 0.0f}));
  level->propConfigV2s.push_back(Prop(PropName::GoalBoy, {8.0f, 0.25f, 0.0f}));
  level->propConfigs.push_back(Legacy("NoWinZone", {-6.0f, 5.0f, 0.0f}));  // y 3 to 7
  Load(level);
  // She falls through the zone onto untagged ground and rolls off it onto the floor.
  Ground(*w.rt, {-5.0f, 2.4f, 0.0f}, {5.0f, 0.3f}, -25.0f);
  EventLog log;
  engine::Animator* her = girl->animation();
  engine::Animator* his = BoyAnimation();
  ASSERT_NE(his, nullptr);

  // Each stays empty until its moment comes, so one value holds both whether it happened and when.
  std::optional<double> whatAt, turnedAt, lostAt;
  bool hisWhatWhenLost = false;
  int turned = 0;
  // The checks run inside the signal, so they see both characters at the very moment her turn ends
  // and not at the end of the frame.
  auto heard = girl->onGirlWhat.Connect([&] {
    ++turned;
    turnedAt = engine::Time::time();
    EXPECT_TRUE(girl->body()->freezeRotation()) << "the turn is done: her rotation is frozen";
    EXPECT_TRUE(Played(his, "What")) << "he answers as soon as her turn is done";
    const glm::quat faced = engine::EulerToQuat(Girl::TURN_ANGLES);
    EXPECT_NEAR(std::abs(glm::dot(girl->transform().rotation(), faced)), 1.0f, 1e-4f);
  });
  auto lost = EventManager::StartListening(Events::OnGameOver, [&](const std::any& d) {
    if (std::any_cast<bool>(d)) return;
    lostAt = engine::Time::time();
    // His answer is sampled as the loss is raised, which proves the order: first his shrug, then
    // the lost level.
    hisWhatWhenLost = Played(his, "What");
  });

  Start();
  float fastestAfterZone = 0.0f;
  // Runs for at most 360 frames, six seconds, and ends as soon as the turn signal has set
  // turnedAt.
  for (int i = 0; i < 60 * 6 && !turnedAt; ++i) {
    w.rt->Frame(1.0f / 60.0f);
    if (!girl->HasReadcedNoWinZone()) continue;
    if (!whatAt && Played(her, "What")) {
      whatAt = engine::Time::time();
      // The limit is 0.8, just above the floor's top at 0.25, so a shrug on the ramp would be
      // noticed.
      EXPECT_LT(girl->transform().position().y, 0.25f + 0.45f + 0.1f) << "she shrugs on the floor, not before";
    }
    // Her speed is followed until she shrugs, to show that she was still rolling after the zone.
    if (!whatAt) fastestAfterZone = std::max(fastestAfterZone, glm::length(girl->body()->velocity()));
    // The signal can fire within this very frame, after which his answer is allowed.
    if (!turnedAt) {
      EXPECT_FALSE(Played(his, "What")) << "he waits for her turn";
    }
  }
  ASSERT_TRUE(girl->HasReadcedNoWinZone());
  ASSERT_TRUE(whatAt && turnedAt);
  EXPECT_GT(fastestAfterZone, 1.0f) << "the zone does not stop her: she rolls on over the ground";
  // The slack of 0.05 seconds is three frames at this step.
  EXPECT_NEAR(*turnedAt - *whatAt, Girl::TURN_TIME, 0.05);

  // She stays where she stopped, and the level is lost once, after his answer.
  const glm::vec3 stopped = girl->transform().position();
  // Time enough for the loss to arrive, and for a second turn or a second loss to show up in the
  // counts.
  w.Run(1.5);
  EXPECT_LT(glm::distance(girl->transform().position(), stopped), 0.05f);
  EXPECT_EQ(turned, 1);
  ASSERT_TRUE(lostAt);
  EXPECT_TRUE(hisWhatWhenLost);
  EXPECT_EQ(log.GameOvers(false), 1);
  EXPECT_EQ(log.GameOvers(true), 0);
  EXPECT_FALSE(boy->IsCarrying());
}

// ---- rolling into him

struct ZoneCase {
  const char* name;
  bool zone;
  bool won;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
struct GirlMeetsBoy : GirlAndBoy, ::testing::WithParamInterface<ZoneCase> {};

TEST_P(GirlMeetsBoy, OnlyAGirlWhoMissedEveryNoWinZoneIsLiftedAndWins) {
  const ZoneCase& c = GetParam();
  Load(RollIntoTheBoy(c.zone));
  RollIntoTheBoyGround(*w.rt);
  EventLog log;
  Start();
  // Eight seconds cover the roll, the meeting and, in the winning case, the lift and the dance.
  w.Run(8.0);
  EXPECT_EQ(girl->HasReadcedNoWinZone(), c.zone);
  EXPECT_EQ(girl->HasReachedBoy(), c.won);
  EXPECT_EQ(boy->HasCarried(), c.won);
  EXPECT_EQ(log.GameOvers(true), c.won ? 1 : 0);
  EXPECT_EQ(log.GameOvers(false), 0) << "no platform, no shrug: she just bumps into him";
  EXPECT_EQ(Played(BoyAnimation(), "Dance"), c.won);
  // What follows holds for the zone case: her body is still moved by physics and she has not got
  // past him.
  if (!c.zone) return;
  EXPECT_FALSE(girl->body()->isKinematic()) << "nobody took her";
  EXPECT_LT(girl->transform().position().x, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Zones, GirlMeetsBoy,
                         ::testing::Values(ZoneCase{"StraightToHim", false, true},
                                           ZoneCase{"ThroughANoWinZone", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GirlAndBoy, HisPickupLiftsHerToHisSideAndEndsNoLevelByItself) {
  Load(RollIntoTheBoy(false));
  RollIntoTheBoyGround(*w.rt);
  // Without the level's result, the boy alone.
  auto* result = boy->gameObject().GetComponent<GirlAndBoyResult>();
  ASSERT_NE(result, nullptr);
  // Removing this component leaves the signal without the part that turns a pickup into a level
  // result, so the log shows what the boy does alone.
  w.rt->DestroyImmediate(result);
  EventLog log;
  auto* spine = boy->m_Spine.get();
  auto* love = boy->m_LoveParticle.get();
  ASSERT_TRUE(spine && love);
  EXPECT_FALSE(love->activeSelf());
  // Worked out before she arrives, as the pickup moves her. With the boy at (2, 0.25, 0) and the
  // offset (2, 2, -1), the place is (4, 2.25, -1).
  const glm::vec3 place = boy->transform().position() + girl->GoalOffset();
  EXPECT_EQ(girl->GoalOffset(), glm::vec3(2.0f, 2.0f, -1.0f));

  int carried = 0;
  auto heard = boy->onGirlCarried.Connect([&] {
    ++carried;
    EXPECT_NEAR(glm::distance(girl->transform().position(), place), 0.0f, 1e-3f);
    EXPECT_EQ(girl->transform().parent(), &spine->transform()) << "she is held on his spine";
    EXPECT_TRUE(girl->body()->isKinematic());
    EXPECT_TRUE(Played(girl->animation(), "Goal"));
    EXPECT_TRUE(Played(BoyAnimation(), "Dance"));
    EXPECT_TRUE(love->activeSelf());
  });
  Start();
  std::optional<double> reachedAt;
  for (int i = 0; i < 60 * 8 && !carried; ++i) {
    w.rt->Frame(1.0f / 60.0f);
    if (!reachedAt && girl->HasReachedBoy()) reachedAt = engine::Time::time();
  }
  ASSERT_EQ(carried, 1);
  ASSERT_TRUE(reachedAt);
  // The signal ended the loop in this same frame, so the current time is that of the finished
  // lift.
  EXPECT_NEAR(engine::Time::time() - *reachedAt, GoalBoy::CARRY_TIME, 0.05);
  int confetti = 0;
  for (auto& p : engine::Recorder::Category("particles")) confetti += p["name"] == "Confetti";
  EXPECT_EQ(confetti, 1);
  // Two more seconds would reveal a signal sent twice.
  w.Run(2.0);
  EXPECT_EQ(carried, 1);
  // The start event came from the test itself, so it is left out of the count.
  EXPECT_EQ(log.Other(Events::OnGameStart), 0) << "the boy raises no event";
}
