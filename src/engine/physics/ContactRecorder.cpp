/*
 * Turns Box2D's contact callbacks into one record per pair of colliders, then sends reports from
 * those records once the step is over. The begin, end and solve callbacks only update counts,
 * points and impulses; Deliver compares them with the state at the last delivery and picks enter,
 * stay or exit. A pair lives in a slot of pairs_, and both colliders hold links with that slot's
 * index, so the links and the free list must change together. BeginStep has to run before each
 * Box2D step, because the step number tells fresh points and impulses from old ones.
 */
#include "engine/physics/ContactRecorder.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// The hooks that read a pair's points and impulse.
constexpr uint16_t kTouchHooks = Component::kCollisionEnter | Component::kCollisionStay;
}  // namespace

// Fills the hole with the last link, so removal needs no shifting but the order of the links is
// not kept. Without a match nothing changes.
void ContactRecorder::Unlink(Collider& c, uint32_t index) {
    auto& list = c.pairs_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].index == index) {
            list[i] = list.back();
            list.pop_back();
            return;
        }
}
ContactRecorder::Pair* ContactRecorder::Find(b2Contact* contact, bool& flipped, uint32_t* index) {
    Collider* ca = ColliderOf(contact->GetFixtureA());
    Collider* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return nullptr;
    // Look through the shorter list of partners; a static floor has many.
    const bool fromA = ca->pairs_.size() <= cb->pairs_.size();
    const Collider* partner = fromA ? cb : ca;
    for (const Collider::PairLink& link : (fromA ? ca : cb)->pairs_) {
        if (link.other != partner) continue;
        Pair& p = pairs_[link.index];
        // The pair keeps the order of the contact that created it, while Box2D may order the
        // fixtures of another contact between the same colliders the other way round.
        flipped = p.a != ca;
        if (index) *index = link.index;
        return &p;
    }
    return nullptr;
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    bool flipped = false;
    uint32_t index = 0;
    Pair* p = Find(contact, flipped, &index);
    if (!p) {
        Collider* ca = ColliderOf(contact->GetFixtureA());
        Collider* cb = ColliderOf(contact->GetFixtureB());
        if (!ca || !cb) return;
        // Freed slots are taken first. Slots are not moved or erased one by one, as that would
        // break the indices held in the colliders' links.
        if (free_.empty()) {
            index = static_cast<uint32_t>(pairs_.size());
            pairs_.emplace_back();
        } else {
            index = free_.back();
            free_.pop_back();
        }
        // Taken only after the possible growth above, which can move the whole array. The reset
        // clears what the slot's former pair left behind.
        p = &pairs_[index];
        *p = Pair{};
        p->a = ca;
        p->b = cb;
        p->live = true;
        ca->pairs_.push_back({cb, index});
        cb->pairs_.push_back({ca, index});
        flipped = false;
    }
    p->trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Only the first contact after a time apart sets the velocity; further shapes of the same pair
    // touching later must not overwrite it. If the pair's b is fixture A at 2 m/s and its a is at
    // rest, rel is -2 and is turned to +2, b minus a.
    if (p->touching == 0 && !p->wasTouching && !p->began) {
        const b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        const b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
        const glm::vec2 rel = plane::ToVec2(vb - va);
        p->enterVelocity = flipped ? -rel : rel;
    }
    ++p->touching;
    p->began = true;
    // These points serve until the solver reports on the pair: the first PostSolve of the step
    // discards them. Once it has run, its own points stand and none are added here.
    if (!p->trigger && p->solvedStep != step_ && Heard(*p, kTouchHooks)) {
        if (p->pointsStep != step_) {
            p->pointsStep = step_;
            p->pointCount = 0;
        }
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        AddPoints(*p, contact, wm, flipped);
    }
}

void ContactRecorder::EndContact(b2Contact* contact) {
    bool flipped = false;
    // A contact whose pair was already dropped finds nothing and is ignored, and the count cannot
    // go below zero.
    if (Pair* p = Find(contact, flipped); p && p->touching > 0) --p->touching;
}

