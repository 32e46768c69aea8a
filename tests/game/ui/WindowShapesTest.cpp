// The shipped game scenes in windows of many shapes, from a tall 9:21 phone
// to 21:9 landscape, with and without a notch: the camera framing of the
// level and the interface laid out along the window's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiRect.h"
#include "engine/gui/UiText.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/Constants.h"
#include "play/MapController.h"
#include "presentation/CameraFit.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};

// 9:21, 9:16, 20:9 portrait, 1:1, 16:9, 21:9, and the narrow 360x960.
const Shape kShapes[] = {
    {"Tall9x21", 450, 1050},    {"Phone9x16", 540, 960},    {"Phone20x9", 432, 960}, {"Narrow360", 360, 960},
    {"Square", 800, 800},       {"Landscape16x9", 960, 540}, {"Landscape21x9", 1260, 540},
};

// A game scene of one edition on a screen of one shape.
struct ShippedScene {
    GameWorld w;
    engine::InputSystem input;
    engine::GuiSystem gui;

    ShippedScene(const std::string& edition, const Shape& shape, glm::vec4 safeArea) {
        engine::Screen::Set(shape.width, shape.height, 60);
        engine::Screen::SetSafeArea(safeArea);
        w.rt->AddSystem(&input);
        w.rt->AddSystem(&gui);
        engine::SceneLoader::Install(*w.rt, "scenes/" + edition + "/build.json");
    }
    ~ShippedScene() {
        w.rt->RemoveSystem(&gui);
        w.rt->RemoveSystem(&input);
        engine::Screen::Set(540, 960, 60);
        engine::Screen::SetSafeArea({});
    }
    void Load(int levelNumber) {
        engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, levelNumber);
        engine::SettingsStore::Get().Save();
        w.rt->LoadScene(1);
        w.rt->Frame(0.02f);
    }
    engine::GameObject* At(const std::string& path) const {
        const auto slash = path.find('/');
        engine::GameObject* top = w.rt->Find(path.substr(0, slash));
        if (!top || slash == std::string::npos) return top;
        engine::Transform* t = top->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    glm::vec4 Rect(const std::string& path) const {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        const auto* r = o ? o->GetComponent<engine::UiRect>() : nullptr;
        EXPECT_NE(r, nullptr) << path;
        return r ? r->screenRect() : glm::vec4(0.0f);
    }
};

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

