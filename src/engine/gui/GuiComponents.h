#pragma once

namespace engine {

// Registers the interface components by the names data files use: Canvas,
// UiRect, UiImage, UiText and UiButton.
void RegisterGuiComponents();

}  // namespace engine