void ContactRecorder::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    bool flipped = false;
    Pair* p = Find(contact, flipped);
    // Points and impulse are read by contact reports only.
    if (!p || !Heard(*p, kTouchHooks)) return;
    // The first solved contact of the step starts afresh; later ones of the same pair add to its
    // impulse and points.
    if (p->solvedStep != step_) {
        p->solvedStep = step_;
        p->pointsStep = step_;
        p->pointCount = 0;
        p->impulse = {0.0f, 0.0f};
    }
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Vec2 n = wm.normal;  // from A to B
    // This must be the tangent direction Box2D's solver uses, or friction would get the wrong
    // sign. With n = (0, 1), t is (1, 0), so a normal impulse of 2 and a tangent one of 0.5 sum to
    // (0.5, 2) on B.
    const b2Vec2 t(n.y, -n.x);
    b2Vec2 sum(0.0f, 0.0f);
    for (int32 i = 0; i < impulse->count; ++i) sum += impulse->normalImpulses[i] * n + impulse->tangentImpulses[i] * t;
    const glm::vec2 onB = plane::ToVec2(sum);
    p->impulse += flipped ? -onB : onB;
    AddPoints(*p, contact, wm, flipped);
}

void ContactRecorder::AddPoints(Pair& p, b2Contact* contact, const b2WorldManifold& wm, bool flipped) {
    const int32 count = contact->GetManifold()->pointCount;
    const glm::vec3 normal = plane::ToVec3(flipped ? -wm.normal : wm.normal);
    // Points beyond kMaxPoints are left out, while the impulse still counts every contact.
    for (int32 i = 0; i < count && p.pointCount < kMaxPoints; ++i)
        p.points[p.pointCount++] = {plane::ToVec3(wm.points[i]), normal, wm.separations[i]};
}

// Both links go before the slot is offered for reuse; a link left behind would lead to some later
// pair.
void ContactRecorder::Release(uint32_t index) {
    Pair& p = pairs_[index];
    Unlink(*p.a, index);
    Unlink(*p.b, index);
    p.live = false;
    free_.push_back(index);
}

void ContactRecorder::DropCollider(Collider& c) {
    for (const Collider::PairLink& link : c.pairs_) {
        // Only the partner's list is edited here: removing from c's own list would disturb the
        // loop running over it, so that list is emptied at the end.
        if (link.other != &c) Unlink(*link.other, link.index);
        pairs_[link.index].live = false;
        free_.push_back(link.index);
    }
    c.pairs_.clear();
}

void ContactRecorder::Clear() {
    pairs_.clear();
    free_.clear();
}

void ContactRecorder::Deliver() {
    // No contact begins outside Box2D's step, so the list does not grow here;
    // handlers can only drop pairs.
    for (uint32_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.live) continue;
        const bool now = p.touching > 0;
        const bool enter = !p.wasTouching && p.began;
        const bool stay = p.wasTouching && now;
        // A pair that began and ended since the last delivery has enter true and now false, so it
        // gets enter and then exit. One that parted and met again within a step gets just a stay.
        const bool exit = (p.wasTouching || enter) && !now;
        // The state is settled before the handlers run; the three flags above already hold what
        // this delivery needs.
        p.wasTouching = now;
        p.began = false;
        if (enter) Send(p, Kind::Enter);
        if (stay) Send(p, Kind::Stay);
        if (exit) Send(p, Kind::Exit);
        // A handler may have dropped the pair, which has then freed its slot already. Releasing it
        // again would list the index twice and give one slot to two pairs.
        if (p.live && !now) Release(i);
    }
}

// Joins the hooks of the active components on the collider's object and its body's object, and
// caches the result on the collider. The cache holds until the global change count moves or the
// collider gets another body, so busy contacts do not walk the components each time.
bool ContactRecorder::PartyHears(Collider& c, uint16_t hooks) {
    if (c.heardAt_ != Component::hearingChanges() || c.heardRb_ != c.rb_) {
        uint16_t heard = 0;
        auto add = [&heard](const GameObject& o) {
            for (const auto& comp : o.components())
                if (comp->isActiveAndEnabled()) heard |= comp->heardHooks();
        };
        add(c.gameObject());
        if (c.rb_ && &c.rb_->gameObject() != &c.gameObject()) add(c.rb_->gameObject());
        c.heard_ = heard;
        c.heardAt_ = Component::hearingChanges();
        c.heardRb_ = c.rb_;
    }
    return (c.heard_ & hooks) != 0;
}

