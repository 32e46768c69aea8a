/*
 * Turns level data into scene objects under one root, after removing an existing root of that
 * name. The head/body pairs are built before the second list of props, because goal colliders and
 * ropes attach to them. Those props are then created in list order, because a rope names its
 * target by an index into the ones already made. A mismatch is thrown as a ContentError from any
 * depth and caught in Build, which logs it and still goes on to frame the camera.
 */
#include "play/LevelBuilder.h"

#include <map>
#include <stdexcept>

#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "characters/HelpBubble.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/ContentError.h"
#include "presentation/CameraFit.h"
#include "ropes/RopeHook.h"

namespace {
using PropName = GameConstant::PropName;

using Velmo::Tech::ContentError;

// Both pointers stay null when the level has no such pair, and the prop loop tests them before it
// attaches anything.
struct Pair {
    engine::GameObject* head = nullptr;
    engine::GameObject* body = nullptr;
};

// Looks the pair up by name, places both objects under the root and links their components in both
// directions. The text in `which` serves only to name the pair in error messages.
Pair BuildPair(engine::Runtime& rt, engine::Transform& root,
               const std::map<GameConstant::HeadBodyName, GameConstant::HeadBodyPair>& table,
               GameConstant::HeadBodyName name, const LevelConfig::TransformConfig& headPose,
               const LevelConfig::TransformConfig& bodyPose, const char* which) {
    auto it = table.find(name);
    // This test comes before anything is created, so a missing table entry or template leaves no
    // half-built pair.
    if (it == table.end() || !it->second.headTemplate || !it->second.bodyTemplate)
        throw ContentError(std::string(which) + ": GameConstant has no templates for HeadBodyName " +
                           std::string(engine::EnumName(name)));
    Pair p;
    p.body = it->second.bodyTemplate->Instantiate(rt, &root);
    p.body->transform().SetPosition(bodyPose.position);
    p.body->transform().SetRotation(engine::EulerToQuat(bodyPose.rotation));
    p.head = it->second.headTemplate->Instantiate(rt, headPose.position, engine::EulerToQuat(headPose.rotation), &root);
    // The components can be checked only once the objects exist, so a template that lacks one
    // throws with both objects already under the root.
    auto* head = p.head->GetComponent<Head>();
    auto* body = p.body->GetComponent<HeadlessBody>();
    if (!head) throw ContentError(std::string(which) + ": head template \"" + it->second.headTemplate->name() + "\" has no Head");
    if (!body)
        throw ContentError(std::string(which) + ": body template \"" + it->second.bodyTemplate->name() +
                           "\" has no HeadlessBody");
    head->SetHeadlessBody(body);
    body->SetHead(head);
    // A head template cannot point at the scene's help bubble; the head gets it here.
    if (!head->helpBlob) head->helpBlob = rt.FindFirst<HelpBubble>();
    return p;
}
}  // namespace

