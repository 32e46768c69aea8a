#pragma once
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Callbacks by token, called in the order they were added. Adding or removing
// listeners inside a callback is safe: a call reaches the listeners that were
// there when it began and have not been removed when their turn comes. The
// list may even be destroyed by one of its own callbacks: that call still
// finishes. A listener that throws is logged and the others still run.
template <class... Args>
class ListenerList {
public:
    using Fn = std::function<void(Args...)>;

    ListenerList() = default;
    ~ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    // Returns a token for Remove; 0 for an empty function.
    int Add(Fn fn) {
        if (!fn) return 0;
        const int token = nextToken_++;
        state_->entries.emplace(token, std::make_shared<Fn>(std::move(fn)));
        return token;
    }
    bool Remove(int token) { return state_->entries.erase(token) != 0; }
    bool Contains(int token) const { return state_->entries.count(token) != 0; }
    size_t size() const { return state_->entries.size(); }
    void Clear() { state_->entries.clear(); }

    // `what` names the event in error messages.
    void Invoke(const char* what, Args... args) const {
        std::shared_ptr<State> state = state_;  // outlives this list if a callback destroys it
        std::vector<int> tokens;
        tokens.reserve(state->entries.size());
        for (auto& [token, fn] : state->entries) tokens.push_back(token);
        for (int token : tokens) {
            auto it = state->entries.find(token);
            if (it == state->entries.end()) continue;
            std::shared_ptr<Fn> fn = it->second;  // a listener may remove itself while running
            try {
                (*fn)(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string(what) + " listener failed: " + e.what());
            } catch (...) {
                Log::Error(std::string(what) + " listener failed");
            }
        }
    }

private:
    struct State {
        std::map<int, std::shared_ptr<Fn>> entries;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    // Shared by every list of the same signature, so tokens never collide
    // between, say, the finger-down and finger-up lists.
    static inline int nextToken_ = 1;
};

}  // namespace engine
