#pragma once

// The level's ink: the budget in world units of line, how much of it the
// strokes have used so far, and the fraction left (1 = full, 0 = empty).
struct Ink {
    float budget = 0.0f;
    float used = 0.0f;
    float left = 1.0f;

    // `used` becomes the total drawn; `left` follows, kept within [0, 1]. A
    // budget of nothing leaves no ink at all.
    void Use(float total);
};