::testing::AssertionResult Within(const glm::vec4& r, const glm::vec4& area) {
    constexpr float kTolerance = 0.01f;
    if (r.x >= area.x - kTolerance && r.y >= area.y - kTolerance && r.x + r.z <= area.x + area.z + kTolerance &&
        r.y + r.w <= area.y + area.w + kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.x << ", " << r.y << ", " << r.z << ", " << r.w << ") is not inside ("
                                         << area.x << ", " << area.y << ", " << area.z << ", " << area.w << ")";
}

// Every one of the named rectangles clear of every one of `others`.
void ExpectClearOf(const ShippedScene& s, const std::vector<std::string>& paths, const std::vector<std::string>& others) {
    for (const auto& path : paths)
        for (const auto& other : others) EXPECT_FALSE(Overlap(s.Rect(path), s.Rect(other))) << path << " covers " << other;
}

// Every pair of the named rectangles apart, every one inside `area`.
void ExpectApartAndInside(const ShippedScene& s, const std::vector<std::string>& paths, const glm::vec4& area) {
    for (size_t i = 0; i < paths.size(); ++i) {
        const glm::vec4 r = s.Rect(paths[i]);
        EXPECT_GT(r.z * r.w, 0.0f) << paths[i];
        EXPECT_TRUE(Within(r, area)) << paths[i];
        for (size_t j = i + 1; j < paths.size(); ++j)
            EXPECT_FALSE(Overlap(r, s.Rect(paths[j]))) << paths[i] << " covers " << paths[j];
    }
}

// A panel's card: drawn first (under the rest of the panel), inside the safe
// area and clear of the bars, with every one of the panel's widgets on it.
void ExpectOnItsCard(const ShippedScene& s, const std::string& panel, const std::vector<std::string>& widgets,
                     const glm::vec4& safe, const std::vector<std::string>& bars) {
    const engine::GameObject* p = s.At(panel);
    ASSERT_NE(p, nullptr) << panel;
    ASSERT_FALSE(p->transform().children().empty()) << panel;
    EXPECT_EQ(p->transform().children().front()->gameObject().name(), "Card") << panel << " draws its card first";
    const std::string card = panel + "/Card";
    const glm::vec4 c = s.Rect(card);
    EXPECT_TRUE(Within(c, safe)) << card;
    ExpectClearOf(s, {card}, bars);
    for (const auto& w : widgets) EXPECT_TRUE(Within(s.Rect(w), c)) << w << " off " << card;
}

// The screen rectangle of a world box as the main camera sees it.
glm::vec4 OnScreen(const engine::Bounds& b) {
    const engine::Camera* camera = engine::Camera::main();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (float x : {b.min.x, b.max.x})
        for (float y : {b.min.y, b.max.y}) {
            const glm::vec2 p(camera->WorldToScreenPoint({x, y, 0.0f}));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return {lo, hi - lo};
}

const std::vector<std::string> kTopBar{"Canvas/InkBar", "Canvas/Retry",           "Canvas/Levels",
                                       "Canvas/Skip",   "Canvas/Hud/LevelNumber", "Canvas/Hud/ZoningBar"};
const std::vector<std::string> kBottomBar{"Canvas/Hud/Coins", "Canvas/Hud/LevelProgress", "Canvas/Pause",
                                          "Canvas/SettingsPanel/Settings"};

struct Case {
    std::string edition;
    int level;
    Shape shape;
    glm::vec4 safeArea;  // top, bottom, left, right
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.edition << " level " << c.level << " " << c.shape.name; }

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Shape& shape : kShapes) {
        for (int level : {1, 6, 8, 12, 20}) out.push_back({"draw", level, shape, glm::vec4(0.0f)});
        for (int level : {1, 9}) out.push_back({"slice", level, shape, glm::vec4(0.0f)});
        // A notch and a home bar, and one to the side for landscape.
        out.push_back({"draw", 6, shape, glm::vec4(88.0f, 34.0f, 0.0f, 0.0f)});
        out.push_back({"slice", 3, shape, glm::vec4(0.0f, 21.0f, 44.0f, 0.0f)});
    }
    return out;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    return c.edition + std::to_string(c.level) + "_" + c.shape.name + (c.safeArea != glm::vec4(0.0f) ? "_Notch" : "");
}

class WindowShapes : public ::testing::TestWithParam<Case> {};

