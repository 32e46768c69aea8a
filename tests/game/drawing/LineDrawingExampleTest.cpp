// The straight-line tool: the pointer's primary button draws straight lines
// on a world canvas, seen through the canvas's own camera, and they stay.
#include <gtest/gtest.h>

#include <vector>

#include "GameWorld.h"
#include "drawing/LineDrawingExample.h"
#include "engine/core/GameObject.h"
#include "engine/gui/WorldCanvas.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace {
using Type = engine::InputEvent::Type;

// Depth of the canvas plane. The pointer helper projects points at this depth, and the expected
// line points are measured from it.
constexpr float kCanvasZ = 2.0f;
const glm::vec4 kInk{0.1f, 0.2f, 0.5f, 1.0f};

// Gives the tests a tool wired to a canvas, and speaks to it in canvas coordinates: Pointer turns
// a canvas point into a screen event, OnLine says where the tool should put that point in the
// world, and Lines collects what was drawn.
struct LineDrawingExampleTest : ::testing::Test {
    GameWorld w;
    // Declared after the world and so destroyed before it, which is why TearDown has to take it
    // out of the runtime first.
    engine::InputSystem input;
    engine::Camera* canvasCamera = nullptr;
    LineDrawingExample* tool = nullptr;

    void SetUp() override {
        w.rt->AddSystem(&input);
        // The main camera looks elsewhere: the canvas is seen through its own.
        engine::GameObject* main = w.rt->CreateObject("Main Camera");
        main->SetTag("MainCamera");
        // Far off to the side, so a tool that converted the pointer through the main camera would
        // put its points in the wrong place.
        main->transform().SetPosition({10.0f, 10.0f, -20.0f});
        main->AddComponent<engine::Camera>();
        engine::GameObject* own = w.rt->CreateObject("Canvas Camera");
        // Centred on the paper and 8 units in front of it, from z -6 to z 2.
        own->transform().SetPosition({0.5f, -1.0f, -6.0f});
        canvasCamera = own->AddComponent<engine::Camera>();
        canvasCamera->fieldOfView = 50.0f;

        engine::GameObject* paper = w.rt->CreateObject("Paper");
        paper->transform().SetPosition({0.5f, -1.0f, kCanvasZ});
        auto* canvas = paper->AddComponent<engine::WorldCanvas>();
        canvas->worldCamera = canvasCamera;
        // The tool is given this material by name below, so the colour set here is the one its
        // lines must take on.
        engine::Materials::Get("line-tool-test-ink")->SetColor("_Color", kInk);

        tool = w.rt->CreateObject("Ruler")->AddComponent<LineDrawingExample>();
        tool->parentCanvas = canvas;
        tool->lineMaterial = "line-tool-test-ink";
        tool->lineThickness = 0.25f;
    }
    void TearDown() override { w.rt->RemoveSystem(&input); }

