/*
 * Appends collision and trigger reports to one list in arrival order, each stamped with the
 * clock's fixed time.
 */
#include "ReportLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace physics_test {

void ReportLog::Add(const char* kind, const engine::Collision& c) {
    Entry e;
    e.kind = kind;
    e.other = c.gameObject ? c.gameObject->name() : "";
    e.impulse = c.impulse;
    e.points = c.contacts.size();
    // front() needs a non-empty list; without contacts the normal stays zero.
    if (!c.contacts.empty()) e.normal = c.contacts.front().normal;
    e.time = runtime().clock().fixedTime;
    entries.push_back(e);
}

void ReportLog::AddTrigger(const char* kind, engine::Collider& other) {
    // Impulse, normal and points keep their zero defaults, since a trigger report brings only the
    // collider.
    Entry e;
    e.kind = kind;
    e.other = other.gameObject().name();
    e.time = runtime().clock().fixedTime;
    entries.push_back(e);
}

}  // namespace physics_test
