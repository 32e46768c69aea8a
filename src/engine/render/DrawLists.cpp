#include "engine/render/DrawLists.h"

namespace engine {

std::vector<UiQuad>& DrawLists::Ui() {
    static std::vector<UiQuad> list;
    return list;
}

std::vector<Billboard>& DrawLists::Billboards() {
    static std::vector<Billboard> list;
    return list;
}

void DrawLists::Clear() {
    Ui().clear();
    Billboards().clear();
}

}  // namespace engine
