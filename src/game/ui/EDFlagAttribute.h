#pragma once

// Marks a field for the editor as a set of flags. Carries no data; nothing
// reads it at run time.
struct EDFlagAttribute {};
