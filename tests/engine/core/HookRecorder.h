#pragma once
// A test component that writes every hook it receives into one shared log, as
// "<label>.<Hook>", and can run a test's own action inside any hook.
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace coretest {

class HookRecorder : public engine::Component {
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Lines of the log that belong to one label, without the label.
    static std::vector<std::string> HooksOf(const std::string& label) {
        std::vector<std::string> out;
        for (const auto& line : Log())
            if (line.rfind(label + ".", 0) == 0) out.push_back(line.substr(label.size() + 1));
        return out;
    }

    // Registered once for the whole test run, the way the game registers its types.
    static void RegisterTypes() {
        static bool done = false;
        if (done) return;
        engine::ComponentRegistry::Get().Register<HookRecorder>();
        done = true;
    }

    template <class F>
    static void Reflect(F& f) {
        f("label", &HookRecorder::label)("target", &HookRecorder::target)("peer", &HookRecorder::peer)(
            "speed", &HookRecorder::speed);
    }

    std::string label = "?";
    engine::ObjectRef target;
    engine::Ref<HookRecorder> peer;
    float speed = 0.0f;
    // Pose and state seen by Awake.
    glm::vec3 awakePosition{0.0f};
    glm::vec3 awakeLocalPosition{0.0f};
    bool awakeSawTarget = false;
    bool awakeSawPeer = false;
    // Actions run after a hook is recorded, by hook name ("Update").
    std::map<std::string, std::function<void(HookRecorder&)>> actions;

    void Awake() override {
        awakePosition = transform().position();
        awakeLocalPosition = transform().localPosition();
        awakeSawTarget = static_cast<bool>(target);
        awakeSawPeer = static_cast<bool>(peer);
        Hook("Awake");
    }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

private:
    void Hook(const char* name) {
        Log().push_back(label + "." + name);
        auto it = actions.find(name);
        if (it != actions.end()) {
            auto action = it->second;  // the action may replace itself
            action(*this);
        }
    }
};

// Adds a recorder with this label.
inline HookRecorder* AddRecorder(engine::GameObject* o, const std::string& label,
                                 std::map<std::string, std::function<void(HookRecorder&)>> actions = {}) {
    auto r = std::make_unique<HookRecorder>();
    r->label = label;
    r->actions = std::move(actions);
    return static_cast<HookRecorder*>(o->AddComponent(std::move(r)));
}

}  // namespace coretest
