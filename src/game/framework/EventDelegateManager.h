#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Ref.h"

// What an editor-configured event entry does when its event is raised.
enum class EventDelegateAction { Log, Activate, Deactivate };

template <>
struct engine::EnumTraits<EventDelegateAction> {
    static constexpr std::array<std::string_view, 3> names{"Log", "Activate", "Deactivate"};
};

// One editor entry: an event name and an action on a scene object.
struct EventDelegateEntry {
    std::string eventName;
    EventDelegateAction action = EventDelegateAction::Log;
    engine::ObjectRef target;
    std::string message;

    void Execute() const;

    template <class F>
    static void Reflect(F& f) {
        f("eventName", &EventDelegateEntry::eventName);
        f("action", &EventDelegateEntry::action);
        f("target", &EventDelegateEntry::target);
        f("message", &EventDelegateEntry::message);
    }
};

// Runs the editor-configured actions of an event, by the event's name.
class EventDelegateManager : public engine::Component {
public:
    std::vector<EventDelegateEntry> events;

    // The manager of the loaded scenes; logs an error and returns null when there is none.
    static EventDelegateManager* Instance();
    void Init();
    void OnEnable() override;
    void TriggerEvent(const std::string& eventName);

    template <class F>
    static void Reflect(F& f) {
        f("events", &EventDelegateManager::events);
    }

private:
    std::unique_ptr<std::map<std::string, std::vector<const EventDelegateEntry*>>> eventDictionary;
    static inline engine::Ref<EventDelegateManager> eventManager;
};
