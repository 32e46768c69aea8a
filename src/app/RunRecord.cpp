/*
 * Gathers what happens during a run and writes it out as JSON. The constructor hooks a trigger
 * observer and a log sink, whose callbacks fill the events, cuts, log lines and first result as
 * they occur; the destructor unhooks both. Summary joins these with the recorder's entries and
 * with state read from the live scene at the moment of the call, so it has to run while the scene
 * still exists to report its objects. AfterFrame must be called for SceneTime to have a starting
 * point, and HoldConsole and ReleaseConsole bracket the start-up.
 */
#include "app/RunRecord.h"

#include <filesystem>

#include "framework/LossCause.h"
#include "characters/HeadlessBody.h"
#include "drawing/InkBar.h"
#include "levels/GameController.h"
#include "play/HintController.h"
#include "presentation/MusicPlayer.h"
#include "presentation/SoundManager.h"
#include "play/LevelController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/Recorder.h"
#include "engine/render/Camera.h"
#include "engine/slicer/SliceableBase.h"
#include "framework/EventManager.h"
#include "presentation/CameraFit.h"
#include "ropes/HingeRopeHook.h"
#include "slicing/SliceBoard.h"
#include "ui/LevelHint.h"

namespace {
// The pointer form of any_cast gives null unless the stored type matches exactly, so the tests can
// be tried in turn without exceptions. A payload of another type is recorded by its type name
// only, whose spelling depends on the compiler.
nlohmann::json PayloadToJson(const std::any& data) {
    if (!data.has_value()) return nullptr;
    if (auto* b = std::any_cast<bool>(&data)) return *b;
    if (auto* body = std::any_cast<HeadlessBody*>(&data))
        return *body ? nlohmann::json{{"body", (*body)->gameObject().name()}} : nlohmann::json(nullptr);
    if (auto* i = std::any_cast<int>(&data)) return *i;
    return data.type().name();
}
}  // namespace

RunRecord::RunRecord(bool keepEvents) : keep_(keepEvents) {
    // The recorder is shared by the whole process, so entries from an earlier record are dropped
    // before this one starts.
    engine::Recorder::Clear();
    engine::Recorder::SetEnabled(keep_);
    // The callback keeps the address of this record, which is why the class cannot be copied and
    // the destructor must take the observer away.
    Velmo::Tech::EventManager::SetTriggerObserver([this](Velmo::Settings::Events e, const std::any& data) {
        const double t = engine::Time::time();
        if (keep_) events_.push_back({{"name", std::string(engine::EnumName(e))}, {"time", t}, {"payload", PayloadToJson(data)}});
        // Only the first game-over with a bool payload counts. One with another payload leaves the
        // result unset, so a later one can still fill it.
        if (e == Velmo::Settings::Events::OnGameOver && !result_) {
            if (auto* won = std::any_cast<bool>(&data)) {
                result_ = *won;
                resultTime_ = t;
                if (!*won)
                    if (auto cause = Velmo::Settings::CurrentLossCause()) cause_ = Velmo::Settings::LossCauseName(*cause);
            }
        }
        // The observer hears the event before the slice controller acts on
        // it, so the reached object is still whole here.
        if (keep_ && e == Velmo::Settings::Events::OnSliceableReached) {
            // The payload is itself a pointer, so there are two levels to test: the outer is null
            // when the type differs, the inner when the event carried no detail.
            auto* const* detail = std::any_cast<SliceBoard::SliceDetail*>(&data);
            if (!detail || !*detail) return;
            const SliceBoard::SliceableInfo& info = (*detail)->SliceableInfo;
            engine::GameObject* object = info.Sliceable.get();
            if (!object) return;
            const std::optional<std::string> kind = CutKind(*object);
            // An object that is neither a prop nor a rope with nodes is reached but not cut, so no
            // entry is made.
            if (!kind) return;
            const glm::vec3& p = info.HitPoint;
            cuts_.push_back({{"time", t}, {"name", object->name()}, {"kind", *kind}, {"point", {p.x, p.y, p.z}}});
        }
    });
    logSink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& message) {
        // A held line written out later was taken when it was first logged.
        if (replaying_) return;
        // Holding comes before the filter below, so Info lines are held too, and holding works
        // even when no summary is kept.
        if (holding_) held_.emplace_back(level, message);
        if (level == engine::LogLevel::Info || !keep_) return;
        log_.push_back({{"level", engine::ToString(level)}, {"message", message}, {"time", engine::Time::time()}});
    });
}