bool ContactRecorder::Heard(const Pair& p, uint16_t hooks) { return PartyHears(*p.a, hooks) || PartyHears(*p.b, hooks); }

void ContactRecorder::Send(Pair& p, Kind kind) {
    // The columns follow the order of Kind, which is used as the index.
    static constexpr uint16_t kHooks[2][3] = {
        {Component::kCollisionEnter, Component::kCollisionStay, Component::kCollisionExit},
        {Component::kTriggerEnter, Component::kTriggerStay, Component::kTriggerExit}};
    if (!Heard(p, kHooks[p.trigger ? 1 : 0][static_cast<int>(kind)])) return;
    if (!p.trigger) {
        // The report as party a sees it; party b's is the same, turned round.
        Collision& c = collision_;
        c.contacts.clear();
        c.impulse = glm::vec3(0.0f);
        if (kind != Kind::Exit) {
            // Points of this step, or of the last one solved: bodies asleep on
            // each other do not move.
            for (int i = 0; i < p.pointCount; ++i) {
                c.contacts.push_back(p.points[i]);
                // Stored normals run from a to b, but a report wants them pointing at its
                // receiver, here a. The impulse is negated below for the same reason, being stored
                // as it acts on b.
                c.contacts.back().normal = -c.contacts.back().normal;
            }
            // An impulse from an earlier step is stale, so a sleeping pair reports its old points
            // with zero impulse.
            if (p.solvedStep == step_) c.impulse = glm::vec3(-p.impulse, 0.0f);
        }
        if (kind == Kind::Enter) {
            c.relativeVelocity = glm::vec3(p.enterVelocity, 0.0f);
        } else {
            auto velocity = [](const Collider* col) {
                return col->body_ ? plane::ToVec2(col->body_->GetLinearVelocity()) : glm::vec2(0.0f);
            };
            // Stay and exit use the velocities after the step; a collider without a body counts as
            // at rest.
            c.relativeVelocity = glm::vec3(velocity(p.b) - velocity(p.a), 0.0f);
        }
    }
    SendTo(p, kind, true);
    if (!p.trigger) {
        Collision& c = collision_;
        for (ContactPoint& cp : c.contacts) cp.normal = -cp.normal;
        c.impulse = -c.impulse;
        c.relativeVelocity = -c.relativeVelocity;
    }
    SendTo(p, kind, false);
}

void ContactRecorder::SendTo(Pair& p, Kind kind, bool toA) {
    GameObject* first = nullptr;
    for (int target = 0; target < 2; ++target) {
        // A handler may have taken either party out of physics (destroyed,
        // disabled), which drops the pair; or moved it onto another body.
        if (!p.live) return;
        Collider* self = toA ? p.a : p.b;
        Collider* other = toA ? p.b : p.a;
        GameObject* go = &self->gameObject();
        if (target == 0) {
            first = go;
        } else {
            // A static collider has no second receiver, and a body on the collider's own object
            // has already had the report.
            if (!self->rb_ || &self->rb_->gameObject() == first) return;
            go = &self->rb_->gameObject();
        }
        // A standard exception from a handler is logged and the loop goes on, so the other
        // receivers and pairs still get their reports.
        try {
            if (p.trigger) {
                switch (kind) {
                    case Kind::Enter: go->SendTriggerEnter(*other); break;
                    case Kind::Stay: go->SendTriggerStay(*other); break;
                    case Kind::Exit: go->SendTriggerExit(*other); break;
                }
                continue;
            }
            Collision& c = collision_;
            // Filled in for each receiver, since the handler before may have changed a collider's
            // body.
            c.collider = other;
            c.gameObject = &other->gameObject();
            c.rigidbody = other->rb_;
            c.thisCollider = self;
            switch (kind) {
                case Kind::Enter: go->SendCollisionEnter(c); break;
                case Kind::Stay: go->SendCollisionStay(c); break;
                case Kind::Exit: go->SendCollisionExit(c); break;
            }
        } catch (const std::exception& e) {
            Log::Error("contact report on \"" + go->name() + "\": " + e.what());
        }
    }
}

}  // namespace engine
