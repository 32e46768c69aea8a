/*
 * Sets up a small world for the hand tests and takes it down again. Building follows a fixed
 * order: templates are written to a temporary directory, the asset root is pointed there, errors
 * are captured, then the runtime and both objects are made and one frame is run. Tests then
 * advance time with Frames, compare Hand with Grip, and read the events and errors gathered by the
 * listeners. The destructor puts the shared log and asset settings back for the next test.
 */
#pragma once
// A headless runtime with a character whose hands take hold of a cup, both
// made from templates: the hero has its hands 0.5 m below its shoulders,
// the cup a grip for each hand 0.2 m either side of it, and two events.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ik/InteractionSystem.h"
#include "engine/ik/InteractionTarget.h"
#include "engine/softbody/SoftIkComponents.h"
#include "support/TempDir.h"

namespace ik_test {

constexpr double kFrame = 0.05;  // the cup's reach of 0.35 s is 7 frames

class IkScene {
public:
    IkScene() {
        static bool registered = false;
        if (!registered) {
            engine::RegisterSoftIkComponents();
            registered = true;
        }
        // Arms and hands are siblings, so moving a hand does not carry its arm along. The right
        // hand's own turn of -10 degrees gives the release a rest rotation other than zero to
        // return to.
        dir.Write("templates/hero.json", R"({
            "name": "Hero",
            "components": [{"type": "InteractionSystem", "leftHand": "LeftHand", "rightHand": "RightHand",
                            "leftArm": "LeftArm", "rightArm": "RightArm", "releaseDuration": 0.25}],
            "children": [
                {"name": "LeftArm", "position": [-0.5, 1.5, 0]},
                {"name": "RightArm", "position": [0.5, 1.5, 0]},
                {"name": "LeftHand", "position": [-0.5, 1.0, 0]},
                {"name": "RightHand", "position": [0.5, 1.0, 0], "rotation": [0, 0, -10]}
            ]})");
        // The events are listed out of order, 0.8 before 0.3, so the order of the list cannot
        // stand in for the order of firing.
        dir.Write("templates/cup.json", R"({
            "name": "Cup",
            "components": [{"type": "InteractionTarget", "leftHandTarget": "LeftGrip", "rightHandTarget": "RightGrip",
                            "events": [{"name": "ContinueInteraction", "at": 0.8}, {"name": "Touch", "at": 0.3}]}],
            "children": [
                {"name": "LeftGrip", "position": [-0.2, 0, 0], "rotation": [0, 0, 30]},
                {"name": "RightGrip", "position": [0.2, 0, 0]}
            ]})");
        engine::Assets::SetRoot(dir.path());
        // Templates are fetched by name, so a cached one from another test could otherwise be used
        // in place of these.
        engine::Assets::ClearCache();
        sink_ = engine::Log::AddSink([this](engine::LogLevel l, const std::string& m) {
            if (l == engine::LogLevel::Error) errors.push_back(m);
        });
        engine::Log::SetConsoleEnabled(false);
        rt = std::make_unique<engine::Runtime>();
        hero = engine::Assets::LoadTemplate("hero")->Instantiate(*rt);
        hero->transform().SetPosition({10.0f, 0.0f, 0.0f});
        hero->transform().SetEulerAngles({0.0f, 0.0f, 20.0f});  // leaning: hands move in its frame
        cup = engine::Assets::LoadTemplate("cup")->Instantiate(*rt);
        cup->transform().SetPosition({10.2f, 1.8f, 0.0f});
        system = hero->GetComponent<engine::InteractionSystem>();
        target = cup->GetComponent<engine::InteractionTarget>();
        for (const char* name : {"ContinueInteraction", "Touch"})
            listening.push_back(target->AddListener(name, [this, name] {
                ++heard[name];
                heardAt[name].push_back(engine::Time::time());
            }));
        Frames(1);  // Start: rest poses taken
    }
    ~IkScene() {
        rt.reset();
        sink_.Reset();
        engine::Log::SetConsoleEnabled(true);
        engine::Assets::ClearCache();
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    }
    // The listeners and the sink hold this object's address, which a copy would not share.
    IkScene(const IkScene&) = delete;
    IkScene& operator=(const IkScene&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    engine::Transform& Child(engine::GameObject* root, const char* path) { return *root->transform().Find(path); }
    engine::Transform& Hand(engine::Effector e) {
        return Child(hero, e == engine::Effector::LeftHand ? "LeftHand" : "RightHand");
    }
    engine::Transform& Grip(engine::Effector e) {
        return Child(cup, e == engine::Effector::LeftHand ? "LeftGrip" : "RightGrip");
    }
    float ToGrip(engine::Effector e) { return glm::distance(Hand(e).position(), Grip(e).position()); }

    TempDir dir;
    std::unique_ptr<engine::Runtime> rt;
    // Owned by the runtime, as are the next three: each is left dangling once a test destroys what
    // it points to.
    engine::GameObject* hero = nullptr;
    engine::GameObject* cup = nullptr;
    engine::InteractionSystem* system = nullptr;
    engine::InteractionTarget* target = nullptr;
    std::map<std::string, int> heard;
    std::map<std::string, std::vector<double>> heardAt;
    std::vector<std::string> errors;
    std::vector<engine::Subscription> listening;  // the scene's own listeners and a test's

private:
    engine::Subscription sink_;
};

// The angle between two rotations, in radians.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence abs; rounding can lift the dot
    // product just above 1, where acos gives NaN, hence min. Rotations 30 degrees apart have a dot
    // product of 0.966 and return 0.524.
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

}  // namespace ik_test
