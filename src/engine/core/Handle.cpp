/*
 * Hands out generation-checked ids from two separate tables, reusing the most recently freed slot
 * first.
 */
#include "engine/core/Handle.h"

namespace engine {

HandleTable& HandleTable::Objects() {
    static HandleTable table;
    return table;
}

HandleTable& HandleTable::Components() {
    static HandleTable table;
    return table;
}

HandleId HandleTable::Add(void* pointer) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].pointer = pointer;
    return {index, slots_[index].generation};
}

void HandleTable::Remove(HandleId id) {
    if (id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // A stale id is ignored, so removing twice cannot free a slot that has a new owner: once slot
    // 3 has gone from generation 1 to 2, {3, 1} no longer matches.
    if (s.generation != id.generation) return;
    s.pointer = nullptr;
    ++s.generation;
    // Generation 0 marks an invalid id, so a wrapped counter restarts at 1.
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

}  // namespace engine
