#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Hides the listed objects for as long as its own object is shown, and shows
// again, when it goes, those it hid. A result panel uses it for the top bar's
// buttons that the panel offers itself (Retry, Skip), so one action has one
// button on the screen.
class HideWhileShown : public engine::Component {
public:
    std::vector<engine::ObjectRef> objects;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Reflect(F& f) {
        f("objects", &HideWhileShown::objects);
    }

private:
    std::vector<engine::ObjectRef> m_Hidden;
};
