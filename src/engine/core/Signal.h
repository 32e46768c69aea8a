#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a Subscription needs of its signal, whatever the signal's arguments.
class SignalState {
public:
    explicit SignalState(std::string name) : name_(std::move(name)) {}
    virtual ~SignalState() = default;
    virtual void Disconnect(uint64_t id) = 0;
    virtual bool Contains(uint64_t id) const = 0;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// Writes a listener's failure to the engine log, naming the signal (Log.cpp).
void ReportListenerFailure(const std::string& signal, std::string_view what);
}  // namespace detail

// One listener's place in a Signal. Move-only; dropping it (destroyed, Reset,
// or moved over) takes the listener out of its signal. It is safe to keep one
// past its signal: it then does nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Takes the listener out; a listener taken out before its turn in a
    // running emission is not called by it.
    void Reset() {
        if (auto state = state_.lock()) state->Disconnect(id_);
        state_.reset();
        id_ = 0;
    }
    // Still in a live signal.
    bool connected() const {
        auto state = state_.lock();
        return state && state->Contains(id_);
    }
    explicit operator bool() const { return connected(); }

private:
    template <class...>
    friend class Signal;
    Subscription(std::weak_ptr<detail::SignalState> state, uint64_t id) : state_(std::move(state)), id_(id) {}

    std::weak_ptr<detail::SignalState> state_;
    uint64_t id_ = 0;
};

// The engine's one kind of listener list. Every list of callbacks in the
// engine and the game is a Signal, and they all keep the same rule:
// - an emission calls the listeners in the order they connected;
// - a listener connected during an emission is not called by that emission;
// - a listener disconnected before its turn is not called;
// - a listener may destroy the signal; the emission then stops calling
//   (destroying a signal disconnects all its listeners) and returns safely;
// - a listener that throws is logged with the signal's name, and the
//   listeners after it are still called.
// Main thread only.
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    explicit Signal(std::string name = "signal") : state_(std::make_shared<State>(std::move(name))) {}
    ~Signal() { state_->Clear(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // An empty function connects nothing (an empty Subscription).
    Subscription Connect(Fn fn) {
        if (!fn) return {};
        const uint64_t id = state_->nextId++;
        state_->slots.push_back(std::make_shared<Slot>(Slot{id, std::move(fn), true}));
        return Subscription(state_, id);
    }

    void Emit(Args... args) const {
        std::shared_ptr<State> state = state_;  // lives on if a listener destroys this signal
        if (state->slots.empty()) return;
        const std::vector<std::shared_ptr<Slot>> turn = state->slots;  // keeps a running listener alive
        for (const std::shared_ptr<Slot>& slot : turn) {
            if (!slot->connected) continue;
            try {
                slot->fn(args...);
            } catch (const std::exception& e) {
                detail::ReportListenerFailure(state->name(), e.what());
            } catch (...) {
                detail::ReportListenerFailure(state->name(), "unknown error");
            }
        }
    }

    // Takes every listener out; their Subscriptions turn empty.
    void DisconnectAll() { state_->Clear(); }
    size_t size() const { return state_->slots.size(); }
    bool empty() const { return state_->slots.empty(); }
    const std::string& name() const { return state_->name(); }

private:
    struct Slot {
        uint64_t id;
        Fn fn;
        bool connected;
    };
    struct State final : detail::SignalState {
        using detail::SignalState::SignalState;
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t nextId = 1;

        void Disconnect(uint64_t id) override {
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                if ((*it)->id != id) continue;
                (*it)->connected = false;
                slots.erase(it);
                return;
            }
        }
        bool Contains(uint64_t id) const override {
            for (const auto& s : slots)
                if (s->id == id) return true;
            return false;
        }
        void Clear() {
            for (auto& s : slots) s->connected = false;
            slots.clear();
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace engine
