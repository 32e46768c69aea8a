/*
 * Checks one rule against a table of signal sources: a listener that calls back through a raw this
 * is reached only while its owner is alive and enabled. Each table row has a make function, which
 * prepares the source and returns a way to subscribe, and a raise function, which sets the signal
 * off. The test gives one source five owners, puts each in a different state, raises the signal
 * and compares their tallies. It then enables the disabled owner and raises the signal once more.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "LevelScene.h"
#include "engine/core/Log.h"
#include "engine/gui/UiButton.h"
#include "engine/ik/InteractionTarget.h"
#include "engine/input/Fingers.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/softbody/SoftBody.h"
#include "engine/spline/Spline.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {

// A component that listens the way the game's components do: it subscribes
// when enabled, drops the subscription when disabled, and its listener calls
// back into it through a raw `this`.
struct Owner : engine::Component {
    std::function<engine::Subscription(std::function<void()>)> listen;  // set before it is first enabled
    int* tally = nullptr;  // kept by the test, readable after the owner is gone
    int heard = 0;
    engine::Subscription subscription;

    // Connects anew on each enable, which the last step of the test depends on. The function in
    // listen must be set by then, since calling an empty std::function throws.
    void OnEnable() override {
        subscription = listen([this] {
            ++heard;
            ++*tally;
        });
    }
    void OnDisable() override { subscription.Reset(); }
};

// What happens to an owner before the signal is raised.
enum class State { Live, Disabled, ObjectInactive, DestroyedNow, DestroyedAtFrameEnd, Count };
// Indexed by State, so the texts must keep the order of the enumerators. One text too many fails
// to compile, but one too few leaves a null pointer at the end.
constexpr std::array<const char*, static_cast<size_t>(State::Count)> kStateNames{
    "live", "disabled", "on an inactive object", "destroyed at once", "destroyed at frame end"};

struct World {
    engine::InputSystem input;  // outlives the runtime that holds it
    GameWorld w;
    // A full level scene is loaded because some sources, such as the event bus and the game
    // controller, are reached through it.
    World() {
        w.rt->AddSystem(&input);
        LevelSceneConfig cfg;
        cfg.levels = Catalogue(1);
        cfg.constant = ShippedGameConstant();
        InstallLevelScene(w, cfg);
        w.rt->LoadScene(0);
        w.rt->Frame(0.02);
    }
    engine::GameObject* Make(const char* name, glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* o = w.rt->CreateObject(name);
        o->transform().SetPosition(at);
        return o;
    }
    // A soft ball far from the level, over a floor or over a trigger zone.
    engine::SoftBody* SoftBall(const char* name, glm::vec3 at) {
        engine::GameObject* o = Make(name, at);
        o->AddComponent<engine::CircleCollider>()->SetRadius(0.25f);
        o->AddComponent<engine::Rigidbody>();
        auto* soft = o->AddComponent<engine::SoftBody>();
        soft->SetRadius(0.5f);
        soft->SetSubBodyRadius(0.1f);
        return soft;
    }
    // Puts a ball back where it started and lets it fall for a second.
    void Drop(const char* name, glm::vec3 at) {
        // Moving the ball back takes it off the floor or out of the zone, so a second raise can
        // begin a new contact or entry.
        w.rt->Find(name)->GetComponent<engine::SoftBody>()->SetPosition(at);
        w.Run(1.0);
    }
    // Sends down and up together, so one tap serves both the FingerDown and the FingerUp row.
    void Tap() {
        input.Push({engine::InputEvent::Type::Down, 0, {5, 5}, false});
        input.Push({engine::InputEvent::Type::Up, 0, {5, 5}, false});
        w.rt->Frame(0.02);
    }
    engine::GameObject* Box(const char* name, glm::vec3 at, glm::vec3 size) {
        engine::GameObject* o = Make(name, at);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
};

using Listener = std::function<void()>;
struct SignalKind {
    const char* name;
    // Makes what raises the signal and returns how an owner subscribes to it.
    std::function<std::function<engine::Subscription(Listener)>(World&)> make;
    // Gets only the World, so it finds its source by name or through a global access point. The
    // test calls it twice, so it must work again on the same world.
    std::function<void(World&)> raise;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const SignalKind& k, std::ostream* os) { *os << k.name; }

struct ListenerLifetime : ::testing::TestWithParam<SignalKind> {};

// Each subscribe function wraps the plain listener in the signature its source expects and drops
// the arguments. Several of them keep a raw pointer to the source, which therefore has to live
// until the test's last raise.
const SignalKind kKinds[] = {
    {"EventBus",
     [](World&) {
         return [](Listener l) {
             return EventManager::StartListening(Events::OnSlicePointsDetermined, [l](const std::any&) { l(); });
         };
     },
     [](World&) { EventManager::TriggerEvent(Events::OnSlicePointsDetermined, std::any()); }},
    {"FingerDown",
     [](World&) {
         return [](Listener l) { return engine::Fingers::AddFingerDown([l](const engine::Finger&) { l(); }); };
     },
     [](World& s) { s.Tap(); }},
    {"FingerUp",
     [](World&) {
         return [](Listener l) { return engine::Fingers::AddFingerUp([l](const engine::Finger&) { l(); }); };
     },
     [](World& s) { s.Tap(); }},
    {"ButtonClick",
     [](World& s) {
         auto* button = s.Make("Retry")->AddComponent<engine::UiButton>();
         return [button](Listener l) { return button->AddListener(l); };
     },
     [](World&) {
         engine::UiButton* button = engine::UiButton::Find("Retry");
         // ASSERT_NE leaves the lambda with a plain return, which works only because raise returns
         // nothing.
         ASSERT_NE(button, nullptr);
         EXPECT_TRUE(button->Click());
     }},
    {"SplineRebuild",
     [](World& s) {
         auto* spline = s.Make("Path")->AddComponent<engine::Spline>();
         spline->SetPoints({engine::SplinePoint({0, 0, 0}), engine::SplinePoint({1, 1, 0})});
         return [spline](Listener l) { return spline->AddRebuildListener(l); };
     },
     [](World& s) { s.w.rt->Find("Path")->GetComponent<engine::Spline>()->Rebuild(); }},
    {"SoftBodyContact",
     [](World& s) {
         // The ball starts above the floor at the same x, so falling is enough to bring them
         // together.
         s.Box("Floor", {50, -0.5f, 0}, {10, 1, 1});
         engine::SoftBody* soft = s.SoftBall("ContactBall", {50, 1.0f, 0});
         return [soft](Listener l) { return soft->AddContactBeginListener([l](const engine::Collision&) { l(); }); };
     },
     [](World& s) { s.Drop("ContactBall", {50, 1.0f, 0}); }},
    {"SoftBodyTrigger",
     [](World& s) {
         // As a trigger, the box reports the ball's entry through the trigger listeners and not as
         // a contact.
         s.Box("Zone", {70, 0, 0}, {6, 0.5f, 1})->GetComponent<engine::Collider>()->SetTrigger(true);
         engine::SoftBody* soft = s.SoftBall("TriggerBall", {70, 2.0f, 0});
         return [soft](Listener l) { return soft->AddTriggerEnterListener([l](engine::Collider&) { l(); }); };
     },
     [](World& s) { s.Drop("TriggerBall", {70, 2.0f, 0}); }},
    {"InteractionTargetEvent",
     [](World& s) {
         auto* target = s.Make("Cup")->AddComponent<engine::InteractionTarget>();
         return [target](Listener l) { return target->AddListener("Touch", l); };
     },
     [](World& s) { s.w.rt->Find("Cup")->GetComponent<engine::InteractionTarget>()->Raise("Touch"); }},
    {"SceneLoaded",
     [](World& s) {
         engine::Runtime* rt = s.w.rt.get();
         return [rt](Listener l) { return rt->AddSceneLoadedListener([l](int) { l(); }); };
     },
     [](World& s) {
         s.w.rt->LoadScene(0);
         s.w.rt->Frame(0.02);
     }},
    {"LogSink",
     [](World&) {
         return [](Listener l) {
             return engine::Log::AddSink([l](engine::LogLevel, const std::string&) { l(); });
         };
     },
     [](World&) { engine::Log::Info("a line for the sinks"); }},
    {"CoinUpdate",
     [](World&) {
         // The second raise writes 7 again, so this row also needs an unchanged coin count to be
         // announced.
         GameController* gc = GameController::Instance();
         return [gc](Listener l) { return gc->AddCoinListener([l](int) { l(); }); };
     },
     [](World&) { GameController::Instance()->SetCoinCount(7); }},
    {"PhysicsStepped",
     [](World& s) {
         // The raise is a single 0.02 s frame, so this row relies on such a frame taking at least
         // one physics step.
         engine::PhysicsWorld* physics = s.w.physics.get();
         return [physics](Listener l) { return physics->OnStepped(l); };
     },
     [](World& s) { s.w.rt->Frame(0.02); }},
};

}  // namespace

TEST_P(ListenerLifetime, OnlyALiveOwnerIsCalled) {
    const SignalKind& kind = GetParam();
    World s;
    // Prepares the source before any owner exists, because the owners subscribe as soon as they
    // are enabled.
    const auto connect = kind.make(s);

    std::array<int, static_cast<size_t>(State::Count)> tally{};
    std::array<Owner*, static_cast<size_t>(State::Count)> owners{};
    for (size_t i = 0; i < owners.size(); ++i) {
        engine::GameObject* o = s.Make("Owner");
        s.w.rt->MarkSurvivesLoads(o);  // the scene-loaded case reloads the scene under them
        // Inactive while the component is added, so that OnEnable waits until listen and tally are
        // set.
        o->SetActive(false);
        owners[i] = o->AddComponent<Owner>();
        owners[i]->listen = connect;
        owners[i]->tally = &tally[i];
        o->SetActive(true);
        ASSERT_TRUE(owners[i]->subscription.connected()) << kStateNames[i];
    }
    owners[static_cast<size_t>(State::Disabled)]->SetEnabled(false);
    owners[static_cast<size_t>(State::ObjectInactive)]->gameObject().SetActive(false);
    s.w.rt->DestroyImmediate(&owners[static_cast<size_t>(State::DestroyedNow)]->gameObject());
    // Given the component itself, where the line above gives the whole object. It goes only at the
    // end of the frame, so the frame below has to run before the signal is raised.
    s.w.rt->Destroy(owners[static_cast<size_t>(State::DestroyedAtFrameEnd)]);
    s.w.rt->Frame(0.02);  // the destroyed ones are freed at the end of this frame
    // Until then the one destroyed at frame end is still alive, and may hear
    // what that frame raises (the physics step); only later signals count.
    tally[static_cast<size_t>(State::DestroyedAtFrameEnd)] = 0;

    // The pointers to the two destroyed owners dangle by now; from here on only their tallies may
    // be read.
    kind.raise(s);

    // Checked as more than zero and not as exactly one, because a single raise may signal several
    // times, as frames with several physics steps can.
    EXPECT_GT(tally[static_cast<size_t>(State::Live)], 0) << "a live owner hears the signal";
    // Both counters rise in the same callback, so equal values show that it ran on this owner and
    // no other.
    EXPECT_EQ(owners[static_cast<size_t>(State::Live)]->heard, tally[static_cast<size_t>(State::Live)]);
    // Starts at 1 to leave out State::Live, which is 0.
    for (size_t i = 1; i < tally.size(); ++i) EXPECT_EQ(tally[i], 0) << "an owner " << kStateNames[i];

    // Enabled again, the disabled owner hears the next signal.
    owners[static_cast<size_t>(State::Disabled)]->SetEnabled(true);
    kind.raise(s);
    // This tally was still 0 after the first raise, so whatever it holds now came from the second.
    EXPECT_GT(tally[static_cast<size_t>(State::Disabled)], 0) << "enabled again";
}

// The row's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores and needs each to be unique.
INSTANTIATE_TEST_SUITE_P(EverySignal, ListenerLifetime, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });
