/*
 * Picks one mark for this object in Start and keeps it upright above the object in LateUpdate. The
 * pair number is the body's place in the list of all bodies; a head uses the number of its body,
 * so it must have been given that body before Start runs.
 */
#include "characters/PairMarker.h"

#include <algorithm>

#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void PairMarker::Start() {
    const HeadlessBody* body = gameObject().GetComponent<HeadlessBody>();
    if (!body)
        if (const Head* head = gameObject().GetComponent<Head>()) body = head->GetHeadlessBody();
    const auto bodies = runtime().FindAll<HeadlessBody>();  // in the order the level built them
    const auto it = std::find(bodies.begin(), bodies.end(), body);
    // No body, or one that is not in the list, gives -1, and then every mark is hidden.
    pair_ = body && it != bodies.end() ? static_cast<int>(it - bodies.begin()) : -1;
    const bool shown = pair_ >= 0 && bodies.size() >= 2 && !m_Marks.empty();
    for (size_t i = 0; i < m_Marks.size(); ++i) {
        engine::GameObject* mark = m_Marks[i].get();
        if (!mark) continue;
        // The remainder keeps the index in range: with two marks, a third body (index 2) shows
        // mark 0 again.
        const bool mine = shown && i == static_cast<size_t>(pair_) % m_Marks.size();
        mark->SetActive(mine);
        if (mine) {
            shown_ = m_Marks[i];
            // Scaled but not rotated, so the offset stays fixed in world axes: a mark at local (0,
            // 1, 0) on an object of scale 2 sits 2 units above it.
            offset_ = mark->transform().localPosition() * transform().lossyScale();
        }
    }
}

void PairMarker::LateUpdate() {
    // Upright over the centre, however the object turns.
    if (engine::GameObject* mark = shown_.get())
        mark->transform().SetPositionAndRotation(transform().position() + offset_, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
