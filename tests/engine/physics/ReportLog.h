#pragma once
// A component that writes down every contact and trigger report its object receives.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

namespace physics_test {

class ReportLog : public engine::Component {
public:
    struct Entry {
        std::string kind;   // "enter", "stay", "exit", "trigger-enter", ...
        std::string other;  // the other party's object
        glm::vec3 impulse{0.0f};
        glm::vec3 normal{0.0f};  // of the first contact point
        size_t points = 0;
        double time = 0.0;  // fixed time of the step
    };
    std::vector<Entry> entries;
    std::function<void(const engine::Collision&)> onEnter;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : entries) n += e.kind == kind;
        return n;
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        Add("enter", c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const engine::Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(engine::Collider& o) override { AddTrigger("trigger-enter", o); }
    void OnTriggerStay(engine::Collider& o) override { AddTrigger("trigger-stay", o); }
    void OnTriggerExit(engine::Collider& o) override { AddTrigger("trigger-exit", o); }

private:
    void Add(const char* kind, const engine::Collision& c);
    void AddTrigger(const char* kind, engine::Collider& other);
};

}  // namespace physics_test