TEST_P(WindowShapes, TheInterfaceIsWholeInsideTheSafeAreaAndNothingOverlaps) {
    const Case c = GetParam();
    ShippedScene s(c.edition, c.shape, c.safeArea);
    s.Load(c.level);
    s.At("Canvas/Skip")->SetActive(true);  // offered to a stuck player: laid out beside Retry
    const glm::vec4 safe = engine::Screen::safeRect();
    std::vector<std::string> hud = kTopBar;
    hud.insert(hud.end(), kBottomBar.begin(), kBottomBar.end());
    ExpectApartAndInside(s, hud, safe);
    // The star marks on the ink bar, on screen and clear of the buttons and the level label under the bar.
    for (const char* star : {"Canvas/InkBar/Star1", "Canvas/InkBar/Star2", "Canvas/InkBar/Star3"}) {
        EXPECT_TRUE(Within(s.Rect(star), safe)) << star;
        for (const auto& other : hud)
            if (other != "Canvas/InkBar") {
                EXPECT_FALSE(Overlap(s.Rect(star), s.Rect(other))) << star << " covers " << other;
            }
    }

    // The draw edition's pencil decoration, as drawn: in the top bar, inside
    // the safe area and touching none of the bar's writing and buttons.
    if (c.edition == "draw") {
        const engine::GameObject* pencil = s.w.rt->Find("Pencil");
        ASSERT_NE(pencil, nullptr);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const engine::MeshRenderer* r : pencil->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->worldBounds();
            for (float x : {b.min.x, b.max.x})
                for (float y : {b.min.y, b.max.y})
                    for (float z : {b.min.z, b.max.z}) {
                        const glm::vec2 p(engine::Camera::main()->WorldToScreenPoint({x, y, z}));
                        lo = glm::min(lo, p);
                        hi = glm::max(hi, p);
                    }
        }
        const glm::vec4 drawn(lo, hi - lo);
        EXPECT_TRUE(Within(drawn, safe)) << "the pencil";
        EXPECT_GT(drawn.w, 20.0f) << "the pencil is big enough to see";
        for (const char* other : {"Canvas/InkBar", "Canvas/Retry", "Canvas/Levels", "Canvas/Skip", "Canvas/Hud/LevelNumber",
                                  "Canvas/Hud/ZoningBar/RightWorld", "Canvas/Hud/ZoningBar/RightBadge"})
            EXPECT_FALSE(Overlap(drawn, s.Rect(other))) << "the pencil touches " << other;
    }

    // The paid hint's button, offered after failures, and the level's hint
    // line (when the level has one): clear of the bars and of each other.
    const bool hintLine = s.At("Canvas/HintText")->activeSelf();
    s.At("Canvas/Hint")->SetActive(true);
    s.w.rt->Frame(0.02f);
    std::vector<std::string> hints{"Canvas/Hint"};
    if (hintLine) hints.push_back("Canvas/HintText");
    ExpectApartAndInside(s, hints, safe);
    ExpectClearOf(s, hints, hud);
    if (hintLine) {
        // The hint line hides none of the level's spikes, heads or bodies. (A
        // square window holds the level with no spot free of both heads and
        // spikes: there the line takes the spot that covers least.)
        const bool square = c.shape.width == c.shape.height;
        const glm::vec4 line = s.Rect("Canvas/HintText");
        const engine::GameObject* level = s.w.rt->Find("LEVEL");
        ASSERT_NE(level, nullptr);
        for (const engine::MeshRenderer* r : level->GetComponentsInChildren<engine::MeshRenderer>()) {
            bool keep = false;
            for (const engine::Transform* t = &r->transform(); t && !keep; t = t->parent()) {
                const engine::GameObject& o = t->gameObject();
                keep = (!square && o.CompareTag("Barrier")) || o.GetComponent<Head>() || o.GetComponent<HeadlessBody>();
            }
            if (keep) {
                EXPECT_FALSE(Overlap(line, OnScreen(r->worldBounds()))) << "the hint line covers " << r->gameObject().name();
            }
        }
    }
    s.At("Canvas/Hint")->SetActive(false);

    // The settings switches, opened, stay inside too.
    s.At("Canvas/SettingsPanel/Entries")->SetActive(true);
    EXPECT_TRUE(Within(s.Rect("Canvas/SettingsPanel/Entries/Backdrop"), safe));
    ExpectClearOf(s, {"Canvas/SettingsPanel/Entries/Backdrop"}, hud);

    // The pause panel, with its way to the level map; like every panel, it
    // leaves the bars it dims readable around it, in a low landscape window too.
    s.At("Canvas/PausePanel")->SetActive(true);
    const std::vector<std::string> pause{"Canvas/PausePanel/Title", "Canvas/PausePanel/Resume", "Canvas/PausePanel/Retry",
                                         "Canvas/PausePanel/Settings", "Canvas/PausePanel/Map"};
    ExpectApartAndInside(s, pause, safe);
    ExpectClearOf(s, pause, hud);
    s.At("Canvas/PausePanel")->SetActive(false);

    // Each result panel on its own, over the whole of it.
    s.At("Canvas/FailurePanel")->SetActive(true);
    const std::vector<std::string> failure{"Canvas/FailurePanel/Title", "Canvas/FailurePanel/Reason",
                                           "Canvas/FailurePanel/Retry"};
    ExpectApartAndInside(s, failure, safe);
    ExpectClearOf(s, failure, hud);
    ExpectOnItsCard(s, "Canvas/FailurePanel", failure, safe, hud);
    s.At("Canvas/FailurePanel")->SetActive(false);
    s.At("Canvas/SuccessPanel")->SetActive(true);
    for (const char* star : {"Star1", "Star2", "Star3"}) s.At(std::string("Canvas/SuccessPanel/") + star)->SetActive(true);
    const std::vector<std::string> success{"Canvas/SuccessPanel/Title", "Canvas/SuccessPanel/Star1",
                                           "Canvas/SuccessPanel/Star2", "Canvas/SuccessPanel/Star3",
                                           "Canvas/SuccessPanel/Next",  "Canvas/SuccessPanel/Retry"};
    ExpectApartAndInside(s, success, safe);
    ExpectClearOf(s, success, hud);
    ExpectOnItsCard(s, "Canvas/SuccessPanel", success, safe, hud);
    s.At("Canvas/SuccessPanel")->SetActive(false);

    // The card after the last level.
    s.At("Canvas/FinishedCard")->SetActive(true);
    const std::vector<std::string> finished{"Canvas/FinishedCard/Title", "Canvas/FinishedCard/Line",
                                            "Canvas/FinishedCard/KeepPlaying"};
    ExpectApartAndInside(s, finished, safe);
    ExpectClearOf(s, finished, hud);
}

