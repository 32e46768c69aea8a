/*
 * Forwards building calls to the SequenceTween behind a handle, looked up anew on each call. Open
 * refuses a sequence that has started, and Add moves a tween's ownership out of the TweenSystem
 * into the sequence. Calls that cannot be carried out leave the sequence unchanged and still
 * return it, so chains go on.
 */
#include "engine/tween/Sequence.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// A null or non-sequence tween gives null without a warning.
SequenceTween* Open(TweenState* t, const char* what) {
    auto* seq = dynamic_cast<SequenceTween*>(t);
    if (!seq) return nullptr;
    if (seq->started) {
        Log::Warning(std::string("Sequence.") + what + ": the sequence has started; left as it is");
        return nullptr;
    }
    return seq;
}

}  // namespace

Sequence& Sequence::Add(Place place, float seconds, const TweenHandle& tween) {
    TweenSystem* system = TweenSystem::Current();
    SequenceTween* seq = system ? Open(system->Find(id_), "Append") : nullptr;
    TweenState* member = system ? system->Find(tween.id()) : nullptr;
    if (!seq || !member) return *this;
    if (member->parent || member->started) {
        Log::Warning("Sequence: a tween goes into one sequence, before it starts; left out");
        return *this;
    }
    // Walks up from this sequence through its parents. If A already holds B, adding A to B meets A
    // at the second step and is refused.
    for (const TweenState* s = seq; s; s = s->parent) {
        if (s == member) {
            Log::Warning("Sequence: a sequence cannot hold itself; left out");
            return *this;
        }
    }
    // Detached only after every check has passed, so a refused tween stays with the system.
    std::unique_ptr<TweenState> owned = system->Detach(*member);
    if (!owned) return *this;
    if (owned->infinite()) {
        Log::Warning("Sequence: a tween that loops forever plays once in a sequence");
        owned->loops = 1;
    }
    // The parent is what makes a later Add refuse this tween. These fields are set before the move
    // below empties `owned`.
    owned->parent = seq;
    owned->paused = false;
    switch (place) {
        case Place::End:
            seq->Append(std::move(owned));
            break;
        case Place::WithLast:
            seq->Join(std::move(owned));
            break;
        case Place::At:
            seq->Insert(seconds, std::move(owned));
            break;
    }
    return *this;
}

Sequence& Sequence::Append(const TweenHandle& tween) { return Add(Place::End, 0.0f, tween); }

Sequence& Sequence::Join(const TweenHandle& tween) { return Add(Place::WithLast, 0.0f, tween); }

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) { return Add(Place::At, seconds, tween); }

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceTween* seq = Open(State(), "AppendInterval")) seq->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceTween* seq = Open(State(), "AppendCallback")) seq->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (SequenceTween* seq = Open(State(), "InsertCallback")) seq->InsertCallback(seconds, std::move(callback));
    return *this;
}

// Gives 0 when the handle no longer finds a tween.
float Sequence::duration() const {
    const TweenState* t = State();
    return t ? static_cast<float>(t->duration) : 0.0f;
}

}  // namespace engine
