/*
 * Drops a lone head onto a sad girlfriend and follows the win that its first touch raises: the
 * head freezes, the sad figure gives way to the happy one and the Love particles play, all before
 * the test's own contact listener is told. The confetti has to wait for
 * GirlFriend::CONFETTI_DELAY, and a second drop must change nothing. Wins and losses arrive
 * through an event listener, while particles are read back from engine::Recorder, so their counts
 * run over both drops.
 */
#include <gtest/gtest.h>

#include <optional>

#include "DecoyLevelScene.h"
#include "characters/GirlFriend.h"
#include "characters/Head.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/softbody/SoftBody.h"

using PropName = GameConstant::PropName;
using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
// Counts the recorded particles with this name. lastTime, if given, ends up with the time of the
// last match and is left alone when nothing matches.
int ParticlesPlayed(const char* name, double* lastTime = nullptr) {
  int n = 0;
  for (auto& p : engine::Recorder::Category("particles")) {
    if (p["name"] != name) continue;
    ++n;
    if (lastTime) *lastTime = p["time"].get<double>();
  }
  return n;
}
}  // namespace

// A head alone (no body) dropped onto its sad girlfriend, who stands on a floor.
TEST(GirlFriend, TheHeadsFirstTouchWinsAtOnceAndALaterTouchDoesNothing) {
  GameWorld w;
  auto level = CharactersLevel();
  LevelConfig::PropConfig head;
  head.template_ = engine::Assets::LoadTemplate("JellyMan_Head");
  head.position = {0.1f, 4.0f, 0.0f};
  level->propConfigs.push_back(head);
  level->propConfigV2s.push_back(Prop(PropName::StaticPlatform1, {0.0f, 0.0f, 0.0f}, {12.0f, 0.5f, 1.0f}));
  level->propConfigV2s.push_back(Prop(PropName::GirlFriend, {0.0f, 0.9f, 0.0f}));
  LoadLevelSceneWithDecoyHead(w, level);

  GirlFriend* her = w.rt->FindFirst<GirlFriend>();
  Head* h = w.rt->FindFirst<Head>();
  ASSERT_TRUE(her && h);
  engine::SoftBody* headSoft = h->gameObject().GetComponent<engine::SoftBody>();
  engine::SoftBody* herSoft = her->gameObject().GetComponent<engine::SoftBody>();
  ASSERT_TRUE(headSoft && herSoft);
  EXPECT_EQ(her->headSoftBody(), headSoft) << "the head's own soft body, past the decoy tagged \"Head\"";
  engine::GameObject* sad = her->m_Sad.get();
  engine::GameObject* happy = her->m_Happy.get();
  ASSERT_TRUE(sad && happy);
  EXPECT_TRUE(sad->activeSelf());
  EXPECT_FALSE(happy->activeSelf());

  int touches = 0;
  auto touching = herSoft->AddContactBeginListener([&](const engine::Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("Head")) ++touches;
  });
  int wins = 0, losses = 0;
  std::optional<double> wonAt;
  auto over = EventManager::StartListening(Events::OnGameOver, [&](const std::any& d) {
    if (!std::any_cast<bool>(d)) {
      ++losses;
      return;
    }
    ++wins;
    wonAt = engine::Time::time();
    // Her own listener came first: this test's has not heard any touch yet.
    EXPECT_EQ(touches, 0) << "won while the first touch is reported";
    EXPECT_TRUE(headSoft->IsCentralKinematic()) << "the head freezes where it touched her";
    EXPECT_FALSE(sad->activeSelf());
    EXPECT_TRUE(happy->activeSelf());
    EXPECT_EQ(ParticlesPlayed("Love"), 1);
  });

  // Waits at most 180 frames, three simulated seconds. It stops on the frame whose touch sets
  // wonAt, so the position read below is where the head froze.
  for (int i = 0; i < 60 * 3 && !wonAt; ++i) w.rt->Frame(1.0f / 60.0f);
  ASSERT_TRUE(wonAt);
  EXPECT_TRUE(her->HandledCollision());
  const glm::vec3 frozen = h->transform().position();
  w.Run(0.5);
  EXPECT_LT(glm::distance(h->transform().position(), frozen), 0.01f);
  EXPECT_EQ(ParticlesPlayed("Confetti"), 0) << "the confetti waits";
  // With the 0.5 s already run this reaches 3.5 s after the win, so CONFETTI_DELAY has to lie
  // between those two times for both confetti counts to hold.
  w.Run(3.0);
  double confettiAt = 0.0;
  EXPECT_EQ(ParticlesPlayed("Confetti", &confettiAt), 1);
  EXPECT_NEAR(confettiAt - *wonAt, GirlFriend::CONFETTI_DELAY, 0.05);

  // Let the head go and drop it on her again.
  const int touchesBefore = touches;
  headSoft->SetPosition({0.1f, 4.0f, 0.0f});
  // The win left the centre kinematic, so it must be released here or the head would hang at its
  // new height.
  headSoft->SetKinematic(false, false);
  w.Run(2.0);
  // Without a proven second touch, the unchanged counts below would say nothing.
  EXPECT_GT(touches, touchesBefore) << "it came down on her again";
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(losses, 0);
  EXPECT_EQ(ParticlesPlayed("Love"), 1);
  EXPECT_FALSE(headSoft->IsCentralKinematic()) << "the second touch freezes nothing";
  EXPECT_TRUE(happy->activeSelf());
}
