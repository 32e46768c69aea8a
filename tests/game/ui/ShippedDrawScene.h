#pragma once
// The shipped draw game scene on a chosen level, with fingers driven by the
// test at screen points and the interface laid out on a 540x960 screen.
#include <gtest/gtest.h>

#include <string>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/UiRect.h"
#include "engine/input/InputSystem.h"
#include "framework/Constants.h"

struct ShippedDrawScene {
    GameWorld w;
    engine::InputSystem input;
    engine::GuiSystem gui;

    static constexpr float kDt = 0.02f;

    ShippedDrawScene() {
        engine::Screen::Set(540, 960, 60);
        w.rt->AddSystem(&input);
        w.rt->AddSystem(&gui);
        engine::SceneLoader::Install(*w.rt, "scenes/draw/build.json");
    }
    ~ShippedDrawScene() {
        w.rt->RemoveSystem(&gui);
        w.rt->RemoveSystem(&input);
    }

    // The stored level number the next load reads back, then the game scene
    // and its first frame.
    void Load(int levelNumber) {
        engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, levelNumber);
        engine::SettingsStore::Get().Save();
        w.rt->LoadScene(1);
        w.rt->Frame(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.rt->Frame(kDt);
    }

    // An object of the scene by its path from a top object ("Canvas/Hud/ZoningBar").
    engine::GameObject* At(const std::string& path) const {
        const auto slash = path.find('/');
        engine::GameObject* top = w.rt->Find(path.substr(0, slash));
        if (!top || slash == std::string::npos) return top;
        engine::Transform* t = top->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // A finger going down and, a frame later, up at a screen point.
    void Tap(glm::vec2 screen) {
        input.Push({engine::InputEvent::Type::Down, 0, screen, false});
        w.rt->Frame(kDt);
        input.Push({engine::InputEvent::Type::Up, 0, screen, false});
        w.rt->Frame(kDt);
    }
    static glm::vec2 CentreOf(const engine::GameObject& o) {
        const glm::vec4 r = o.GetComponent<engine::UiRect>()->screenRect();
        return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    }
    void TapOn(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        Tap(CentreOf(*o));
    }
};
