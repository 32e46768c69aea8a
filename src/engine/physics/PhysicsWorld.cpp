/*
 * Owns the Box2D world and keeps it and the scene's Transforms in agreement. Components join and
 * leave through the Add and Remove methods, which mostly set flags; SyncTransforms later does the
 * work in a fixed order of filters, bodies, shapes, masses and joints. FixedStep syncs, turns
 * requested moves into velocities, steps Box2D, restores the velocities, writes poses back to the
 * Transforms and then delivers contact reports. The change counts saved after the write-back keep
 * physics' own writes from looking like game changes at the next sync.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointReleaser.h"
#include "engine/physics/LayerFilter.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
PhysicsWorld* g_world = nullptr;
constexpr float kDefaultGravityY = -9.81f;

// Counts the ancestors: 0 for a root, 2 for a grandchild of one.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}
}  // namespace

// Removes in constant time by moving the last item into the gap, so list order is not kept.
// Removing a from [a, b, c] leaves [c, b], and c's index_ changes from 2 to 0. Each item's index_
// must match its slot.
template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& list, T& item) {
    const size_t i = item.index_;
    // An item that isn't in this list at its recorded index is left alone.
    if (i >= list.size() || list[i] != &item) return;
    list[i] = list.back();
    list[i]->index_ = i;
    list.pop_back();
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, kDefaultGravityY))),
      filter_(std::make_unique<LayerFilter>()),
      recorder_(std::make_unique<ContactRecorder>()),
      releaser_(std::make_unique<JointReleaser>()) {
    world_->SetContactFilter(filter_.get());
    world_->SetContactListener(recorder_.get());
    world_->SetDestructionListener(releaser_.get());
    b2BodyDef ground;
    // A default body definition makes a static body at the origin. It stands in as the connected
    // end of joints that have no connected body, and bodyCount leaves it out.
    ground_ = world_->CreateBody(&ground);
    g_world = this;
    // Comes last because adopting creates bodies, which needs the Box2D world to be in place.
    Adopt();
}

PhysicsWorld::~PhysicsWorld() {
    if (Runtime* rt = Runtime::Current()) rt->RemoveSystem(this);
    // Components outlive the world: leave none of them pointing into it.
    for (Rigidbody* rb : bodies_) {
        rb->transform().RemoveMirror();
        rb->body_ = nullptr;
        rb->world_ = nullptr;
        rb->colliders_.clear();
        rb->moving_ = rb->movePosition_ = rb->moveRotation_ = false;
    }
    for (Collider* c : colliders_) {
        c->transform().RemoveMirror();
        c->body_ = nullptr;
        c->rb_ = nullptr;
        c->ownsBody_ = false;
        c->fixtures_.clear();
        c->pairs_.clear();
        c->world_ = nullptr;
        c->dirty_ = true;
    }
    for (Joint* j : joints_) {
        j->joint_ = nullptr;
        j->world_ = nullptr;
        j->needsBuild_ = false;
    }
    recorder_->Clear();
    // The listeners and the filter are separate objects, so the Box2D world lets go of them before
    // it is freed.
    world_->SetDestructionListener(nullptr);
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
    // A world made after this one has already taken the pointer over and must keep it.
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

// Takes in components that were enabled before this world existed. Those with a world_ are
// skipped, so none is listed twice. Bodies come first, then colliders and joints.
void PhysicsWorld::Adopt() {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    for (Rigidbody* rb : rt->FindAll<Rigidbody>())
        if (rb->isActiveAndEnabled() && !rb->world_) AddBody(*rb);
    for (Collider* c : rt->FindAll<Collider>())
        if (c->isActiveAndEnabled() && !c->world_) AddCollider(*c);
    for (Joint* j : rt->FindAll<Joint>())
        if (j->isActiveAndEnabled() && !j->world_) AddJoint(*j);
}

// ------------------------------------------------------------------ settings

void PhysicsWorld::OnSceneSettings(const nlohmann::json& settings) {
    // Start from the defaults, so that gravity and ignored layers from the scene before do not
    // carry over when this one leaves them out. Below, a bad entry is logged and skipped while the
    // others still apply.
    SetGravity({0.0f, kDefaultGravityY});
    filter_->Reset();
    refilter_ = true;
    if (!settings.is_object() || !settings.contains("physics")) return;
    const nlohmann::json& p = settings["physics"];
    if (!p.is_object()) {
        Log::Error("scene settings: \"physics\" must be an object");
        return;
    }
    for (auto it = p.begin(); it != p.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (it.key() == "gravity") {
            // Within 1000 units/s^2 on each axis: beyond that bodies leave the
            // world's numbers in a step or two.
            const auto component = [](const nlohmann::json& j) {
                return j.is_number() && std::abs(j.get<double>()) <= 1000.0;
            };
            if (!v.is_array() || v.size() != 2 || !component(v[0]) || !component(v[1])) {
                Log::Error("scene settings: physics.gravity: expected [x, y], each within -1000 and 1000");
                continue;
            }
            SetGravity({v[0].get<float>(), v[1].get<float>()});
        } else if (it.key() == "ignoreLayerCollisions") {
            if (!v.is_array()) {
                Log::Error("scene settings: physics.ignoreLayerCollisions: expected a list of [layer, layer]");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const nlohmann::json& pair = v[i];
                auto layer = [](const nlohmann::json& j) {
                    return j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < kLayers;
                };
                if (!pair.is_array() || pair.size() != 2 || !layer(pair[0]) || !layer(pair[1])) {
                    Log::Error("scene settings: physics.ignoreLayerCollisions[" + std::to_string(i) +
                               "]: expected [layer, layer] with layers 0 to 31");
                    continue;
                }
                // The matrix is kept symmetric: [3, 5] sets bit 5 in row 3 and bit 3 in row 5.
                filter_->SetIgnore(pair[0].get<int>(), pair[1].get<int>(), true);
            }
        } else if (it.key() == "ignoreLayers") {
            // Layers that collide with nothing at all (a drawing surface, a marker).
            if (!v.is_array()) {
                Log::Error("scene settings: physics.ignoreLayers: expected a list of layers");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number_integer() || v[i].get<int>() < 0 || v[i].get<int>() >= kLayers) {
                    Log::Error("scene settings: physics.ignoreLayers[" + std::to_string(i) + "]: expected a layer 0 to 31");
                    continue;
                }
                // The loop includes the layer itself, so two objects on it ignore each other as
                // well.
                for (int other = 0; other < kLayers; ++other) filter_->SetIgnore(v[i].get<int>(), other, true);
            }
        } else {
            Log::Error("scene settings: physics." + it.key() + ": unknown key");
        }
    }
}

glm::vec2 PhysicsWorld::gravity() const { return plane::ToVec2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(const glm::vec2& g) {
    world_->SetGravity(plane::ToB2(g));
    // Box2D doesn't move sleeping bodies, so without this those at rest would not feel the new
    // gravity.
    for (Rigidbody* rb : bodies_) rb->body_->SetAwake(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) {
        Log::Error("IgnoreLayerCollision: layers go from 0 to 31, not " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    // Setting the same value again must not cause every fixture to be refiltered at the next sync.
    if (filter_->Ignored(a, b) == ignore) return;
    filter_->SetIgnore(a, b, ignore);
    refilter_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // The range check has to come before the lookup, which indexes and shifts by these numbers
    // unchecked.
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
    return filter_->Ignored(a, b);
}

void PhysicsWorld::SetAllowSleeping(bool allow) { world_->SetAllowSleeping(allow); }

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount() - 1; }
int PhysicsWorld::jointCount() const { return world_->GetJointCount(); }
int PhysicsWorld::contactCount() const { return world_->GetContactCount(); }

// ------------------------------------------------------------------ membership

void PhysicsWorld::AddBody(Rigidbody& rb) {
    rb.world_ = this;
    rb.index_ = bodies_.size();
    bodies_.push_back(&rb);
    // From here on, changes to this Transform count towards mirroredChangeCount, which is what
    // SyncTransforms looks at. RemoveBody takes the mark off again.
    rb.transform().AddMirror();
    rb.CreateBody(*this);
    // Colliders already listed on or below this object may have been built for another host; the
    // new body can now claim them.
    RehomeColliders(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    // Its colliders go back to a body further up, or to static bodies, at the next sync.
    auto colliders = std::move(rb.colliders_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    rb.colliders_.clear();
    for (Collider* c : colliders) {
        c->Unbuild();
        c->dirty_ = true;
        shapesDirty_ = true;
    }
    if (rb.moving_) {
        // ApplyMoves and EndMoves use the body of each listed mover without a check, so it must
        // leave the list before its body is destroyed.
        movers_.erase(std::remove(movers_.begin(), movers_.end(), &rb), movers_.end());
        rb.moving_ = rb.movePosition_ = rb.moveRotation_ = false;
    }
    rb.DestroyBody();
    rb.transform().RemoveMirror();
    SwapRemove(bodies_, rb);
    rb.world_ = nullptr;
}

void PhysicsWorld::RehomeColliders(Rigidbody& rb) {
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
        // Colliders that belong to no world or another one, already wait for a build, or already
        // sit on this body need nothing.
        if (c->world_ != this || c->dirty_ || c->rb_ == &rb) continue;
        // The host is looked up afresh for each one. If it is still the same, for example a nearer
        // body in between, the built shape stays.
        if (c->FindHost() != c->rb_) {
            c->Unbuild();
            c->dirty_ = true;
            shapesDirty_ = true;
        }
    }
}

void PhysicsWorld::AddCollider(Collider& c) {
    c.world_ = this;
    c.index_ = colliders_.size();
    // No shape is made yet; the flags leave that to the next sync, when the Transforms may have
    // been set up further.
    c.dirty_ = true;
    shapesDirty_ = true;
    colliders_.push_back(&c);
    c.transform().AddMirror();
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    c.Unbuild();
    recorder_->DropCollider(c);
    c.transform().RemoveMirror();
    SwapRemove(colliders_, c);
    c.world_ = nullptr;
}

void PhysicsWorld::AddJoint(Joint& j) {
    j.world_ = this;
    j.index_ = joints_.size();
    joints_.push_back(&j);
    // Flag and count go up together here and come down together in RemoveJoint and SyncTransforms.
    // If they drifted apart, a sync could miss a waiting joint or never take its early exit.
    j.needsBuild_ = true;
    ++pendingJoints_;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    j.DestroyJoint();
    if (j.needsBuild_) {
        j.needsBuild_ = false;
        --pendingJoints_;
    }
    SwapRemove(joints_, j);
    j.world_ = nullptr;
}

void PhysicsWorld::AddMover(Rigidbody& rb) {
    // Listed twice, a body would have its move velocity saved as its original one by the second
    // pass in ApplyMoves, and EndMoves would then restore the wrong value.
    if (rb.moving_) return;
    rb.moving_ = true;
    movers_.push_back(&rb);
}

// ------------------------------------------------------------------ step

void PhysicsWorld::SyncTransforms() {
    HW_ASSERT(!world_->IsLocked(), "game code never runs inside a physics step: reports are delivered after it");
    // Only transforms with a body or a shape in their subtree count here: a
    // moved hand sprite or interface panel leaves physics in sync.
    const bool moved = Transform::mirroredChangeCount() != syncedMirroredChanges_;
    // The cheap way out when nothing changed. A joint that can't be built stays pending, so while
    // one waits each sync goes past this line.
    if (!moved && !refilter_ && !shapesDirty_ && !massDirty_ && pendingJoints_ == 0) return;
    ++syncCounts_.passes;
    // Keep the old count for the ChangedSince tests below, then record the new one before any work
    // is done.
    const uint64_t since = syncedChanges_;
    syncedChanges_ = Transform::changeCount();
    syncedMirroredChanges_ = Transform::mirroredChangeCount();
    const bool shapes = shapesDirty_;
    // Cleared before the builds, so a request raised while they run is still there for the next
    // sync.
    shapesDirty_ = false;
    if (refilter_) {
        refilter_ = false;
        for (Collider* c : colliders_)
            for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    // Bodies whose Transform game code changed since the last sync; the stamp
    // tells a real move from a value set again.
    if (moved) {
        // A cached frame may date from before its parent moved, so each pass starts without one.
        frame_.Forget();
        for (Rigidbody* rb : bodies_) {
            const Transform& t = rb->transform();
            if (!t.ChangedSince(since)) continue;
            const ParentFrame& frame = frame_.Of(t.parent());
            if (!rb->stamp_.Matches(t, frame)) {
                rb->Teleport(frame);
                ++syncCounts_.pushes;
            }
        }
    }
    if (moved || shapes) {
        frame_.Forget();
        for (size_t i = 0; i < colliders_.size(); ++i) {
            Collider* c = colliders_[i];
            if (c->dirty_) {
                // Bodies have been moved by now, so a shape is built against its host's up-to-date
                // pose.
                c->Build();
                continue;
            }
            const Transform& t = c->transform();
            if (!moved || !t.ChangedSince(since)) continue;
            const ParentFrame& frame = frame_.Of(t.parent());
            // Level code scales props after placing them, and may re-parent them.
            // (The same product as Transform::lossyScale, so it compares exactly.)
            const glm::vec3 scale = t.parent() ? frame.lossyScale() * t.localScale() : t.localScale();
            // A built shape was made for one scale and one parent, so a change in either calls for
            // a new shape rather than a moved one.
            if (scale != c->builtScale_ || t.parent() != c->builtParent_) {
                c->Build();
                ++syncCounts_.pushes;
                continue;
            }
            // A collider on a child of the body's object is fixed to the body at its local pose,
            // so moving the child rebuilds the shape. On the body's own object, the Teleport above
            // has already dealt with the move.
            if (c->rb_ && &c->rb_->gameObject() != &c->gameObject() &&
                (t.localPosition() != c->builtLocalPosition_ || t.localRotation() != c->builtLocalRotation_)) {
                c->Build();
                ++syncCounts_.pushes;
                continue;
            }
            // A collider with a body of its own just has that body moved; the shape stays. The
            // stamp filters out Transforms set again to the same pose.
            if (c->ownsBody_) {
                if (!c->stamp_.Matches(t, frame)) {
                    c->stamp_.Take(t, frame);
                    c->body_->SetTransform(plane::ToB2(t.position()), plane::AngleOf(t.rotation()));
                    ++syncCounts_.pushes;
                    // Whatever rests on a static body that moved has to notice.
                    for (b2ContactEdge* e = c->body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
                }
            }
            const int layer = c->gameObject().layer();
            if (layer != c->layer_) c->ApplyLayer(layer);
        }
    }
    // Runs after the shapes, so a mass change flagged while they were built is applied in the same
    // sync.
    if (massDirty_) {
        massDirty_ = false;
        for (Rigidbody* rb : bodies_)
            if (rb->massDirty_) rb->ApplyMass();
    }
    if (pendingJoints_ > 0) {
        // Joints come last because their anchors are converted with the bodies' current poses. One
        // whose TryBuild fails keeps its flag and its place in the count.
        for (size_t i = 0; i < joints_.size(); ++i) {
            Joint* j = joints_[i];
            if (j->needsBuild_ && j->TryBuild()) {
                j->needsBuild_ = false;
                --pendingJoints_;
            }
        }
    }
}

// Turns each requested move into the velocity that covers it in one step, so that the body sweeps
// there and meets contacts on the way. From x = 1 to x = 2 with dt = 0.02 that is 50 units per
// second. Dividing by dt relies on FixedStep having turned away zero.
void PhysicsWorld::ApplyMoves(float dt) {
    for (Rigidbody* rb : movers_) {
        b2Body* b = rb->body_;
        rb->savedVelocity_ = plane::ToVec2(b->GetLinearVelocity());
        rb->savedAngularVelocity_ = b->GetAngularVelocity();
        if (rb->movePosition_) b->SetLinearVelocity(plane::ToB2((rb->moveTarget_ - plane::ToVec2(b->GetPosition())) / dt));
        // The remainder picks the shorter way round: from 350 to 10 degrees the difference of -340
        // becomes +20.
        if (rb->moveRotation_) b->SetAngularVelocity(std::remainder(rb->moveAngle_ - b->GetAngle(), 2.0f * b2_pi) / dt);
        b->SetAwake(true);
    }
}

// Puts back the velocity held before the step, so that a move doesn't leave the body flying on.
// Whichever of position or rotation was not being moved keeps what the step gave it.
void PhysicsWorld::EndMoves() {
    for (Rigidbody* rb : movers_) {
        b2Body* b = rb->body_;
        if (rb->movePosition_) b->SetLinearVelocity(plane::ToB2(rb->savedVelocity_));
        if (rb->moveRotation_) b->SetAngularVelocity(rb->savedAngularVelocity_);
        rb->moving_ = rb->movePosition_ = rb->moveRotation_ = false;
    }
    movers_.clear();
}

void PhysicsWorld::WriteBack() {
    nested_.clear();
    for (Rigidbody* rb : bodies_) {
        const bool awake = rb->body_->IsAwake();
        // A body that just fell asleep still has the last move of its step to show.
        const bool moved = awake || rb->wasAwake_;
        rb->wasAwake_ = awake;
        const Transform& t = rb->transform();
        if (t.parent()) {
            // Nested bodies are gathered even when they did not move, since a parent's new pose
            // may have carried them along.
            nested_.push_back({Depth(t), rb->index_, rb, moved});
        } else if (moved) {
            // A root's local pose is its world pose, so it can be written at once, before any
            // nested body needs it.
            rb->WritePose(frame_.Of(nullptr));
        }
    }
    if (nested_.empty()) return;
    // Parents before children, so that a child body's pose is taken relative
    // to where its parent's body has just been put: by depth, and in list
    // order within a depth (the order they were gathered in, so a stable
    // pass by depth keeps it).
    int deepest = 0;
    bool sorted = true;
    for (size_t i = 0; i < nested_.size(); ++i) {
        deepest = std::max(deepest, nested_[i].depth);
        if (i > 0 && nested_[i].depth < nested_[i - 1].depth) sorted = false;
    }
    if (!sorted) {
        // A counting sort by depth. Depths 2, 1, 2 give starts of [0, 0, 1, 3] after the running
        // sum: depth 1 begins at slot 0 and depth 2 at slot 1, so the result is 1, 2, 2 with the
        // two deeper ones in their old order. The extra slot leaves room for counting at depth +
        // 1.
        depthStarts_.assign(static_cast<size_t>(deepest) + 2, 0);
        for (const NestedWrite& w : nested_) ++depthStarts_[static_cast<size_t>(w.depth) + 1];
        for (size_t d = 1; d < depthStarts_.size(); ++d) depthStarts_[d] += depthStarts_[d - 1];
        byDepth_.resize(nested_.size());
        for (const NestedWrite& w : nested_) byDepth_[depthStarts_[static_cast<size_t>(w.depth)]++] = w;
        // Swapping instead of copying lets both vectors keep their storage for later steps.
        nested_.swap(byDepth_);
    }
    frame_.Forget();
    int depth = nested_.front().depth;
    for (const NestedWrite& w : nested_) {
        // Bodies one level up may just have moved: their children's frames are new.
        if (w.depth != depth) {
            depth = w.depth;
            frame_.Forget();
        }
        Rigidbody* rb = w.rb;
        const ParentFrame& frame = frame_.Of(rb->transform().parent());
        // A sleeping body whose parent's body moved was carried along: put it back.
        if (w.moved || !rb->stamp_.Matches(rb->transform(), frame)) rb->WritePose(frame);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    // Zero, negative and NaN steps do nothing, not even a sync.
    if (!(dt > 0.0f)) return;
    SyncTransforms();
    ApplyMoves(dt);
    recorder_->BeginStep();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    // The velocities are restored before poses are written back, so code that runs from here on
    // sees a body's own velocity, not the one made up for its move.
    EndMoves();
    WriteBack();
    // The poses just written are physics' own: only later changes need a sync.
    syncedChanges_ = Transform::changeCount();
    syncedMirroredChanges_ = Transform::mirroredChangeCount();
    steppedThisFrame_ = true;
    // Delivered last, when Box2D is unlocked and the Transforms are current. Whatever the
    // receivers change comes after the counts saved above, so the next sync picks it up.
    recorder_->Deliver();
}

// Emits once however many fixed steps the frame ran, and not at all if there was none.
void PhysicsWorld::AfterFixedSteps() {
    if (!steppedThisFrame_) return;
    steppedThisFrame_ = false;
    stepped_.Emit();
}

Subscription PhysicsWorld::OnStepped(std::function<void()> listener) { return stepped_.Connect(std::move(listener)); }

}  // namespace engine
