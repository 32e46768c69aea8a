// Every label of the shipped game scenes, shown or waiting hidden, is drawn at
// least 16 pixels high on the 540x960 screen the interface is laid out for.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/UiLayout.h"
#include "engine/gui/UiText.h"
#include "framework/Constants.h"

namespace {

class ReadableText : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadableText, NoLabelIsUnderSixteenPixels) {
    engine::Screen::Set(540, 960, 60);
    GameWorld w;
    engine::SceneLoader::Install(*w.rt, std::string("scenes/") + GetParam() + "/build.json");
    engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, 1);
    w.rt->LoadScene(1);
    w.rt->Frame(0.02);
    int labels = 0;
    std::function<void(engine::GameObject&, const std::string&)> walk = [&](engine::GameObject& o,
                                                                            const std::string& path) {
        if (auto* text = o.GetComponent<engine::UiText>()) {
            ++labels;
            const engine::UiPlacement p = engine::UiLayout::PlacementOf(o);
            ASSERT_NE(p.canvas, nullptr) << path;
            EXPECT_GE(static_cast<float>(text->fontSize) * p.canvasScale, 16.0f) << path << " \"" << text->text() << "\"";
        }
        for (engine::Transform* child : o.transform().children()) walk(child->gameObject(), path + "/" + child->gameObject().name());
    };
    for (engine::GameObject* root : w.rt->roots()) walk(*root, root->name());
    EXPECT_GT(labels, 20) << "the hud, the panels and the settings were all walked";
}

INSTANTIATE_TEST_SUITE_P(, ReadableText, ::testing::Values("draw", "slice"));

}  // namespace
