#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A generation-checked id. Slots are reused, but a slot's generation rises every
// time it is freed, so an old id never reads a newer object.
struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = never valid
    bool operator==(const HandleId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

// Process-wide table of live objects and components. Ids from it outlive any
// runtime instance safely: generations only ever grow.
class HandleTable {
public:
    static HandleTable& Objects();
    static HandleTable& Components();

    HandleId Add(void* pointer);
    void Remove(HandleId id);
    void* Get(HandleId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.pointer : nullptr;
    }

private:
    struct Slot {
        void* pointer = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace engine
