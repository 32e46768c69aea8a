// Pointer hits on the interface: the topmost live graphic with raycastTarget
// under the point, as fingers see it through Finger::IsOverGui.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "GuiScene.h"
#include "engine/gui/UiRaycaster.h"
#include "engine/input/Fingers.h"

namespace {

// Whether a finger pressed at `at` reports itself over the interface.
bool FingerOverGuiAt(GuiScene& s, glm::vec2 at) {
    bool over = false;
    int seen = 0;
    // The finger is asked inside its own down event, which is the moment game code would decide
    // whether a touch belongs to the interface.
    engine::Subscription down = engine::Fingers::AddFingerDown([&](const engine::Finger& f) {
        over = f.IsOverGui();
        ++seen;
    });
    // Down and up both come before the frame, so finger 3 is free again for the next call.
    s.Press(3, at);
    s.Release(3, at);
    s.Frame();
    // Ends the listening before the two locals it writes to go out of scope.
    down.Reset();
    // Without this, a down event that never arrived would look the same as a finger beside the
    // interface.
    EXPECT_EQ(seen, 1);
    return over;
}

// Each case gets a new scene, changes one thing about the image or what holds it, and then presses
// inside and beside the image.
TEST(GuiHit, FingerIsOverTheInterfaceOnlyOverALiveRaycastTarget) {
    struct Case {
        const char* name;
        // Takes the scene as well as the image because two cases need it, to reach the canvas and
        // to destroy the object.
        std::function<void(GuiScene&, engine::UiImage&)> alter;
        bool over;
    };
    const Case cases[] = {
        {"image with raycastTarget", [](GuiScene&, engine::UiImage&) {}, true},
        {"image without raycastTarget", [](GuiScene&, engine::UiImage& i) { i.raycastTarget = false; }, false},
        {"transparent image still takes hits", [](GuiScene&, engine::UiImage& i) { i.color.a = 0.0f; }, true},
        {"inactive image", [](GuiScene&, engine::UiImage& i) { i.gameObject().SetActive(false); }, false},
        {"disabled image", [](GuiScene&, engine::UiImage& i) { i.SetEnabled(false); }, false},
        {"inactive parent", [](GuiScene&, engine::UiImage& i) { i.gameObject().parent()->SetActive(false); }, false},
        {"disabled canvas",
         [](GuiScene& s, engine::UiImage&) { s.rt.FindFirst<engine::Canvas>()->SetEnabled(false); }, false},
        {"outside any canvas", [](GuiScene&, engine::UiImage& i) { i.transform().SetParent(nullptr, false); }, false},
        {"image destroyed this frame", [](GuiScene& s, engine::UiImage& i) { s.rt.Destroy(&i.gameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiScene s(1080, 1920);
        engine::Canvas* canvas = s.AddCanvas();
        engine::GameObject* panel = s.Element(&canvas->gameObject(), "Panel", {0, 0, 540, 960});
        // The scale is 1080 / 540 = 2, which doubles the reference rect. The panel around it has
        // no graphic of its own and so takes no hits.
        engine::UiImage* image = s.Image(panel, "Target", {100, 100, 200, 50});  // screen 200..600 x 200..300
        // No frame runs between the change and the press, so the hit must go by the state of the
        // objects now and not by what was last drawn.
        c.alter(s, *image);
        EXPECT_EQ(FingerOverGuiAt(s, {210, 210}), c.over);
        EXPECT_FALSE(FingerOverGuiAt(s, {610, 210}));  // beside it
    }
}

TEST(GuiHit, TheTopmostTargetTakesTheHit) {
    GuiScene s;
    // Creation order and sort order disagree on purpose, so a raycaster that went by creation
    // order would fail.
    engine::Canvas* front = s.AddCanvas("Front", 5);  // made first, drawn last
    engine::Canvas* back = s.AddCanvas("Back", 0);
    engine::UiImage* ground = s.Image(&back->gameObject(), "Ground", {0, 0, 540, 960});
    engine::UiImage* first = s.Image(&back->gameObject(), "First", {0, 0, 200, 200});
    engine::UiImage* second = s.Image(&back->gameObject(), "Second", {100, 100, 200, 200});
    engine::UiImage* child = s.Image(&first->gameObject(), "FirstChild", {0, 0, 50, 50});
    engine::UiImage* overlay = s.Image(&front->gameObject(), "Overlay", {400, 0, 140, 140});
    auto* label = s.Element(&front->gameObject(), "Label", {0, 0, 540, 960})->AddComponent<engine::UiText>();
    label->SetText("Level 7");  // labels take no hits by default

    using engine::UiRaycaster;
    // The point lies in First (0..200) and in Second (100..300) alike, and Second comes later
    // among the children of the canvas.
    EXPECT_EQ(UiRaycaster::Raycast({150, 150}), second);  // later sibling over earlier
    EXPECT_EQ(UiRaycaster::Raycast({10, 10}), child);     // child over its parent
    // Beyond the child, which ends at 50, and before Second, which begins at 100.
    EXPECT_EQ(UiRaycaster::Raycast({60, 60}), first);
    EXPECT_EQ(UiRaycaster::Raycast({450, 50}), overlay);  // higher sort order over everything
    EXPECT_EQ(UiRaycaster::Raycast({450, 500}), ground);
    second->raycastTarget = false;
    EXPECT_EQ(UiRaycaster::Raycast({150, 150}), first);
    // The label covers the whole front canvas, so once it takes hits it wins over both images of
    // the back canvas at this point.
    label->raycastTarget = true;
    EXPECT_EQ(UiRaycaster::Raycast({150, 150}), label);

    // The drawn quads come back to front in the same order.
    ground->color = {0, 0, 0, 1};
    first->color = {0.1f, 0, 0, 1};
    child->color = {0.2f, 0, 0, 1};
    second->color = {0.3f, 0, 0, 1};
    overlay->color = {0.4f, 0, 0, 1};
    // An empty label adds no quads, which leaves exactly one for each of the five images.
    label->SetText("");
    s.Frame();
    std::vector<float> order;
    for (const auto& q : engine::DrawLists::Ui()) order.push_back(q.color.r);
    // A parent is drawn before its children and they before its next sibling, so FirstChild (0.2)
    // comes between First and Second.
    EXPECT_THAT(order, ::testing::ElementsAre(0.0f, 0.1f, 0.2f, 0.3f, 0.4f));
}

}  // namespace
