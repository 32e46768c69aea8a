#pragma once
// A headless interface scene for tests: a runtime with input and the
// interface system, a screen of a chosen size, the log captured, and helpers
// that place elements by their top-left rectangle in reference pixels.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GuiComponents.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiRect.h"
#include "engine/gui/UiText.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawLists.h"

class GuiScene {
public:
    explicit GuiScene(int screenWidth = 540, int screenHeight = 960) {
        static bool registered = false;
        if (!registered) {
            engine::RegisterGuiComponents();
            registered = true;
        }
        engine::Screen::Set(screenWidth, screenHeight, 60);
        sink = engine::Log::AddSink([this](engine::LogLevel l, const std::string& m) {
            if (l != engine::LogLevel::Info) problems.push_back(m);
        });
        engine::Log::SetConsoleEnabled(false);
        rt.AddSystem(&input);
        rt.AddSystem(&gui);
    }
    ~GuiScene() {
        rt.RemoveSystem(&gui);
        rt.RemoveSystem(&input);
        engine::DrawLists::Clear();
        engine::Screen::Set(540, 960, 60);
        engine::Log::SetConsoleEnabled(true);
        sink.Reset();
    }

    engine::Canvas* AddCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        auto* c = rt.CreateObject(name)->AddComponent<engine::Canvas>();
        c->sortOrder = sortOrder;
        return c;
    }

    // An element at (x, y) from the parent's top left, w by h, in reference pixels.
    engine::GameObject* Element(engine::GameObject* parent, const std::string& name, glm::vec4 topLeftRect) {
        engine::GameObject* o = rt.CreateObject(name, &parent->transform());
        auto* r = o->AddComponent<engine::UiRect>();
        r->anchorMin = r->anchorMax = r->pivot = glm::vec2(0.0f, 1.0f);
        r->anchoredPosition = glm::vec2(topLeftRect.x, -topLeftRect.y);
        r->sizeDelta = glm::vec2(topLeftRect.z, topLeftRect.w);
        return o;
    }
    engine::UiImage* Image(engine::GameObject* parent, const std::string& name, glm::vec4 topLeftRect) {
        return Element(parent, name, topLeftRect)->AddComponent<engine::UiImage>();
    }

    void Frame() { rt.Frame(1.0f / 60.0f); }
    void Press(int finger, glm::vec2 at) { input.Push({engine::InputEvent::Type::Down, finger, at, false}); }
    void Release(int finger, glm::vec2 at) { input.Push({engine::InputEvent::Type::Up, finger, at, false}); }
    void Tap(glm::vec2 at) {
        Press(0, at);
        Release(0, at);
        Frame();
    }

    engine::InputSystem input;
    engine::GuiSystem gui;
    engine::Runtime rt;
    std::vector<std::string> problems;  // warnings and errors
    engine::Subscription sink;
};
