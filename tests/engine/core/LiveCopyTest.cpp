// Copies of live objects: every registered component type writes the fields
// its setters read, a copied tree keeps its values and the state physics
// holds, points references inside the tree at the copy and leaves references
// outside it alone, and the copy goes on simulating like the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "HookRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveCopy.h"
#include "engine/core/Serial.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "framework/EventManager.h"

using coretest::HookRecorder;
using engine::GameObject;
using engine::Json;

namespace {

// Equal JSON, numbers within a small tolerance (rotations are written as
// Euler angles, which come back through a quaternion).
::testing::AssertionResult JsonNear(const Json& a, const Json& b, const std::string& at = "") {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(x))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    }
    if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes " << a.dump() << " vs " << b.dump();
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = JsonNear(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": keys " << a.dump() << " vs " << b.dump();
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no " << it.key();
            if (auto r = JsonNear(it.value(), b[it.key()], at + "." + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
}

// A load context that reads object keys back as the objects they name.
struct KeyReader {
    explicit KeyReader(const engine::SaveContext& save) : ctx("written fields") {
        ctx.SetResolver([](std::string_view key) { return engine::SaveContext::ObjectFromKey(key); });
        ctx.SetKeptAssets(&save.keptAssets());
    }
    engine::LoadContext ctx;
};

// A changed but still readable value of the same kind: true for false, a
// number moved by a half (a whole one for whole numbers), numbers in a list
// moved each. Other values stay.
Json Nudged(const Json& v) {
    if (v.is_boolean()) return Json(!v.get<bool>());
    if (v.is_number_integer()) return Json(v.get<long long>() + 1);
    if (v.is_number_float()) return Json(v.get<double>() + 0.5);
    if (v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); })) {
        Json out = Json::array();
        for (const Json& x : v) out.push_back(Nudged(x));
        return out;
    }
    return v;
}

std::vector<std::string> RegisteredTypeNames() {
    RegisterGame();
    HookRecorder::RegisterTypes();
    std::vector<std::string> names;
    for (const engine::ComponentType* t : engine::ComponentRegistry::Get().Types()) names.push_back(t->name);
    return names;
}

struct LiveCopyFields : ::testing::TestWithParam<std::string> {
    GameWorld w;
};

