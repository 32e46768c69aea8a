#pragma once

namespace engine {

// Registers the interface components by the names data files use: Canvas,
// UiRect, UiImage, UiText, UiButton and WorldCanvas; fingers ask the interface's hit test
// from then on (Finger::IsOverGui).
void RegisterGuiComponents();

}  // namespace engine