TEST_P(WindowShapes, TheCameraShowsTheHeadsAndBodiesWholeAndClearOfTheBars) {
    const Case c = GetParam();
    ShippedScene s(c.edition, c.shape, c.safeArea);
    s.Load(c.level);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    CameraFit* fit = camera->gameObject().GetComponent<CameraFit>();
    ASSERT_NE(fit, nullptr);
    ASSERT_TRUE(fit->playBounds().has_value());
    EXPECT_EQ(camera->transform().position(), fit->restPosition());
    EXPECT_LE(camera->transform().position().z, fit->designPosition().z);
    if (c.shape.width == 540 && c.shape.height == 960 && c.safeArea == glm::vec4(0.0f)) {
        // The window the scene was framed for: the camera is where the scene put it.
        EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f, 8.0f, -21.0f));
    }

    // The play area the framing keeps the level's bounds in: the safe part of
    // the window between the bands it keeps for the top and bottom bars.
    const glm::vec4 safe = engine::Screen::safeRect();
    const engine::PlaneFraming framing = fit->Framing();
    const glm::vec4 play{safe.x, framing.playInsets.x, safe.z,
                         static_cast<float>(c.shape.height) - framing.playInsets.x - framing.playInsets.y};
    EXPECT_GE(framing.playInsets.x, safe.y);
    // The bands hold the bars.
    for (const auto& path : kTopBar) EXPECT_LE(s.Rect(path).y + s.Rect(path).w, play.y + 0.01f) << path;
    for (const auto& path : kBottomBar) EXPECT_GE(s.Rect(path).y, play.y + play.w - 0.01f) << path;

    // What the level's framing counts of its bounds is all in the play area.
    const engine::PlaneRect counted = framing.CountedBounds();
    ASSERT_FALSE(counted.empty());
    EXPECT_TRUE(Within(OnScreen({{counted.min, 0.0f}, {counted.max, 0.0f}}), play));

    // The heads and bodies as drawn: whole in the safe part of the window and under no button or bar.
    const engine::GameObject* level = s.w.rt->Find("LEVEL");
    ASSERT_NE(level, nullptr);
    s.At("Canvas/Skip")->SetActive(true);
    std::vector<std::string> hud = kTopBar;
    hud.insert(hud.end(), kBottomBar.begin(), kBottomBar.end());
    int characters = 0;
    for (const engine::Transform* child : level->transform().children()) {
        const engine::GameObject& o = child->gameObject();
        if (!o.GetComponent<Head>() && !o.GetComponent<HeadlessBody>()) continue;
        ++characters;
        for (const engine::MeshRenderer* r : o.GetComponentsInChildren<engine::MeshRenderer>()) {
            const glm::vec4 drawn = OnScreen(r->worldBounds());
            EXPECT_TRUE(Within(drawn, safe)) << o.name() << "/" << r->gameObject().name();
            for (const auto& path : hud)
                EXPECT_FALSE(Overlap(drawn, s.Rect(path))) << path << " covers " << o.name() << "/" << r->gameObject().name();
        }
    }
    EXPECT_GE(characters, 2);
}

