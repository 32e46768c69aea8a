#pragma once

namespace engine {

// Attack, decay, sustain, release: the loudness of a synthesised note over
// time. The note is held for `hold` seconds from its start (attack and decay
// included), then fades to silence over `release`.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;  // level after the decay, 0..1
    float release = 0.0f;

    // Level at t seconds after the note starts, for a note held `hold` seconds.
    float Level(float t, float hold) const {
        if (t < 0.0f) return 0.0f;
        if (t < hold) return Shape(t);
        if (release <= 0.0f) return 0.0f;
        const float r = (t - hold) / release;
        return r >= 1.0f ? 0.0f : Shape(hold) * (1.0f - r);
    }
    // The attack, decay and sustain stages.
    float Shape(float t) const {
        if (attack > 0.0f && t < attack) return t / attack;
        if (decay > 0.0f && t < attack + decay) return 1.0f - (1.0f - sustain) * (t - attack) / decay;
        return sustain;
    }
    // Seconds until silence.
    float End(float hold) const { return hold + release; }
};

}  // namespace engine
