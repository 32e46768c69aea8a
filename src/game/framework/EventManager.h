#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Events.h"

namespace Velmo::Tech {

// The level's event bus: per event, listeners taking one untyped payload,
// called synchronously in the order they were added (with the engine's
// listener rule, see engine::Signal). Every trigger is also forwarded by the
// event's name to the EventDelegateManager.
class EventManager : public engine::Component {
public:
    using Listener = std::function<void(const std::any&)>;

    // A multicast event: listeners in the order they were added.
    using VelmoEvent = engine::Signal<const std::any&>;

    // The bus of the loaded scenes, or null when they hold none.
    static EventManager* Instance();
    // Heard while the subscription lives (it goes quiet with the bus).
    // Throws MissingObjectError when there is no bus.
    static engine::Subscription StartListening(Settings::Events eventName, Listener listener);
    // Drops the subscription. Does nothing to any bus when the bus is already
    // gone (a scene being unloaded), and never looks for another one.
    static void StopListening(Settings::Events eventName, engine::Subscription& subscription);
    static void TriggerEvent(Settings::Events eventName, const std::any& data);

    // Told of every trigger, before the listeners (the headless run's summary).
    using Observer = std::function<void(Settings::Events, const std::any&)>;
    static void SetTriggerObserver(Observer observer);

    void Init();
    size_t ListenerCount(Settings::Events e) const;

private:
    std::unique_ptr<std::map<Settings::Events, VelmoEvent>> eventDictionary;
    static inline engine::Ref<EventManager> eventManager;
};

}  // namespace Velmo::Tech
