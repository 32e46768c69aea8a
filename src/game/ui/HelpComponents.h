#pragma once

// The gesture hint, the help bubble and their helpers, by name for scene and template data.
void RegisterHelpComponents();
