#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Events.h"

namespace Velmo::Tech {

// The level's event bus: per event, listeners taking one untyped payload,
// called synchronously in the order they were added. Every trigger is also
// forwarded by the event's name to the EventDelegateManager.
class EventManager : public engine::Component {
public:
    using Listener = std::function<void(const std::any&)>;
    using Token = int;

    // A multicast event: listeners in the order they were added.
    class VelmoEvent {
    public:
        Token Add(Listener l);
        void Remove(Token t);
        void Invoke(const std::any& data) const;
        size_t size() const { return listeners_.size(); }

    private:
        std::vector<std::pair<Token, Listener>> listeners_;
    };

    // The bus of the loaded scenes, or null when they hold none.
    static EventManager* Instance();
    // Throws MissingObjectError when there is no bus.
    static Token StartListening(Settings::Events eventName, Listener listener);
    // Does nothing when the bus is already gone (a scene being unloaded).
    static void StopListening(Settings::Events eventName, Token token);
    static void TriggerEvent(Settings::Events eventName, const std::any& data);

    // Told of every trigger, before the listeners (the headless run's summary).
    using Observer = std::function<void(Settings::Events, const std::any&)>;
    static void SetTriggerObserver(Observer observer);

    void Init();
    size_t ListenerCount(Settings::Events e) const;

private:
    std::unique_ptr<std::map<Settings::Events, VelmoEvent>> eventDictionary;
    static inline engine::Ref<EventManager> eventManager;
    static inline Token nextToken_ = 1;
};

}  // namespace Velmo::Tech
