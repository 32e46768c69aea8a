#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// Every live instance of a drawable component type, in creation order, so
// that the renderer and Camera::main() walk them without searching the scene
// or allocating. A component adds itself when constructed and removes itself
// when destroyed; users check isActiveAndEnabled() themselves.
template <class T>
class RenderList {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) {
        auto& items = Items();
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }

private:
    static std::vector<T*>& Items() {
        // Never destroyed, so that components torn down at exit still find it.
        static auto* items = new std::vector<T*>();
        return *items;
    }
};

}  // namespace engine
