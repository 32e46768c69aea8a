#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Tells the pairs of a level with two heads and two bodies apart by shape as
// well as colour: a head and its own body both show the mark of their pair
// (the first pair built shows m_Marks[0], the second m_Marks[1]). With one
// pair no mark is needed and none shows. Placed on a head or a body; a mark
// on a head stays upright as the head rolls. Drawn only.
class PairMarker : public engine::Component {
public:
    std::vector<engine::ObjectRef> m_Marks;

    template <class F>
    static void Reflect(F& f) {
        f("m_Marks", &PairMarker::m_Marks);
    }

    void Start() override;
    void LateUpdate() override;

    // Which pair this object belongs to (0, 1), or -1 before its first frame
    // or when it has no body.
    int pairIndex() const { return pair_; }
    // The mark shown, or null.
    engine::GameObject* shownMark() const { return shown_.get(); }

private:
    int pair_ = -1;
    engine::ObjectRef shown_;
    glm::vec3 offset_{0.0f};
};