INSTANTIATE_TEST_SUITE_P(, WindowShapes, ::testing::ValuesIn(Cases()), CaseName);

// The level map of the whole catalogue at every shape: each level's cell is
// on the screen and clear of the title, the star total and the Play button.
TEST(WindowShapesMap, EveryLevelCellIsWholeOnScreenAndClearOfTheButtons) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ShippedScene s("draw", shape, glm::vec4(0.0f));
        s.w.rt->LoadScene(2);
        s.w.rt->Frame(0.02f);
        const glm::vec4 screen(0.0f, 0.0f, static_cast<float>(shape.width), static_cast<float>(shape.height));
        int cells = 0;
        for (int n = 1; s.At("Canvas/Grid/Level" + std::to_string(n)); ++n, ++cells) {
            const std::string cell = "Canvas/Grid/Level" + std::to_string(n);
            const glm::vec4 r = s.Rect(cell);
            EXPECT_TRUE(Within(r, screen)) << cell;
            for (const char* other : {"Canvas/Title", "Canvas/Total", "Canvas/Play"})
                EXPECT_FALSE(Overlap(r, s.Rect(other))) << cell << " covers " << other;
            if (n > 1) {
                EXPECT_FALSE(Overlap(r, s.Rect("Canvas/Grid/Level" + std::to_string(n - 1)))) << cell;
            }
            // A finger's width at least: in landscape the rows grow longer rather than the cells small.
            EXPECT_GE(std::min(r.z, r.w), 48.0f) << cell;
        }
        EXPECT_GE(cells, 40);
    }
}

