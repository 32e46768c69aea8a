// Finding objects and components: by type, tag and name among active objects,
// up the parent chain, and down a tree in hierarchy order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "engine/core/Runtime.h"

using coretest::AddRecorder;
using coretest::HookRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Marker : public engine::Component {};

std::vector<std::string> Labels(const std::vector<HookRecorder*>& list) {
    std::vector<std::string> out;
    for (auto* r : list) out.push_back(r->label);
    return out;
}

class CoreFind : public ::testing::Test {
protected:
    engine::Runtime rt;
};

TEST_F(CoreFind, ByTypeTagAndNameAmongActiveObjects) {
    engine::GameObject* a = rt.CreateObject("Crate");
    AddRecorder(a, "a");
    a->SetTag("Prop");
    engine::GameObject* hidden = rt.CreateObject("Crate");
    AddRecorder(hidden, "hidden");
    hidden->SetTag("Prop");
    hidden->SetActive(false);
    engine::GameObject* parent = rt.CreateObject("Shelf");
    parent->SetActive(false);
    engine::GameObject* underHidden = rt.CreateObject("Crate", &parent->transform());
    AddRecorder(underHidden, "underHidden");
    underHidden->SetTag("Prop");
    engine::GameObject* b = rt.CreateObject("Barrel");
    AddRecorder(b, "b");
    AddRecorder(b, "b2");
    b->SetTag("Prop");
    HookRecorder* disabled = AddRecorder(rt.CreateObject("Lamp"), "disabled");
    disabled->SetEnabled(false);  // a disabled component is still found

    EXPECT_EQ(rt.FindFirst<HookRecorder>()->label, "a");
    EXPECT_THAT(Labels(rt.FindAll<HookRecorder>()), ElementsAre("a", "b", "b2", "disabled"));
    EXPECT_EQ(rt.FindFirst<Marker>(), nullptr);
    EXPECT_EQ(rt.FindFirst<engine::Component>(), static_cast<engine::Component*>(a->GetComponent<HookRecorder>()));

    EXPECT_EQ(rt.FindWithTag("Prop"), a);
    EXPECT_THAT(rt.FindAllWithTag("Prop"), ElementsAre(a, b));
    EXPECT_EQ(rt.FindWithTag("Nothing"), nullptr);
    EXPECT_THAT(rt.FindAllWithTag("Nothing"), IsEmpty());

    EXPECT_EQ(rt.Find("Crate"), a);
    EXPECT_EQ(rt.Find("Shelf"), nullptr);
    EXPECT_EQ(rt.Find("Barrel"), b);

    // Deactivating the first match moves the answers on; activating brings them back.
    a->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(rt.Find("Crate"), underHidden);
    EXPECT_EQ(rt.FindFirst<HookRecorder>()->label, "underHidden");
    EXPECT_THAT(rt.FindAllWithTag("Prop"), ElementsAre(underHidden, b));

    // A destroyed object stays findable until the end of the frame.
    rt.Destroy(b);
    EXPECT_EQ(rt.Find("Barrel"), b);
    rt.Frame(0.02f);
    EXPECT_EQ(rt.Find("Barrel"), nullptr);
    EXPECT_THAT(Labels(rt.FindAll<HookRecorder>()), ElementsAre("underHidden", "disabled"));
}

TEST_F(CoreFind, GetComponentInParentFindsSelfOrTheNearestAncestor) {
    engine::GameObject* top = rt.CreateObject("Top");
    AddRecorder(top, "top");
    engine::GameObject* mid = rt.CreateObject("Mid", &top->transform());
    AddRecorder(mid, "mid");
    engine::GameObject* low = rt.CreateObject("Low", &mid->transform());
    engine::GameObject* leaf = rt.CreateObject("Leaf", &low->transform());
    AddRecorder(leaf, "leaf");

    EXPECT_EQ(leaf->GetComponentInParent<HookRecorder>()->label, "leaf");
    EXPECT_EQ(low->GetComponentInParent<HookRecorder>()->label, "mid");
    EXPECT_EQ(top->GetComponentInParent<HookRecorder>()->label, "top");
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), nullptr);
    low->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), low->GetComponent<Marker>());
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), nullptr);
}

TEST_F(CoreFind, GetComponentsInChildrenGoesInHierarchyOrder) {
    // Created in one order, arranged in another: the answer follows the tree.
    engine::GameObject* root = rt.CreateObject("Root");
    engine::GameObject* x = rt.CreateObject("X");
    engine::GameObject* y = rt.CreateObject("Y");
    engine::GameObject* z = rt.CreateObject("Z");
    engine::GameObject* w = rt.CreateObject("W");
    AddRecorder(w, "w");
    AddRecorder(z, "z");
    AddRecorder(y, "y");
    AddRecorder(x, "x");
    AddRecorder(root, "root");
    AddRecorder(root, "root2");
    z->transform().SetParent(&root->transform());
    x->transform().SetParent(&root->transform());
    y->transform().SetParent(&z->transform());
    w->transform().SetParent(&x->transform());

    EXPECT_THAT(Labels(root->GetComponentsInChildren<HookRecorder>()),
                ElementsAre("root", "root2", "z", "y", "x", "w"));
    EXPECT_THAT(Labels(z->GetComponentsInChildren<HookRecorder>()), ElementsAre("z", "y"));
    EXPECT_EQ(root->GetComponentInChildren<HookRecorder>()->label, "root");
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 0u);

    // Inactive branches are left out unless asked for.
    z->SetActive(false);
    EXPECT_THAT(Labels(root->GetComponentsInChildren<HookRecorder>()), ElementsAre("root", "root2", "x", "w"));
    EXPECT_THAT(Labels(root->GetComponentsInChildren<HookRecorder>(true)),
                ElementsAre("root", "root2", "z", "y", "x", "w"));
    EXPECT_THAT(Labels(z->GetComponentsInChildren<HookRecorder>()), IsEmpty());
}

}  // namespace