// Written, read back into a fresh component of the type and written again,
// every field gives the same JSON: the defaults, then every field nudged.
TEST_P(LiveCopyFields, EveryFieldReadsBackWhatItsWriterWrites) {
    const engine::ComponentType* type = engine::ComponentRegistry::Get().Find(GetParam());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(engine::ComponentRegistry::Get().TypeOf(*type->create()), type);
    // A writer for every setter and nothing else.
    std::vector<std::string> setters, getters;
    for (const auto& [name, s] : type->fields) setters.push_back(name);
    for (const auto& [name, g] : type->getters) getters.push_back(name);
    EXPECT_EQ(getters, setters);

    GameObject* a = w.rt->CreateObject("A");
    engine::Component* original = a->AttachComponent(type->create());
    engine::SaveContext save;
    const Json written = type->Write(*original, save);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written.size(), type->fields.size());

    for (bool nudge : {false, true}) {
        SCOPED_TRACE(nudge ? "nudged" : "defaults");
        GameObject* b = w.rt->CreateObject("B");
        engine::Component* fresh = b->AttachComponent(type->create());
        KeyReader reader(save);
        Json expected = Json::object();
        for (auto it = written.begin(); it != written.end(); ++it) {
            const auto& setter = type->fields.at(it.key());
            Json value = it.value();
            if (nudge) {
                // A value some field does not take (out of its range, say)
                // is read as written instead.
                const Json changed = Nudged(value);
                try {
                    engine::Component* probe = w.rt->CreateObject("Probe")->AttachComponent(type->create());
                    setter(*probe, changed, reader.ctx);
                    value = changed;
                } catch (const engine::DataError&) {
                }
            }
            setter(*fresh, value, reader.ctx);
            expected[it.key()] = value;
        }
        reader.ctx.RunDeferred();
        engine::SaveContext again;
        EXPECT_TRUE(JsonNear(type->Write(*fresh, again), expected, GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, LiveCopyFields, ::testing::ValuesIn(RegisteredTypeNames()),
                         [](const auto& info) { return info.param; });

TEST(LiveCopyFieldsWriter, WritesObjectAndComponentReferencesAsKeysThatReadBack) {
    GameWorld w;
    HookRecorder::RegisterTypes();
    const engine::ComponentType* type = engine::ComponentRegistry::Get().Find("HookRecorder");
    ASSERT_NE(type, nullptr);
    GameObject* target = w.rt->CreateObject("Target");
    target->AddComponent<HookRecorder>()->label = "first";
    auto* second = target->AddComponent<HookRecorder>();
    second->label = "second";
    auto* holder = w.rt->CreateObject("Holder")->AddComponent<HookRecorder>();
    holder->target = target->ref();
    holder->peer = second;
    holder->speed = 3.25f;

    engine::SaveContext save;
    const Json j = type->Write(*holder, save);
    EXPECT_EQ(j.at("target"), Json(engine::SaveContext::ObjectKey(*target)));
    EXPECT_EQ(j.at("peer"), Json(engine::SaveContext::ObjectKey(*target) + "#1"));
    EXPECT_EQ(j.at("speed"), Json(3.25f));

    auto* fresh = static_cast<HookRecorder*>(w.rt->CreateObject("Fresh")->AttachComponent(type->create()));
    KeyReader reader(save);
    for (auto it = j.begin(); it != j.end(); ++it) type->fields.at(it.key())(*fresh, it.value(), reader.ctx);
    reader.ctx.RunDeferred();
    EXPECT_EQ(fresh->target.get(), target);
    EXPECT_EQ(fresh->peer.get(), second);
    EXPECT_EQ(fresh->speed, 3.25f);

    // A key of an object that is gone names nothing.
    const std::string key = engine::SaveContext::ObjectKey(*target);
    w.rt->DestroyImmediate(target);
    EXPECT_EQ(engine::SaveContext::ObjectFromKey(key), nullptr);
    EXPECT_EQ(engine::SaveContext::ObjectFromKey("Arm/Hand"), nullptr);
    EXPECT_EQ(type->Write(*holder, save).at("target"), Json(nullptr));
}

// A block hung by a hinge from an anchor body outside it, with a child whose
// recorders point at the block (inside the copy) and at an outside object.
struct HungBlock {
    explicit HungBlock(GameWorld& w) {
        HookRecorder::RegisterTypes();
        // The two blocks hang in the same place: they do not touch each other.
        w.physics->IgnoreLayerCollision(kLayer, kLayer);
        anchor = w.rt->CreateObject("Anchor");
        anchor->transform().SetLocalPosition({0, 5, 0});
        anchorBody = anchor->AddComponent<engine::Rigidbody>();
        anchorBody->SetKinematic(true);
        outside = w.rt->CreateObject("Outside");
        outsideRecorder = outside->AddComponent<HookRecorder>();
        outsideRecorder->label = "Outside";

        block = w.rt->CreateObject("Block");
        block->SetTag("Platform");
        block->SetLayer(kLayer);
        block->transform().SetLocalPosition({2, 5, 0.5f});
        block->transform().SetLocalScale({1, 1, 1.5f});
        auto* rb = block->AddComponent<engine::Rigidbody>();
        rb->SetMass(2.0f);
        rb->SetAngularDrag(0.2f);
        auto* box = block->AddComponent<engine::BoxCollider>();
        box->SetSize({1.0f, 0.5f, 1.0f});
        box->SetFriction(0.7f);
        hinge = block->AddComponent<engine::HingeJoint>();
        hinge->SetAnchor({-2, 0, 0});
        hinge->SetConnectedBody(anchorBody);
        hinge->SetLimits({-80.0f, 80.0f});
        hinge->SetUseLimits(true);
        auto* render = block->AddComponent<engine::MeshRenderer>();
        render->materialName = "Platform";
        // A mesh handed over in code, not made from the shape in the fields.
        engine::MeshShape shape;
        shape.shape = "box";
        shape.size = {1.0f, 0.5f, 1.0f};
        render->SetMesh(engine::MeshFactory::Shared(shape));
        rootRecorder = block->AddComponent<HookRecorder>();
        rootRecorder->label = "Root";

        child = w.rt->CreateObject("Label", &block->transform());
        child->transform().SetLocalPosition({0, 1, 0});
        child->SetLayer(kLayer);
        up = child->AddComponent<HookRecorder>();
        up->label = "Up";
        up->target = block->ref();
        up->peer = rootRecorder;
        out = child->AddComponent<HookRecorder>();
        out->label = "Out";
        out->target = outside->ref();
        out->peer = outsideRecorder;
        out->speed = 1.5f;
        rootRecorder->peer = out;  // the second recorder of the child
        rootRecorder->target = child->ref();
        hidden = w.rt->CreateObject("Hidden", &block->transform());
        hidden->SetActive(false);
    }

    static constexpr int kLayer = 9;
    GameObject* anchor;
    engine::Rigidbody* anchorBody;
    GameObject* outside;
    HookRecorder* outsideRecorder;
    GameObject* block;
    engine::HingeJoint* hinge;
    HookRecorder* rootRecorder;
    GameObject* child;
    HookRecorder* up;
    HookRecorder* out;
    GameObject* hidden;
};

TEST(LiveCopy, KeepsValuesRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameWorld w;
    HungBlock scene(w);
    w.Run(0.4);  // swinging down
    auto* rb = scene.block->GetComponent<engine::Rigidbody>();
    ASSERT_GT(glm::length(rb->velocity()), 0.5f);

    GameObject* copy = engine::LiveCopy::Clone(*scene.block, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, scene.block);
    EXPECT_EQ(copy->name(), "Block");
    EXPECT_EQ(copy->tag(), "Platform");
    EXPECT_EQ(copy->layer(), HungBlock::kLayer);
    EXPECT_EQ(copy->parent(), nullptr);
    const engine::Transform& t = scene.block->transform();
    EXPECT_TRUE(JsonNear(Json::array({copy->transform().localPosition().x, copy->transform().localPosition().y,
                                      copy->transform().localPosition().z}),
                         Json::array({t.localPosition().x, t.localPosition().y, t.localPosition().z})));
    EXPECT_NEAR(glm::dot(copy->transform().localRotation(), t.localRotation()), 1.0f, 1e-6f);
    EXPECT_EQ(copy->transform().localScale(), t.localScale());

    // The same components in the same order, each with the same fields
    // (the references aside, checked below).
    ASSERT_EQ(copy->components().size(), scene.block->components().size());
    const auto& registry = engine::ComponentRegistry::Get();
    for (size_t i = 0; i < copy->components().size(); ++i) {
        const engine::Component& a = *scene.block->components()[i];
        const engine::Component& b = *copy->components()[i];
        const engine::ComponentType* type = registry.TypeOf(a);
        ASSERT_EQ(registry.TypeOf(b), type);
        if (type->name == "HookRecorder") continue;
        engine::SaveContext sa, sb;
        EXPECT_TRUE(JsonNear(type->Write(b, sb), type->Write(a, sa), type->name));
        EXPECT_TRUE(b.isActiveAndEnabled()) << type->name;
    }

    // Children, their activity and their references.
    ASSERT_EQ(copy->transform().childCount(), 2u);
    GameObject* label = &copy->transform().GetChild(0)->gameObject();
    GameObject* hidden = &copy->transform().GetChild(1)->gameObject();
    EXPECT_EQ(label->name(), "Label");
    EXPECT_EQ(hidden->name(), "Hidden");
    EXPECT_FALSE(hidden->activeSelf());
    auto recorders = label->GetComponents<HookRecorder>();
    ASSERT_EQ(recorders.size(), 2u);
    HookRecorder* up = recorders[0];
    HookRecorder* out = recorders[1];
    auto* root = copy->GetComponent<HookRecorder>();
    EXPECT_EQ(up->label, "Up");
    EXPECT_EQ(up->target.get(), copy);    // inside: the copy
    EXPECT_EQ(up->peer.get(), root);
    EXPECT_EQ(root->target.get(), label);
    EXPECT_EQ(root->peer.get(), out);     // the child's second recorder, in the copy
    EXPECT_EQ(out->label, "Out");
    EXPECT_EQ(out->speed, 1.5f);
    EXPECT_EQ(out->target.get(), scene.outside);  // outside: the same object
    EXPECT_EQ(out->peer.get(), scene.outsideRecorder);
    EXPECT_TRUE(up->awakeSawTarget);  // woken once the references were in place
    EXPECT_EQ(scene.up->target.get(), scene.block);  // the original is untouched
    EXPECT_EQ(scene.rootRecorder->peer.get(), scene.out);

    // The state physics and the renderer hold beyond the fields.
    auto* crb = copy->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(crb->hasBody());
    EXPECT_NEAR(glm::length(crb->velocity() - rb->velocity()), 0.0f, 1e-5f);
    EXPECT_NEAR(crb->angularVelocity(), rb->angularVelocity(), 1e-4f);
    auto* chinge = copy->GetComponent<engine::HingeJoint>();
    EXPECT_EQ(chinge->connectedBody(), scene.anchorBody);
    auto* render = scene.block->GetComponent<engine::MeshRenderer>();
    auto* crender = copy->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(render->mesh(), nullptr);
    EXPECT_EQ(crender->mesh(), render->mesh());
    EXPECT_EQ(crender->sharedMaterial(), render->sharedMaterial());
    EXPECT_EQ(w.Messages(engine::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(w.Messages(engine::LogLevel::Warning), std::vector<std::string>{});
}

TEST(LiveCopy, TheCopyHangsFromTheSameAnchorAndSwingsWithTheOriginal) {
    GameWorld w;
    HungBlock scene(w);
    w.Run(0.3);
    const float angleThen = scene.hinge->angle();
    ASSERT_LT(angleThen, -5.0f);  // turned clockwise, swinging down

    GameObject* copy = engine::LiveCopy::Clone(*scene.block, nullptr);
    auto* chinge = copy->GetComponent<engine::HingeJoint>();
    auto* crb = copy->GetComponent<engine::Rigidbody>();
    const glm::vec3 startPos = crb->position();
    w.rt->Frame(0.02);  // one fixed step
    ASSERT_TRUE(chinge->isJoined());
    // Measured from the original's pose at creation, so the same angle.
    EXPECT_NEAR(chinge->angle(), scene.hinge->angle(), 0.5f);

    for (int i = 0; i < 90; ++i) {
        w.Run(1.0 / 60.0);
        const glm::vec3 pivot{0, 5, 0};
        // Hung from the anchor: the pivot stays put and the block stays at arm's length.
        EXPECT_NEAR(glm::length(glm::vec2(chinge->connectedWorldAnchor() - pivot)), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(glm::vec2(chinge->worldAnchor() - pivot)), 0.0f, 0.05f);
        EXPECT_NEAR(glm::length(glm::vec2(crb->position() - pivot)), 2.0f, 0.05f);
        // Same pose and velocity at the copy, so the same swing.
        const glm::vec3 a = scene.block->GetComponent<engine::Rigidbody>()->position();
        EXPECT_NEAR(glm::length(glm::vec2(crb->position() - a)), 0.0f, 0.05f) << i;
    }
    EXPECT_GT(glm::length(glm::vec2(crb->position() - startPos)), 0.5f);  // it moved
    // Both pieces hang from the one anchor.
    EXPECT_EQ(chinge->connectedBody(), scene.anchorBody);
    EXPECT_EQ(scene.hinge->connectedBody(), scene.anchorBody);
    EXPECT_TRUE(scene.hinge->isJoined());

    // The original can go; the copy still hangs.
    w.rt->Destroy(scene.block);
    w.Run(0.5);
    EXPECT_TRUE(chinge->isJoined());
    EXPECT_NEAR(glm::length(glm::vec2(crb->position() - glm::vec3(0, 5, 0))), 2.0f, 0.05f);
}

TEST(LiveCopy, UnderAnotherParentKeepsTheLocalPoseAndAnInactiveObjectStaysAsleep) {
    GameWorld w;
    HookRecorder::RegisterTypes();
    HookRecorder::Log().clear();
    GameObject* source = w.rt->CreateObject("Source");
    source->transform().SetLocalPosition({1, 2, 3});
    auto* rec = source->AddComponent<HookRecorder>();
    rec->label = "Src";
    rec->SetEnabled(false);
    source->SetActive(false);
    GameObject* holder = w.rt->CreateObject("Holder");
    holder->transform().SetLocalPosition({10, 0, 0});

    HookRecorder::Log().clear();
    GameObject* copy = engine::LiveCopy::Clone(*source, &holder->transform());
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(copy->transform().position().x, 11.0f, 1e-5f);
    EXPECT_FALSE(copy->activeSelf());
    auto* crec = copy->GetComponent<HookRecorder>();
    ASSERT_NE(crec, nullptr);
    EXPECT_FALSE(crec->enabled());
    EXPECT_TRUE(HookRecorder::Log().empty());  // no hooks for an inactive copy
    copy->SetActive(true);
    EXPECT_EQ(HookRecorder::HooksOf("Src"), std::vector<std::string>{"Awake"});  // awake, still disabled

    // Surviving scene loads goes with a copy at the top of the scene.
    w.rt->MarkSurvivesLoads(source);
    EXPECT_TRUE(engine::LiveCopy::Clone(*source)->survivesLoads());
    EXPECT_FALSE(holder->survivesLoads());
    EXPECT_FALSE(engine::LiveCopy::Clone(*source, &holder->transform())->survivesLoads());
}

// The shipped templates, but for the characters: a soft body builds its ring
// of sub-bodies in code, and the copy of one would build a second ring.
// Not registered: a copy cannot make one.
class Unlisted : public engine::Component {};

TEST(LiveCopy, AssetsComeAcrossByNameOrAsTheSameValue) {
    GameWorld w;
    GameObject* speaker = w.rt->CreateObject("Speaker");
    auto* named = speaker->AddComponent<engine::AudioSource>();
    named->clip = engine::AudioClips::Get("Pop");
    ASSERT_NE(named->clip, nullptr);
    auto* made = speaker->AddComponent<engine::AudioSource>();
    made->clip = std::make_shared<engine::AudioClip>("Beep", std::vector<int16_t>(64, 100));
    speaker->AddComponent<Unlisted>();

    const engine::ComponentType* type = engine::ComponentRegistry::Get().Find("AudioSource");
    engine::SaveContext save;
    EXPECT_EQ(type->Write(*named, save).at("clip"), Json("Pop"));
    EXPECT_EQ(type->Write(*made, save).at("clip"), Json("@asset:0"));  // not one of the game's clips
    ASSERT_EQ(save.keptAssets().size(), 1u);

    GameObject* copy = engine::LiveCopy::Clone(*speaker);
    auto sources = copy->GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->clip, named->clip);
    EXPECT_EQ(sources[1]->clip, made->clip);  // the very same clip
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    const auto warnings = w.Messages(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Unlisted"), std::string::npos) << warnings[0];
}

TEST(LiveCopy, AJointWhoseConnectedBodyIsGoneStillJoinsNothing) {
    GameWorld w;
    GameObject* gone = w.rt->CreateObject("Gone");
    auto* goneBody = gone->AddComponent<engine::Rigidbody>();
    w.physics->IgnoreLayerCollision(9, 9);  // the copy falls through the original
    GameObject* block = w.rt->CreateObject("Block");
    block->SetLayer(9);
    block->AddComponent<engine::Rigidbody>();
    block->AddComponent<engine::BoxCollider>();
    auto* hinge = block->AddComponent<engine::HingeJoint>();
    hinge->SetConnectedBody(goneBody);
    w.rt->Frame(0.02);
    ASSERT_TRUE(hinge->isJoined());
    w.rt->DestroyImmediate(gone);
    w.rt->Frame(0.02);
    ASSERT_FALSE(hinge->isJoined());

    GameObject* copy = engine::LiveCopy::Clone(*block);
    auto* chinge = copy->GetComponent<engine::HingeJoint>();
    w.Run(0.2);
    EXPECT_FALSE(chinge->isJoined());  // not pinned to the world
    EXPECT_FALSE(hinge->isJoined());
    EXPECT_LT(copy->transform().position().y, -0.1f);  // falling with the original
    EXPECT_NEAR(copy->transform().position().y, block->transform().position().y, 1e-3f);
}

std::vector<std::string> ShippedTemplates() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::Root() / "templates")) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = engine::Assets::ParseFile(entry.path()).dump();
        if (text.find("\"SoftBody\"") != std::string::npos) continue;
        names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Object keys in written fields, as where they point: a path of child
// indices inside `root`'s tree, or the key itself outside it.
void Normalise(Json& j, const GameObject& root) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!engine::SaveContext::IsObjectKey(s)) return;
        std::string suffix;
        if (auto hash = s.find('#'); hash != std::string::npos) {
            suffix = s.substr(hash);
            s.resize(hash);
        }
        GameObject* o = engine::SaveContext::ObjectFromKey(s);
        if (!o || (o != &root && !o->transform().IsChildOf(root.transform()))) return;
        std::string path;
        for (const GameObject* p = o; p != &root; p = p->parent())
            path = "/" + std::to_string(p->transform().GetSiblingIndex()) + path;
        j = "inside:" + path + suffix;
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) Normalise(v, root);
    }
}