// An object with both components counts as a prop, because the first match returns.
std::optional<std::string> RunRecord::CutKind(const engine::GameObject& object) {
    // As the slice controller tries them: a sliceable prop first, a rope second.
    if (object.GetComponent<engine::SliceableBase>()) return "prop";
    // A rope with no node left takes no more cuts.
    if (auto* rope = object.GetComponent<HingeRopeHook>()) return rope->nodes().empty() ? std::nullopt : std::optional<std::string>("rope");
    return std::nullopt;
}

// A hold still open is ended by restoring the console, and its lines vanish with the record. The
// observer and the sink both use this object, so neither may outlive it. The recorder is switched
// off but keeps its entries until the next record clears them.
RunRecord::~RunRecord() {
    if (holding_) engine::Log::SetConsoleEnabled(consoleWasEnabled_);
    Velmo::Tech::EventManager::SetTriggerObserver(nullptr);
    logSink_.Reset();
    engine::Recorder::SetEnabled(false);
}

void RunRecord::HoldConsole() {
    // A second call during a hold would read the console as already off and save that as the state
    // to restore.
    if (holding_) return;
    holding_ = true;
    consoleWasEnabled_ = engine::Log::consoleEnabled();
    engine::Log::SetConsoleEnabled(false);
}

void RunRecord::ReleaseConsole(engine::LogLevel least) {
    if (!holding_) return;
    // The hold must end before the lines are written again, or the sink would put each of them
    // back into held_.
    holding_ = false;
    engine::Log::SetConsoleEnabled(consoleWasEnabled_);
    auto lines = std::exchange(held_, {});
    // If the console was off before the hold, it stays off and the held lines are dropped.
    if (!consoleWasEnabled_) return;
    // The flag makes this record's own sink skip the replay, so a warning held at start-up appears
    // once in the summary's log, with its first time.
    replaying_ = true;
    for (const auto& [level, message] : lines)
        if (level >= least) engine::Log::Write(level, message);
    replaying_ = false;
}

void RunRecord::AfterFrame(const engine::Runtime& rt) {
    // The frame clock, which runs on through a pause (game time stands still
    // then): a script can pause, wait and resume.
    if (!sceneStart_ && rt.activeSceneIndex() == 1) sceneStart_ = engine::Time::unscaledTime();
}

std::optional<double> RunRecord::SceneTime() const {
    // Nothing is returned until AfterFrame has seen the game scene. With a start of 2.5 and a
    // clock at 4.0 the result is 1.5.
    if (!sceneStart_) return std::nullopt;
    return engine::Time::unscaledTime() - *sceneStart_;
}

// Keys that depend on a live object get a default first and are overwritten if the object is
// found, so the summary has the same keys with or without a running scene.
nlohmann::json RunRecord::Summary() const {
    nlohmann::json s;
    s["result"] = result_ ? (*result_ ? "won" : "lost") : "none";
    s["time"] = result_ ? nlohmann::json(resultTime_) : nlohmann::json(nullptr);
    s["cause"] = cause_.empty() ? nlohmann::json(nullptr) : nlohmann::json(cause_);
    s["events"] = events_;
    for (const char* category : {"haptics", "sounds", "particles", "analytics", "shakes", "animations"})
        s[category] = engine::Recorder::Category(category);
    nlohmann::json store = nlohmann::json::object();
    for (auto& [k, v] : engine::SettingsStore::Get().values()) store[k] = v;
    s["store"] = store;
    s["log"] = log_;
    nlohmann::json objects = nlohmann::json::array();
    if (engine::Runtime* rt = engine::Runtime::Current())
        if (engine::GameObject* level = rt->Find("LEVEL"))
            for (engine::Transform* child : level->transform().children()) objects.push_back(child->gameObject().name());
    s["objects"] = objects;
    s["stars"] = 0;
    s["inkLeft"] = nullptr;
    nlohmann::json chains = nlohmann::json::array();
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        if (auto* lc = rt->FindFirst<LevelController>()) s["stars"] = lc->StarsShown();
        if (auto* ink = rt->FindFirst<InkBar>()) s["inkLeft"] = ink->GetInkLeft();
        for (engine::GameObject* root : rt->roots())
            if (root->name() == "SoftBody") chains.push_back({{"nodes", root->transform().childCount()}});
    }
    s["chains"] = chains;
    s["hintText"] = nullptr;
    if (engine::Runtime* rt = engine::Runtime::Current())
        if (const LevelHint* hint = rt->FindFirst<LevelHint>())
            s["hintText"] = {{"text", hint->text()},
                         {"shown", hint->wasShown()},
                         {"visible", hint->isVisible()},
                         {"place", LevelHint::PlaceName(hint->place())}};
    s["progress"] = Progress();
    s["hint"] = Hint();
    nlohmann::json music{{"switch", SoundManager::MusicSwitchOn()}, {"playing", false}};
    if (engine::Runtime* rt = engine::Runtime::Current())
        if (auto* player = rt->FindFirst<MusicPlayer>()) music["playing"] = player->IsPlaying();
    s["music"] = music;
    s["cuts"] = cuts_;
    s["camera"] = nullptr;
    if (const engine::Camera* camera = engine::Camera::main()) {
        // This is the live position, while View prefers the rest position of the camera's
        // CameraFit.
        const glm::vec3 p = camera->transform().position();
        s["camera"] = {p.x, p.y, p.z};
    }
    s["view"] = View();
    return s;
}

