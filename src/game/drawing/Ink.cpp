/*
 * Turns the total line drawn into the ink left: 30 of 120 leaves 0.75.
 */
#include "drawing/Ink.h"

#include <algorithm>
#include <cmath>

void Ink::Use(float total) {
    used = total;
    const float fraction = budget > 0.0f ? (budget - used) / budget : 0.0f;
    left = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
}