void ExpectSameTree(const GameObject& a, const GameObject& ra, const GameObject& b, const GameObject& rb) {
    SCOPED_TRACE(a.name());
    EXPECT_EQ(b.name(), a.name());
    EXPECT_EQ(b.tag(), a.tag());
    EXPECT_EQ(b.layer(), a.layer());
    EXPECT_EQ(b.activeSelf(), a.activeSelf());
    const auto& registry = engine::ComponentRegistry::Get();
    ASSERT_EQ(b.components().size(), a.components().size());
    for (size_t i = 0; i < a.components().size(); ++i) {
        const engine::ComponentType* type = registry.TypeOf(*a.components()[i]);
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(registry.TypeOf(*b.components()[i]), type);
        engine::SaveContext sa, sb;
        Json ja = type->Write(*a.components()[i], sa);
        Json jb = type->Write(*b.components()[i], sb);
        Normalise(ja, ra);
        Normalise(jb, rb);
        EXPECT_TRUE(JsonNear(jb, ja, type->name));
    }
    ASSERT_EQ(b.transform().childCount(), a.transform().childCount());
    for (size_t i = 0; i < a.transform().childCount(); ++i)
        ExpectSameTree(a.transform().GetChild(i)->gameObject(), ra, b.transform().GetChild(i)->gameObject(), rb);
}

