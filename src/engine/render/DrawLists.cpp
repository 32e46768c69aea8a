/*
 * Holds the lists and the drawn flag as state shared by the whole process; Clear empties both
 * lists but leaves the flag alone.
 */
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

namespace {
bool g_drawn = true;
}

bool DrawLists::Drawn() { return g_drawn; }

void DrawLists::SetDrawn(bool drawn) { g_drawn = drawn; }

void DrawLists::Clear() {
    Ui().clear();
    Billboards().clear();
}

}  // namespace engine