// The relative luminance of a colour, and the contrast of two, as the web's
// accessibility rules measure them (at least 4.5 for small writing).
float Luminance(const glm::vec4& c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(const glm::vec4& a, const glm::vec4& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The map's cells read at a glance: the writing on every cell (open, locked,
// the furthest reached) stands out from the cell, and the furthest level's
// cell has a colour of its own.
TEST(WindowShapesMap, EveryCellsWritingStandsOutAndTheFurthestLevelIsMarked) {
    ShippedScene s("draw", {"Phone9x16", 540, 960}, glm::vec4(0.0f));
    engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, 12);
    engine::SettingsStore::Get().Save();
    s.w.rt->LoadScene(2);
    s.w.rt->Frame(0.02f);
    auto image = [&](int n) { return s.At("Canvas/Grid/Level" + std::to_string(n))->GetComponent<engine::UiImage>()->color; };
    auto text = [&](int n, const char* part) {
        return s.At("Canvas/Grid/Level" + std::to_string(n) + "/" + part)->GetComponent<engine::UiText>()->color;
    };
    for (int n : {1, 11, 12, 13, 40}) {
        SCOPED_TRACE(n);
        EXPECT_GE(image(n).a, 0.99f) << "an opaque cell";
        EXPECT_GE(Contrast(image(n), text(n, "Number")), 3.0f);
        EXPECT_GE(Contrast(image(n), text(n, "Stars")), n == 12 ? 3.0f : 4.5f);
    }
    EXPECT_EQ(s.At("Canvas/Grid/Level13/Stars")->GetComponent<engine::UiText>()->text(), "locked");
    EXPECT_NE(image(12), image(11)) << "the furthest level stands out from the open ones";
    EXPECT_NE(image(12), image(13)) << "and from the locked ones";
    EXPECT_EQ(image(11), image(1));
    EXPECT_EQ(image(13), image(40));
}

// The map turned from portrait to landscape and back: the cells take longer
// rows in the wide window, stay on it and clear of the buttons, and go back
// to the portrait grid.
TEST(WindowShapesMap, TurningTheWindowLaysTheCellsOutAgain) {
    ShippedScene s("draw", {"Phone9x16", 540, 960}, glm::vec4(0.0f));
    s.w.rt->LoadScene(2);
    s.w.rt->Frame(0.02f);
    const engine::GameObject* map = s.w.rt->Find("MapController");
    ASSERT_NE(map, nullptr);
    const auto* controller = map->GetComponent<MapController>();
    ASSERT_NE(controller, nullptr);
    const int portraitColumns = controller->columnsShown();
    EXPECT_EQ(portraitColumns, controller->columns);
    const glm::vec4 firstPortrait = s.Rect("Canvas/Grid/Level1");

    engine::Screen::Set(960, 540, 60);
    s.w.rt->Frame(0.02f);
    EXPECT_GT(controller->columnsShown(), portraitColumns);
    const glm::vec4 screen(0.0f, 0.0f, 960.0f, 540.0f);
    for (int n = 1; s.At("Canvas/Grid/Level" + std::to_string(n)); ++n) {
        const glm::vec4 r = s.Rect("Canvas/Grid/Level" + std::to_string(n));
        EXPECT_TRUE(Within(r, screen)) << n;
        EXPECT_FALSE(Overlap(r, s.Rect("Canvas/Play"))) << n;
    }

    engine::Screen::Set(540, 960, 60);
    s.w.rt->Frame(0.02f);
    EXPECT_EQ(controller->columnsShown(), portraitColumns);
    EXPECT_EQ(s.Rect("Canvas/Grid/Level1"), firstPortrait);
}

// How the map's cells fill grid areas of several shapes: the set columns
// while they hold full-size cells, else the count giving the largest cells.
TEST(WindowShapesMap, TheGridTakesTheColumnsThatGiveTheLargestCells) {
    struct Row {
        glm::vec2 area;
        int count, columns;
        int wantColumns;
        float wantSize;
    };
    const Row rows[] = {
        {{500, 1000}, 40, 5, 5, 88.0f},    // room enough: the set grid at the set size
        {{480, 704}, 40, 5, 5, 78.62f},    // portrait: eight rows of five, shrunk to fit the height
        {{1113, 404}, 40, 5, 10, 88.0f},   // landscape: four rows of ten at the set size
        {{1113, 300}, 40, 5, 14, 70.56f},  // lower still: three rows of fourteen, shrunk
        {{100, 100}, 1, 5, 1, 88.0f},      // one level in a small area: one column, at the set size
    };
    for (const Row& r : rows) {
        const auto layout = MapController::LayoutFor(r.area, r.count, r.columns, 88.0f, 12.0f);
        EXPECT_EQ(layout.columns, r.wantColumns) << r.area.x << "x" << r.area.y;
        EXPECT_NEAR(layout.size, r.wantSize, 0.01f) << r.area.x << "x" << r.area.y;
        const int rowsUsed = (r.count + layout.columns - 1) / layout.columns;
        EXPECT_LE(static_cast<float>(layout.columns) * (layout.size + layout.gap) - layout.gap, r.area.x + 0.01f);
        EXPECT_LE(static_cast<float>(rowsUsed) * (layout.size + layout.gap) - layout.gap, r.area.y + 0.01f);
    }
}

TEST(WindowShapesResize, ResizingTheWindowFramesTheLevelAgainAndLaysTheInterfaceOut) {
    ShippedScene s("draw", {"Phone9x16", 540, 960}, glm::vec4(0.0f));
    s.Load(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f, 8.0f, -21.0f));
    const glm::vec4 retryPortrait = s.Rect("Canvas/Retry");

    engine::Screen::Set(960, 540, 60);  // the player turns the phone
    s.w.rt->Frame(0.02f);
    CameraFit* fit = camera->gameObject().GetComponent<CameraFit>();
    EXPECT_EQ(camera->transform().position(), fit->restPosition());
    const glm::vec4 retry = s.Rect("Canvas/Retry");
    EXPECT_TRUE(Within(retry, {0.0f, 0.0f, 960.0f, 540.0f}));
    EXPECT_NE(retry, retryPortrait);

    engine::Screen::Set(432, 960, 60);
    s.w.rt->Frame(0.02f);
    EXPECT_LT(camera->transform().position().z, -21.0f) << "backed off for the narrower window";
    EXPECT_EQ(camera->transform().position(), fit->restPosition());

    engine::Screen::Set(540, 960, 60);
    s.w.rt->Frame(0.02f);
    EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f, 8.0f, -21.0f)) << "back where the scene put it";
    EXPECT_EQ(s.Rect("Canvas/Retry"), retryPortrait);
}

}  // namespace
