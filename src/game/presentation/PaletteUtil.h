#pragma once
#include "presentation/Palette.h"
#include "presentation/PaletteSettings.h"

namespace Velmo::Tech {

// Writes a palette into the shared materials and the scene's fog.
class PaletteUtil {
public:
    // Each colour and texture row of the palette goes to the material property
    // that its label's PaletteSettings row names (a label in both lists of the
    // settings takes its texture row). A label without a row is reported once
    // and changes nothing. Then the fog colour is set, and the main camera's
    // background with it, so that the distance fades into the same colour.
    // Without a palette nothing changes; without settings only the fog does.
    static void ApplyPallete(const PaletteSettings* paletteSettings, const Palette* paletteConfig);
};

}  // namespace Velmo::Tech
