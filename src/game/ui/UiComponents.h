#pragma once

// Registers the component types of this folder under the names data files use.
void RegisterUiComponents();
