// Finding objects and components: by type, tag and name among active objects,
// up the parent chain, and down a tree in hierarchy order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "HookRecorder.h"
#include "engine/core/Runtime.h"

using coretest::AddRecorder;
using coretest::HookRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A type with no behaviour that no object has until a test adds one, so that a search by type can
// also come back empty.
class Marker : public engine::Component {};

// Keeps order and repeats, so a test can compare a whole search result in one line. Every pointer
// is followed, so none may be null.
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
    // Three objects share this name: one active, one switched off itself, and one that is on but
    // stands under an inactive parent. Just the first may be found at the start.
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
    // Two components of the type on one object: the search by type lists both, while the search by
    // tag lists the object once.
    AddRecorder(b, "b2");
    b->SetTag("Prop");
    HookRecorder* disabled = AddRecorder(rt.CreateObject("Lamp"), "disabled");
    disabled->SetEnabled(false);  // a disabled component is still found

    EXPECT_EQ(rt.FindFirst<HookRecorder>()->label, "a");
    EXPECT_THAT(Labels(rt.FindAll<HookRecorder>()), ElementsAre("a", "b", "b2", "disabled"));
    EXPECT_EQ(rt.FindFirst<Marker>(), nullptr);
    // Asking for the base type gives the first component of whatever kind. The cast makes both
    // sides the same pointer type for the comparison.
    EXPECT_EQ(rt.FindFirst<engine::Component>(), static_cast<engine::Component*>(a->GetComponent<HookRecorder>()));

    EXPECT_EQ(rt.FindWithTag("Prop"), a);
    EXPECT_THAT(rt.FindAllWithTag("Prop"), ElementsAre(a, b));
    EXPECT_EQ(rt.FindWithTag("Nothing"), nullptr);
    EXPECT_THAT(rt.FindAllWithTag("Nothing"), IsEmpty());

    EXPECT_EQ(rt.Find("Crate"), a);
    // The shelf exists and has this name, but it is inactive.
    EXPECT_EQ(rt.Find("Shelf"), nullptr);
    EXPECT_EQ(rt.Find("Barrel"), b);

    // Deactivating the first match moves the answers on; activating brings them back.
    a->SetActive(false);
    // Turning the shelf on brings back the crate below it. The crate named hidden stays out,
    // because its own switch is still off.
    parent->SetActive(true);
    // The first crate and the hidden one are both inactive, so the third is now the first match.
    EXPECT_EQ(rt.Find("Crate"), underHidden);
    EXPECT_EQ(rt.FindFirst<HookRecorder>()->label, "underHidden");
    EXPECT_THAT(rt.FindAllWithTag("Prop"), ElementsAre(underHidden, b));

    // A destroyed object stays findable until the end of the frame.
    rt.Destroy(b);
    EXPECT_EQ(rt.Find("Barrel"), b);
    // Only the end of a frame completes the destruction.
    rt.Frame(0.02f);
    EXPECT_EQ(rt.Find("Barrel"), nullptr);
    // Neither a nor hidden is active and b is gone with both its recorders, which leaves these
    // two.
    EXPECT_THAT(Labels(rt.FindAll<HookRecorder>()), ElementsAre("underHidden", "disabled"));
}

TEST_F(CoreFind, GetComponentInParentFindsSelfOrTheNearestAncestor) {
    engine::GameObject* top = rt.CreateObject("Top");
    AddRecorder(top, "top");
    engine::GameObject* mid = rt.CreateObject("Mid", &top->transform());
    AddRecorder(mid, "mid");
    // Gets no recorder, so a search from here has to climb.
    engine::GameObject* low = rt.CreateObject("Low", &mid->transform());
    engine::GameObject* leaf = rt.CreateObject("Leaf", &low->transform());
    AddRecorder(leaf, "leaf");

    EXPECT_EQ(leaf->GetComponentInParent<HookRecorder>()->label, "leaf");
    // Both mid and top would match; the nearer one wins.
    EXPECT_EQ(low->GetComponentInParent<HookRecorder>()->label, "mid");
    EXPECT_EQ(top->GetComponentInParent<HookRecorder>()->label, "top");
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), nullptr);
    low->AddComponent<Marker>();
    // The marker sits two steps below top and one above leaf, so the climb stops at low.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), low->GetComponent<Marker>());
    // low is a child of mid, and the search goes up, never down.
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), nullptr);
}

TEST_F(CoreFind, GetComponentsInChildrenGoesInHierarchyOrder) {
    // Created in one order, arranged in another: the answer follows the tree.
    engine::GameObject* root = rt.CreateObject("Root");
    engine::GameObject* x = rt.CreateObject("X");
    engine::GameObject* y = rt.CreateObject("Y");
    engine::GameObject* z = rt.CreateObject("Z");
    engine::GameObject* w = rt.CreateObject("W");
    // Recorders are added in the reverse of the order the objects were made, so neither order can
    // give the expected result by chance.
    AddRecorder(w, "w");
    AddRecorder(z, "z");
    AddRecorder(y, "y");
    AddRecorder(x, "x");
    AddRecorder(root, "root");
    AddRecorder(root, "root2");
    // z is attached before x and so comes first among root's children, although x was made
    // earlier.
    z->transform().SetParent(&root->transform());
    x->transform().SetParent(&root->transform());
    y->transform().SetParent(&z->transform());
    w->transform().SetParent(&x->transform());

    // Each branch is finished before the next one starts: z with its y, then x with its w. Going
    // level by level would give z, x, y, w instead.
    EXPECT_THAT(Labels(root->GetComponentsInChildren<HookRecorder>()),
                ElementsAre("root", "root2", "z", "y", "x", "w"));
    // The object asked is part of the answer, and the rest of the tree is not.
    EXPECT_THAT(Labels(z->GetComponentsInChildren<HookRecorder>()), ElementsAre("z", "y"));
    EXPECT_EQ(root->GetComponentInChildren<HookRecorder>()->label, "root");
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 0u);

    // Inactive branches are left out unless asked for.
    z->SetActive(false);
    EXPECT_THAT(Labels(root->GetComponentsInChildren<HookRecorder>()), ElementsAre("root", "root2", "x", "w"));
    EXPECT_THAT(Labels(root->GetComponentsInChildren<HookRecorder>(true)),
                ElementsAre("root", "root2", "z", "y", "x", "w"));
    // An inactive starting object is left out like its children, so nothing remains.
    EXPECT_THAT(Labels(z->GetComponentsInChildren<HookRecorder>()), IsEmpty());
}

}  // namespace