struct LiveCopyShipped : ::testing::TestWithParam<std::string> {
    GameWorld w;
};

// Every shipped template's instance, awake, copies with no error: the copy's
// tree, components and fields are the original's, and both run on.
TEST_P(LiveCopyShipped, AnInstanceCopiesWithItsFieldsAndNoError) {
    // The game's event bus, which props look for when they wake.
    w.rt->CreateObject("Bus")->AddComponent<Velmo::Tech::EventManager>();
    GameObject* original = engine::Assets::LoadTemplate(GetParam())->Instantiate(*w.rt, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    const auto warningsBefore = w.Messages(engine::LogLevel::Warning);
    GameObject* copy = engine::LiveCopy::Clone(*original, nullptr);
    ExpectSameTree(*original, *original, *copy, *copy);
    w.Run(0.1);
    EXPECT_EQ(w.Messages(engine::LogLevel::Error), std::vector<std::string>{});
    // Nothing left out: a warning of the copy is one the original gave too.
    const auto warnings = w.Messages(engine::LogLevel::Warning);
    for (size_t i = warningsBefore.size(); i < warnings.size(); ++i)
        EXPECT_NE(std::find(warningsBefore.begin(), warningsBefore.end(), warnings[i]), warningsBefore.end())
            << warnings[i];
}

INSTANTIATE_TEST_SUITE_P(Templates, LiveCopyShipped, ::testing::ValuesIn(ShippedTemplates()),
                         [](const auto& info) { return info.param; });

}  // namespace
