// The run record keeps what a summary needs only when one was asked for, so a
// long session in the window does not grow; the result is known either way.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "app/RunRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Recorder.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "framework/Events.h"

namespace {

TEST(RunRecord, KeepsEventsLogAndRecorderEntriesOnlyForASummary) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        GameWorld w;
        engine::GameObject* bus = w.rt->CreateObject("Bus");
        bus->AddComponent<Velmo::Tech::EventManager>();
        bus->AddComponent<EventDelegateManager>();
        RunRecord record(keep);
        engine::Log::SetConsoleEnabled(false);
        Velmo::Tech::EventManager::TriggerEvent(Velmo::Settings::Events::OnGameOver, true);
        engine::Log::Warning("a warning");
        engine::Recorder::Record("haptics", {{"name", "Selection"}});
        engine::Log::SetConsoleEnabled(true);
        const auto s = record.Summary();
        EXPECT_EQ(s["result"], "won");  // the result does not depend on keeping events
        EXPECT_EQ(s["events"].size(), keep ? 1u : 0u);
        EXPECT_EQ(s["log"].size(), keep ? 1u : 0u);
        EXPECT_EQ(s["haptics"].size(), keep ? 1u : 0u);
    }
}

}  // namespace