// The controllers are looked up separately, so a missing one leaves just its own values at their
// defaults.
nlohmann::json RunRecord::Progress() {
    nlohmann::json p{{"counter", nullptr}, {"replay", nullptr}, {"catalogueLevel", nullptr}, {"coins", nullptr},
                     {"coinsWon", nullptr}, {"finishedCard", false}, {"scene", nullptr}};
    if (GameController* gc = GameController::RecordedInstance()) {
        p["counter"] = gc->CurrentLevelNumber();
        p["replay"] = gc->ReplayLevel();
        p["catalogueLevel"] = gc->CatalogueLevel();
        p["coins"] = gc->CoinCount();
    }
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        const int index = rt->activeSceneIndex();
        // An index outside the build list leaves the scene null. The stem drops folder and
        // extension, so "assets/scenes/sketch.json" gives "sketch".
        if (index >= 0 && index < static_cast<int>(rt->buildList().size()))
            p["scene"] = std::filesystem::path(rt->buildList()[static_cast<size_t>(index)]).stem().string();
    }
    if (engine::Runtime* rt = engine::Runtime::Current())
        if (auto* lc = rt->FindFirst<LevelController>()) {
            p["coinsWon"] = lc->CoinsWon();
            p["finishedCard"] = lc->FinishedCardShown();
        }
    return p;
}

nlohmann::json RunRecord::Hint() {
    nlohmann::json h{{"available", false}, {"failures", nullptr}, {"button", false}, {"label", nullptr},
                     {"depth", nullptr}, {"price", HintController::HINT_PRICE}, {"paid", false},
                     {"showing", "none"}, {"ghostStrokes", 0}};
    engine::Runtime* rt = engine::Runtime::Current();
    HintController* hint = rt ? rt->FindFirst<HintController>() : nullptr;
    // Without a runtime or a controller the defaults go out unchanged, with the price still filled
    // in from the constant.
    if (!hint) return h;
    h["available"] = hint->HasSolution();
    h["failures"] = hint->Failures();
    h["button"] = hint->ButtonShown();
    h["label"] = hint->Label();
    h["depth"] = hint->Depth();
    h["paid"] = hint->Paid();
    h["showing"] = hint->Showing();
    h["ghostStrokes"] = hint->GhostStrokes();
    return h;
}

// The window and safe area are reported even without a camera; the other values then stay null.
nlohmann::json RunRecord::View() {
    const glm::vec4 safe = engine::Screen::safeArea();
    nlohmann::json view{{"window", {engine::Screen::width(), engine::Screen::height()}},
                        {"safeArea", {safe.x, safe.y, safe.z, safe.w}},
                        {"camera", nullptr},
                        {"fieldOfView", nullptr},
                        {"playBounds", nullptr}};
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return view;
    const CameraFit* fit = camera->gameObject().GetComponent<CameraFit>();
    const glm::vec3 p = fit ? fit->restPosition() : camera->transform().position();
    view["camera"] = {p.x, p.y, p.z};
    view["fieldOfView"] = camera->fieldOfView;
    // A fit without bounds and one with empty bounds both leave playBounds null.
    if (fit && fit->playBounds() && !fit->playBounds()->empty()) {
        const engine::PlaneRect& b = *fit->playBounds();
        view["playBounds"] = {b.min.x, b.min.y, b.max.x, b.max.y};
    }
    return view;
}