namespace {

using Objects = std::map<std::string, engine::GameObject*>;

// One change to the scene and what finding by type gives after it.
struct FindStep {
    const char* name;
    // Receives the runtime and the named objects, so that one step can work on what an earlier one
    // made.
    std::function<void(engine::Runtime&, Objects&)> change;
    std::vector<std::string> all;  // FindAll<HookRecorder>, in order; FindFirst is its front
};

}  // namespace

// Finding by type keeps up with every change of the scene, step after step:
// objects and components added, objects deactivated and reactivated (also
// through a parent), components and objects destroyed at once or at the end
// of the frame, and finding by another type in between.
TEST_F(CoreFind, FindingByTypeFollowsEveryChangeOfTheScene) {
    // Shared by all the steps. The entries of destroyed objects keep their old pointers, so a step
    // must not use a name once its object is gone.
    Objects objects;
    // The steps form one story and their order matters: each expected list rests on all the
    // changes before it. Results go by object, so a2 stands before b although it was added later.
    const std::vector<FindStep> steps = {
        {"two objects",
         [](engine::Runtime& rt, Objects& o) {
             o["a"] = rt.CreateObject("A");
             AddRecorder(o["a"], "a");
             o["b"] = rt.CreateObject("B");
             AddRecorder(o["b"], "b");
         },
         {"a", "b"}},
        {"a second component on the first",
         [](engine::Runtime&, Objects& o) { AddRecorder(o["a"], "a2"); },
         {"a", "a2", "b"}},
        {"the first deactivated", [](engine::Runtime&, Objects& o) { o["a"]->SetActive(false); }, {"b"}},
        {"a child of the first, which is inactive",
         [](engine::Runtime& rt, Objects& o) {
             // Born under an inactive parent, so c is missing from the results until the parent is
             // turned on in the next step.
             o["c"] = rt.CreateObject("C", &o["a"]->transform());
             AddRecorder(o["c"], "c");
         },
         {"b"}},
        {"the first reactivated, with its child", [](engine::Runtime&, Objects& o) { o["a"]->SetActive(true); },
         {"a", "a2", "b", "c"}},
        {"another type asked for in between",
         [](engine::Runtime& rt, Objects&) { EXPECT_EQ(rt.FindFirst<Marker>(), nullptr); },
         {"a", "a2", "b", "c"}},
        {"a marker added, then found",
         [](engine::Runtime& rt, Objects& o) {
             auto* m = o["b"]->AddComponent<Marker>();
             // The step before asked for this type and got nothing; that earlier answer must not
             // hide the marker added since.
             EXPECT_EQ(rt.FindFirst<Marker>(), m);
         },
         {"a", "a2", "b", "c"}},
        {"the first's first component destroyed at once",
         [](engine::Runtime& rt, Objects& o) { rt.DestroyImmediate(o["a"]->GetComponent<HookRecorder>()); },
         {"a2", "b", "c"}},
        {"the second destroyed at the end of the frame, still found before",
         [](engine::Runtime& rt, Objects& o) {
             rt.Destroy(o["b"]);
             // The three are a2, b and c: the destroyed object still counts until its frame ends.
             EXPECT_EQ(rt.FindAll<HookRecorder>().size(), 3u);
             // A frame of zero length still carries out the waiting destruction.
             rt.Frame(0.0);
             // The marker was on b and went with it.
             EXPECT_EQ(rt.FindFirst<Marker>(), nullptr);
         },
         {"a2", "c"}},
        {"the first destroyed at once with its child",
         [](engine::Runtime& rt, Objects& o) { rt.DestroyImmediate(o["a"]); },
         {}},
        {"a new object after everything went",
         [](engine::Runtime& rt, Objects& o) {
             // The previous step left the scene empty; finding must pick up again from there.
             o["d"] = rt.CreateObject("D");
             AddRecorder(o["d"], "d");
         },
         {"d"}},
    };
    for (const FindStep& step : steps) {
        // Adds the step's name to any failure below, since all steps fail on the same lines.
        SCOPED_TRACE(step.name);
        step.change(rt, objects);
        // Compared after every change, so a result kept from an earlier step shows up at the first
        // step where it is out of date.
        EXPECT_EQ(Labels(rt.FindAll<HookRecorder>()), step.all);
        HookRecorder* first = rt.FindFirst<HookRecorder>();
        // An empty list has no front to compare with; here the single search must give null.
        if (step.all.empty()) {
            EXPECT_EQ(first, nullptr);
        } else {
            // Stops the test before a null pointer is followed on the next line.
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->label, step.all.front());
        }
    }
}
