/*
 * Groups the configured entries by event name and runs the matching ones, in registration order,
 * when that name is triggered. Triggers go through a cached instance, which is looked up in the
 * running scene whenever the cache is empty.
 */
#include "framework/EventDelegateManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

void EventDelegateEntry::Execute() const {
    switch (action) {
        case EventDelegateAction::Log: engine::Log::Info(message); break;
        case EventDelegateAction::Activate:
            if (target) target->SetActive(true);
            break;
        case EventDelegateAction::Deactivate:
            if (target) target->SetActive(false);
            break;
    }
}

EventDelegateManager* EventDelegateManager::Instance() {
    if (!eventManager) {
        engine::Runtime* rt = engine::Runtime::Current();
        if (rt) eventManager = rt->FindFirst<EventDelegateManager>();
        if (!eventManager) {
            engine::Log::Error(
                "There needs to be one active EventManger script on a GameObject in your scene.");
            return nullptr;
        }
        // A trigger may arrive before OnEnable has run, and TriggerEvent uses the dictionary
        // without checking it.
        eventManager->Init();
    }
    return eventManager.get();
}

void EventDelegateManager::Init() {
    // Creating it only once lets repeated calls keep the entries already registered.
    if (!eventDictionary) eventDictionary = std::make_unique<std::map<std::string, std::vector<const EventDelegateEntry*>>>();
}

void EventDelegateManager::OnEnable() {
    // The dictionary stores pointers into the events vector, so resizing that vector afterwards
    // would leave them dangling.
    Init();
    // Nothing is removed on disable: enabling again appends every entry again.
    for (const auto& e : events) (*eventDictionary)[e.eventName].push_back(&e);
}

void EventDelegateManager::TriggerEvent(const std::string& eventName) {
    EventDelegateManager* self = Instance();
    if (!self) return;
    auto it = self->eventDictionary->find(eventName);
    if (it == self->eventDictionary->end()) return;
    // Iterates over a copy: an entry can activate an object, and an OnEnable run by that may
    // append to this list.
    const auto entries = it->second;
    for (const EventDelegateEntry* e : entries) e->Execute();
}