    // The pointer over a point of the canvas plane, one frame.
    void Pointer(Type type, glm::vec2 onCanvas) {
        // Projecting through the canvas camera means the tool must undo the same projection to get
        // back to the point the test named.
        const glm::vec3 s = canvasCamera->WorldToScreenPoint({onCanvas, kCanvasZ});
        input.Push({type, 0, {s.x, s.y}, true});
        // The frame gives the tool its chance to act on the event, so callers can check the result
        // straight away.
        w.rt->Frame(0.02f);
    }
    // Where a line drawn over that point lies: just in front of the canvas.
    static glm::vec3 OnLine(glm::vec2 p) { return {p, kCanvasZ - LineDrawingExample::LINE_OFFSET}; }
    // Searches root objects alone, so a line parented to the tool or the canvas would not be
    // counted. The order is that of the roots.
    std::vector<engine::LineRenderer*> Lines() const {
        std::vector<engine::LineRenderer*> out;
        for (engine::GameObject* r : w.rt->roots())
            if (auto* line = r->GetComponent<engine::LineRenderer>()) out.push_back(line);
        return out;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    // Depth is held tighter than x and y, which have been through screen coordinates and back; it
    // also keeps the small offset from the canvas in view.
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

TEST_F(LineDrawingExampleTest, HoldingWithoutMovingGivesALineOfZeroLengthAtThePressPoint) {
    const glm::vec2 press{-1.2f, 0.7f};
    Pointer(Type::Down, press);
    // The press alone creates the line object; no movement is needed.
    ASSERT_EQ(Lines().size(), 1u);
    engine::LineRenderer* line = Lines()[0];
    EXPECT_EQ(tool->currentLine.get(), line);
    EXPECT_EQ(tool->currentLineObject.get(), &line->gameObject());
    EXPECT_EQ(line->gameObject().name(), "");
    ExpectNear(tool->startPosition, OnLine(press));
    // The object itself is moved to the press point too, besides the points of its line.
    ExpectNear(line->transform().position(), OnLine(press));
    EXPECT_FLOAT_EQ(line->startWidth, 0.25f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.25f);
    EXPECT_EQ(line->startColor, kInk);
    EXPECT_EQ(line->endColor, kInk);

    for (int frame = 0; frame < 3; ++frame) {
        // No event is pushed, so the two points must hold through frames in which the pointer is
        // merely down.
        w.rt->Frame(0.02f);  // held, not moved
        ASSERT_EQ(line->positionCount(), 2);
        ExpectNear(line->GetPosition(0), OnLine(press));
        ExpectNear(line->GetPosition(1), OnLine(press));
    }
    ExpectNear(tool->GetMousePosition(), OnLine(press));
}

TEST_F(LineDrawingExampleTest, MovingDrawsAStraightLineThatFollowsThePointerWithItsEndOnly) {
    const glm::vec2 press{1.0f, 2.0f};
    Pointer(Type::Down, press);
    // Using at() makes the test fail with an exception if the press drew nothing, where an index
    // would read past the end.
    engine::LineRenderer* line = Lines().at(0);
    // The path changes direction, so a tool that kept the points along the way would end with more
    // than two.
    const glm::vec2 path[] = {{1.5f, 1.0f}, {0.0f, -0.5f}, {-2.0f, -1.5f}, {2.5f, -2.0f}};
    for (const glm::vec2& at : path) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        Pointer(Type::Move, at);
        ASSERT_EQ(line->positionCount(), 2) << "always exactly two points: a straight line";
        ExpectNear(line->GetPosition(0), OnLine(press));
        ExpectNear(line->GetPosition(1), OnLine(at));
    }
    Pointer(Type::Up, path[3]);
    // Letting go clears the tool's hold on the line and resets its start to zero, but the line
    // object stays in the scene.
    EXPECT_EQ(tool->currentLine.get(), nullptr);
    EXPECT_EQ(tool->currentLineObject.get(), nullptr);
    EXPECT_EQ(tool->startPosition, glm::vec3(0.0f));
    // The released line stays as it was drawn.
    w.rt->Frame(0.02f);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectNear(line->GetPosition(0), OnLine(press));
    ExpectNear(line->GetPosition(1), OnLine(path[3]));
}

TEST_F(LineDrawingExampleTest, LinesAccumulateEachFromItsPressToItsRelease) {
    struct Stroke {
        glm::vec2 from, to;
    } strokes[] = {{{-2.0f, 2.0f}, {2.0f, 2.0f}}, {{0.0f, -3.0f}, {0.0f, 3.0f}}, {{1.0f, 1.0f}, {1.0f, 1.0f}}};
    for (const Stroke& s : strokes) {
        Pointer(Type::Down, s.from);
        // Passing through the midpoint, (0, 2) for the first stroke, shows that the end moves on
        // to the release point and does not stay at the first move.
        Pointer(Type::Move, (s.from + s.to) * 0.5f);
        Pointer(Type::Move, s.to);
        Pointer(Type::Up, s.to);
    }
    w.rt->Frame(0.02f);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), std::size(strokes));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i]->positionCount(), 2);
        // Line i is compared with stroke i, which relies on the roots being listed in the order
        // they were created.
        ExpectNear(lines[i]->GetPosition(0), OnLine(strokes[i].from));
        ExpectNear(lines[i]->GetPosition(1), OnLine(strokes[i].to));
    }
    // Pointer moves with the button up draw nothing.
    input.Push({Type::Move, 0, {10.0f, 10.0f}, true});
    w.rt->Frame(0.02f);
    EXPECT_EQ(Lines().size(), std::size(strokes));
}