void LevelBuilder::Build(const LevelConfig& levelConfig, const GameConstant& gameConstant) {
    // Without a running runtime there is no scene to build in, and the call ends without a log
    // entry.
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    // The old root goes before the new one is created, so building again replaces the level
    // instead of stacking a second one under the same name.
    if (engine::GameObject* old = rt->Find("LEVEL")) rt->DestroyImmediate(old);
    engine::GameObject* rootObject = rt->CreateObject("LEVEL");
    engine::Transform& root = rootObject->transform();
    try {
        std::map<GameConstant::HeadBodyName, GameConstant::HeadBodyPair> pairs;
        // If a name is listed twice, the later entry replaces the earlier one. The prop table
        // below behaves the same way.
        for (const auto& p : gameConstant.HeadBodyPairs) pairs[p.headBodyName] = p;

        // These props carry their own template and only a position and rotation. They are not
        // added to `created`, so a rope's target index does not count them.
        for (size_t i = 0; i < levelConfig.propConfigs.size(); ++i) {
            const auto& pc = levelConfig.propConfigs[i];
            if (!pc.template_) throw ContentError("propConfigs[" + std::to_string(i) + "] has no template");
            engine::GameObject* o = pc.template_->Instantiate(*rt, &root);
            o->transform().SetPosition(pc.position);
            o->transform().SetRotation(engine::EulerToQuat(pc.rotation));
        }

        Pair first;
        if (levelConfig.hasHeadBody)
            first = BuildPair(*rt, root, pairs, levelConfig.headBodyName, levelConfig.headTransformConfig,
                              levelConfig.bodyTransformConfig, "first pair");
        Pair second;
        if (levelConfig.hasSecondHeadBody)
            second = BuildPair(*rt, root, pairs, levelConfig.headBodyName2, levelConfig.headTransformConfig2,
                               levelConfig.bodyTransformConfig2, "second pair");

        std::map<PropName, engine::TemplateRef> props;
        for (const auto& p : gameConstant.PropToObjects) props[p.PropName_] = p.PropObject;
        // Every pass of the loop below adds one object or throws, so created[k] is the object made
        // from propConfigV2s[k]. The rope indices rely on this.
        std::vector<engine::GameObject*> created;

        for (size_t i = 0; i < levelConfig.propConfigV2s.size(); ++i) {
            const auto& e = levelConfig.propConfigV2s[i];
            const std::string where = "propConfigV2s[" + std::to_string(i) + "]";
            auto it = props.find(e.PropName);
            if (it == props.end() || !it->second)
                throw ContentError(where + ": GameConstant has no template for PropName " +
                                   std::string(engine::EnumName(e.PropName)));
            engine::Transform* parent = &root;
            // Only a goal collider can leave the root. The flags speak of heads, but the parent is
            // the body of that pair, and ParentHead1 wins if both flags are set.
            if (e.PropName == PropName::GoalCollider) {
                if (e.ParentHead1) {
                    if (!first.body) throw ContentError(where + ": ParentHead1 on a level without a head/body pair");
                    parent = &first.body->transform();
                } else if (e.ParentHead2) {
                    if (!second.body) throw ContentError(where + ": ParentHead2 on a level without a second pair");
                    parent = &second.body->transform();
                }
            }
            engine::GameObject* o = it->second->Instantiate(*rt, parent);
            o->transform().SetPosition(e.Position);
            o->transform().SetLocalScale(e.Scale);
            o->transform().SetRotation(engine::EulerToQuat(e.Rotation));
            created.push_back(o);

            // Ropes are built in the same pass as the props, so the target has to exist by now.
            if (e.PropName == PropName::RopeHingePoint) {
                auto* hook = o->GetComponent<RopeHook>();
                if (!hook) throw ContentError(where + ": the RopeHingePoint template has no HingeRopeHook");
                if (e.ShouldAttachToGoalTarget) {
                    if (!first.head) throw ContentError(where + ": a rope to the head on a level without a head/body pair");
                    // A rope marked for the goal target takes the head of the first pair, also on
                    // a level with two pairs.
                    hook->BuildRope(first.head, rootObject);
                } else {
                    const int index = e.PropIndexToSearchForTarget;
                    // Tested before the cast to size_t, where a negative index would become a huge
                    // one. With four objects created so far, indices 0 to 3 pass and 5 throws.
                    if (index < 0 || index >= static_cast<int>(created.size()))
                        throw ContentError(where + ": PropIndexToSearchForTarget " + std::to_string(index) +
                                           " is not a prop placed before it");
                    hook->SearchForTargetAndBuildRope(created[static_cast<size_t>(index)], rootObject,
                                                      e.ChildMarkerIndex);
                }
            }
        }
    } catch (const ContentError& e) {
        engine::Log::Error(std::string("level build stopped: ") + e.what());
    }
    // The camera frames what was placed, also of a level whose build stopped.
    if (CameraFit* fit = CameraFit::OnMainCamera()) fit->SetPlayBounds(CameraFit::PlayBoundsOf(*rootObject));
}
