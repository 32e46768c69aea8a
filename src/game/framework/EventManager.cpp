/*
 * Delivers each event synchronously: first to the one observer, then to the listeners connected
 * for it, and last, by name, to the EventDelegateManager. The static calls reach the bus through
 * Instance, which searches the loaded scenes when no bus is recorded and runs Init so that the
 * dictionary exists before it is used.
 */
#include "framework/EventManager.h"

#include "engine/core/Runtime.h"
#include "framework/EventDelegateManager.h"
#include "framework/MissingObjectError.h"

namespace Velmo::Tech {
namespace {
EventManager::Observer& TheObserver() {
    static EventManager::Observer observer;
    return observer;
}
}  // namespace

EventManager* EventManager::Instance() {
    if (!eventManager) {
        engine::Runtime* rt = engine::Runtime::Current();
        if (!rt) return nullptr;
        eventManager = rt->FindFirst<EventManager>();
        if (!eventManager) return nullptr;
        eventManager->Init();
    }
    return eventManager.get();
}

void EventManager::Init() {
    // A map that already exists is kept, so a repeated call drops no listeners.
    if (!eventDictionary) eventDictionary = std::make_unique<std::map<Settings::Events, VelmoEvent>>();
}

engine::Subscription EventManager::StartListening(Settings::Events eventName, Listener listener) {
    EventManager* bus = Require(Instance(), "EventManager");
    // The first listener of an event creates its signal; later ones join the same signal.
    auto it = bus->eventDictionary->try_emplace(eventName, std::string(engine::EnumName(eventName))).first;
    return it->second.Connect(std::move(listener));
}

void EventManager::StopListening(Settings::Events, engine::Subscription& subscription) {
    // The subscription knows its own event; with the bus gone it is already
    // quiet and dropping it touches nothing.
    subscription.Reset();
}

void EventManager::TriggerEvent(Settings::Events eventName, const std::any& data) {
    EventManager* bus = Require(Instance(), "EventManager");
    // The observer hears a trigger even when the event has no listeners.
    if (TheObserver()) TheObserver()(eventName, data);
    auto it = bus->eventDictionary->find(eventName);
    if (it != bus->eventDictionary->end()) it->second.Emit(data);
    // A missing manager throws only here, after the listeners have already run.
    EventDelegateManager* delegates = Require(EventDelegateManager::Instance(), "EventDelegateManager");
    delegates->TriggerEvent(std::string(engine::EnumName(eventName)));
}

void EventManager::SetTriggerObserver(Observer observer) { TheObserver() = std::move(observer); }

size_t EventManager::ListenerCount(Settings::Events e) const {
    if (!eventDictionary) return 0;
    auto it = eventDictionary->find(e);
    return it == eventDictionary->end() ? 0 : it->second.size();
}

}  // namespace Velmo::Tech
