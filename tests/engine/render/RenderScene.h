/*
 * Wraps one Runtime and puts the process-wide render state, RenderSettings and DrawLists, back to
 * its starting point before and after it, so that one test's scene does not leak into the next.
 * Tests add objects through the helpers, run frames on rt and then read the draw lists, a picture
 * or the captured log. The helpers return raw pointers to things the runtime holds, so these must
 * not be used once the scene is gone.
 */
#pragma once
// A headless runtime for the render tests, with the render components
// registered, the log captured, and helpers that build small scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "LogCapture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"

namespace render_test {

class RenderScene {
public:
    RenderScene() {
        // The flag lasts for the whole process, so the components are registered once however many
        // scenes are built.
        static bool registered = false;
        if (!registered) {
            engine::RegisterRenderComponents();
            registered = true;
        }
        engine::RenderSettings::Reset();
        engine::DrawLists::Clear();
        rt = std::make_unique<engine::Runtime>();
    }
    ~RenderScene() {
        // The runtime goes first, while the settings and lists are still in use; anything its
        // teardown leaves in them is then cleared.
        rt.reset();
        engine::DrawLists::Clear();
        engine::RenderSettings::Reset();
    }
    RenderScene(const RenderScene&) = delete;
    RenderScene& operator=(const RenderScene&) = delete;

    engine::GameObject* Object(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        engine::GameObject* o = rt->CreateObject(name);
        o->transform().SetLocalPosition(position);
        return o;
    }
    // The main camera at `position`, looking along +z.
    engine::Camera* MainCamera(glm::vec3 position, glm::vec4 background = {0, 0, 1, 1}) {
        engine::GameObject* o = Object("Main Camera", position);
        o->SetTag("MainCamera");
        auto* c = o->AddComponent<engine::Camera>();
        c->backgroundColor = background;
        return c;
    }
    // A procedural shape drawn with the shared material `material`.
    engine::MeshRenderer* Shape(const std::string& name, const std::string& shape, glm::vec3 position, glm::vec3 size,
                                const std::string& material) {
        engine::GameObject* o = rt->CreateObject(name);
        o->transform().SetLocalPosition(position);
        o->SetActive(false);  // so that Awake sees the fields set below
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->meshShape.shape = shape;
        r->meshShape.size = size;
        r->materialName = material;
        o->SetActive(true);
        return r;
    }
    // Static, so a colour can be set without a scene at hand. Calling it again with the same name
    // recolours that material.
    static std::shared_ptr<engine::Material> Paint(const std::string& name, glm::vec4 color) {
        auto m = engine::Materials::Get(name);
        m->SetColor("_Color", color);
        return m;
    }

    std::vector<std::string> Messages(engine::LogLevel level) const { return MessagesAt(log, level); }

    std::unique_ptr<engine::Runtime> rt;
    std::vector<LogLine> log;

private:
    // Declared after log, so it is built once log exists and destroyed before it. It is in place
    // before the constructor's body runs and lasts through the destructor's, so it spans the
    // runtime's whole life.
    LogCapture capture_{log};
};

}  // namespace render_test
