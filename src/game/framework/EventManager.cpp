#include "framework/EventManager.h"

#include <algorithm>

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

EventManager::Token EventManager::VelmoEvent::Add(Listener l) {
    const Token t = nextToken_++;
    listeners_.emplace_back(t, std::move(l));
    return t;
}

void EventManager::VelmoEvent::Remove(Token t) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [t](auto& p) { return p.first == t; }),
                     listeners_.end());
}

void EventManager::VelmoEvent::Invoke(const std::any& data) const {
    // The invocation list as it stood when the event was raised.
    const auto snapshot = listeners_;
    for (auto& [token, listener] : snapshot) listener(data);
}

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
    if (!eventDictionary) eventDictionary = std::make_unique<std::map<Settings::Events, VelmoEvent>>();
}

EventManager::Token EventManager::StartListening(Settings::Events eventName, Listener listener) {
    EventManager* bus = Require(Instance(), "EventManager");
    return (*bus->eventDictionary)[eventName].Add(std::move(listener));
}

void EventManager::StopListening(Settings::Events eventName, Token token) {
    EventManager* bus = eventManager.get();
    if (!bus) return;
    auto it = bus->eventDictionary->find(eventName);
    if (it != bus->eventDictionary->end()) it->second.Remove(token);
}

void EventManager::TriggerEvent(Settings::Events eventName, const std::any& data) {
    EventManager* bus = Require(Instance(), "EventManager");
    if (TheObserver()) TheObserver()(eventName, data);
    auto it = bus->eventDictionary->find(eventName);
    if (it != bus->eventDictionary->end()) it->second.Invoke(data);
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
