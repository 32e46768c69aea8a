// Every label of the shipped scenes, shown or waiting hidden, is drawn at
// least 16 pixels high: the game scenes, the level map and the splash, on the
// 540x960 screen the interface is laid out for, on a narrower 20:9 phone and
// in a landscape window.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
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

struct Case {
    const char* edition;
    const char* scene;  // as the build list names it
    int buildIndex;
    int width, height;
    int minLabels;  // the labels the scene holds at least, so the walk saw them
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.edition << " " << c.scene << " " << c.width << "x" << c.height;
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    const int shapes[][2] = {{540, 960}, {432, 960}, {960, 540}};
    for (const auto& s : shapes) {
        for (const char* edition : {"draw", "slice"}) out.push_back({edition, "game", 1, s[0], s[1], 21});
        // The map: a number and a stars line per level, the title, the total and Play.
        out.push_back({"draw", "map", 2, s[0], s[1], 80});
        out.push_back({"draw", "splash", 0, s[0], s[1], 3});
    }
    return out;
}

class ReadableText : public ::testing::TestWithParam<Case> {};

TEST_P(ReadableText, NoLabelIsUnderSixteenPixels) {
    const Case c = GetParam();
    engine::Screen::Set(c.width, c.height, 60);
    GameWorld w;
    engine::SceneLoader::Install(*w.rt, std::string("scenes/") + c.edition + "/build.json");
    engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, 1);
    w.rt->LoadScene(c.buildIndex);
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
    EXPECT_GE(labels, c.minLabels) << "the hud, the panels and the settings were all walked";
    engine::Screen::Set(540, 960, 60);
}

INSTANTIATE_TEST_SUITE_P(, ReadableText, ::testing::ValuesIn(Cases()), [](const auto& info) {
    const Case& c = info.param;
    return std::string(c.edition) + "_" + c.scene + "_" + std::to_string(c.width) + "x" + std::to_string(c.height);
});

}  // namespace
