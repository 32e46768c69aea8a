/*
 * Owns the world's objects and runs them frame by frame. Frame advances the clock, does queued
 * scene loads, runs start hooks, fixed steps, updates, routines and delayed calls, draws, and ends
 * with the deferred destruction. Component hooks go through Guard, so an exception is logged and
 * the loop goes on. Hooks may create or destroy things at nearly any point, so the loops walk by
 * index, destroyed components become null slots in behaviours_, and dead objects wait in
 * graveyards until EndOfFrame frees them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() {
    HW_ASSERT(!g_current, "one runtime at a time: Runtime::Current() names the one running");
    g_current = this;
}

Runtime::~Runtime() {
    // Tear down every object, survivors included, with their hooks.
    auto roots = roots_;
    // DestroyNow erases each root from roots_, hence the walk over a copy. g_current is cleared
    // last, so hooks that run here can still reach Runtime::Current().
    for (GameObject* r : roots) DestroyNow(r);
    // The copied list lets a system call RemoveSystem from inside this callback.
    for (System* s : std::vector<System*>(systems_)) s->OnRuntimeDestroyed();
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    invokes_.clear();
    Compact();
    graveyard_.clear();
    componentGraveyard_.clear();
    objects_.clear();
    g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

// Hands out 0, 1, 2 and so on. TypeSlot<T> keeps its number in a static, so a type asks once and
// its place in found_ is the same for every runtime in the process.
size_t Runtime::NextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// Stops exceptions at the hook's edge: one failing component must not keep the others from their
// turn. A null component is logged as "?".
template <class F>
void Runtime::Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(c ? c->TypeName() : "?") + "." + hook + " on \"" +
                   (c ? c->gameObject().name() : "") + "\": " + e.what());
    } catch (...) {
        Log::Error(std::string(c ? c->TypeName() : "?") + "." + hook + ": unknown error");
    }
}

// ------------------------------------------------------------------ objects

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    StructureChanged();
    GameObject* o = objects_.back().get();
    // Stamped with the number of the current load; DoSceneLoad raises that number before it calls
    // the factory.
    o->scene_ = sceneInstance_;
    // A new object is listed as a root first; OnRootChanged takes it off the list once it has a
    // parent.
    roots_.push_back(o);
    if (parent) o->transform().SetParent(parent, false);
    return o;
}

// Dead objects stay in objects_ until Compact, so the size of the vector would count too many.
size_t Runtime::objectCount() const {
    size_t n = 0;
    for (auto& o : objects_)
        if (!o->dead_) ++n;
    return n;
}

// Brings roots_ in line with the object's present parent. Calling it twice changes nothing, a new
// root goes to the end, and a dead object is not listed again.
void Runtime::OnRootChanged(GameObject& o) {
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    const bool isRoot = o.transform().parent() == nullptr;
    if (isRoot && it == roots_.end() && !o.dead_) roots_.push_back(&o);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

// Gives roots_.size() for an object that is not a root.
size_t Runtime::RootIndexOf(const GameObject& o) const {
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    return static_cast<size_t>(it - roots_.begin());
}

// The flag goes on the root because DoSceneLoad looks at roots alone; marking a child therefore
// keeps its whole tree.
void Runtime::MarkSurvivesLoads(GameObject* object) {
    if (!object) return;
    object->transform().root()->gameObject().survivesLoads_ = true;
}

// Appending keeps creation order, which is the order of the update loops. The new structure
// version makes the cached FindAll and FindFirst lists rebuild on their next use.
void Runtime::OnComponentAttached(Component& c) {
    behaviours_.push_back(&c);
    StructureChanged();
}

// Compares the state a component should have with the one it has and runs the hooks for the
// difference. Awake needs only an active object: a disabled component on an active object gets
// Awake, but no OnEnable until it is enabled.
void Runtime::UpdateLife(Component& c, bool objectActive) {
    if (c.destroyed_) return;
    if (objectActive && !c.awoken_) {
        c.awoken_ = true;
        Guard(&c, "Awake", [&] { c.Awake(); });
        // Awake may have destroyed its own component. The wanted state is worked out after it, so
        // a change Awake makes to enabled_ counts.
        if (c.destroyed_) return;
    }
    const bool want = objectActive && c.enabled_ && c.awoken_ && !c.owner_->dead_;
    if (want && !c.live_) {
        // Set before the hook runs, so a refresh from inside OnEnable finds the component live and
        // does not enable it again.
        c.SetLive(true);
        // Switching off and on before the first Start can queue the same handle twice; RunStarts
        // skips the second through started_.
        if (!c.started_) pendingStart_.push_back(c.handle_);
        Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!want && c.live_) {
        c.SetLive(false);
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Deactivating the object ends the routines, while disabling just the component leaves them
    // running.
    if (!objectActive) {
        StopRoutines(c);
    }
}

void Runtime::RefreshComponent(Component& c) {
    UpdateLife(c, c.owner_->activeInHierarchy());
}

void Runtime::RefreshActivation(GameObject& o) {
    if (o.dead_) return;
    const bool active = o.activeInHierarchy();
    // By index, since a hook may attach components and make the vector grow. The children below
    // are copied for a similar reason: a hook may reparent them.
    for (size_t i = 0; i < o.components_.size(); ++i) UpdateLife(*o.components_[i], active);
    const auto children = o.transform().children();
    for (Transform* child : children) RefreshActivation(child->gameObject());
}

void Runtime::WakeTree(GameObject* root) {
    if (root) RefreshActivation(*root);
}

// Flags the subtree without running hooks, so a later Destroy on one of its children returns
// early.
void Runtime::MarkDestroyed(GameObject* o) {
    o->destroyed_ = true;
    for (Transform* child : o->transform().children()) MarkDestroyed(&child->gameObject());
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->dead_ || object->destroyed_) return;
    MarkDestroyed(object);
    // Queued as a reference: if DestroyImmediate gets there first, the reference is empty and
    // EndOfFrame passes over it.
    pendingDestroy_.push_back(object->ref());
}

// Leaves destroyed_ unset, so the component goes on getting its hooks until the end of the frame.
// Queuing it twice does no harm, because its handle no longer resolves after the first
// destruction.
void Runtime::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    pendingComponentDestroy_.push_back(component->handle_);
}

void Runtime::DestroyImmediate(GameObject* object) {
    // Tests dead_ and not destroyed_, so an object already queued by Destroy can still be taken
    // down at once.
    if (!object || object->dead_) return;
    DestroyNow(object);
}

void Runtime::DestroyImmediate(Component* component) {
    if (!component || component->destroyed_) return;
    DestroyComponentNow(component);
}

void Runtime::DestroyComponentNow(Component* c) {
    // Set before the hooks, so a destroy or refresh of this component from inside them returns
    // early.
    c->destroyed_ = true;
    if (c->live_) {
        c->SetLive(false);
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    StopRoutines(*c);
    CancelInvokes(*c);
    // The slot is nulled, not erased: a loop in Frame may be walking behaviours_ by index, and
    // erasing would shift the components after it.
    std::replace(behaviours_.begin(), behaviours_.end(), c, static_cast<Component*>(nullptr));
    HandleTable::Components().Remove(c->handle_);
    auto& list = c->owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // Kept alive until the end of the frame, since the call may come from one of the
            // component's own methods.
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            StructureChanged();
            break;
        }
    }
}

// Takes a tree down in passes: OnDisable for all of it, then OnDestroy for all of it, then the
// handles. With parent P and child C the order is P.OnDisable, C.OnDisable, P.OnDestroy,
// C.OnDestroy, and in each hook the references to the tree still resolve.
void Runtime::DestroyNow(GameObject* o) {
    if (o->dead_) return;
    auto dying = [this](const GameObject* g) {
        return std::find(dyingRoots_.begin(), dyingRoots_.end(), g) != dyingRoots_.end();
    };
    // Asked again from a hook of a tree that is already going (itself or an
    // ancestor): that call finishes the job.
    for (const Transform* t = &o->transform(); t; t = t->parent())
        if (dying(&t->gameObject())) return;
    // Hooks first, parent before children, while the whole tree is still readable.
    // A subtree whose own destruction is under way is left to that call.
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        if (g != o && dying(g)) return;
        tree.push_back(g);
        for (Transform* child : g->transform().children()) collect(&child->gameObject());
    };
    collect(o);
    // Listed while the hooks run, so that a nested DestroyNow on this tree or a part of it returns
    // at the check above.
    dyingRoots_.push_back(o);
    for (GameObject* g : tree) {
        g->destroyed_ = true;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->live_) {
                c->SetLive(false);
                Guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // OnDestroy pairs with Awake: a component whose object was never active gets neither.
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            StopRoutines(*c);
            CancelInvokes(*c);
        }
    }
    dyingRoots_.erase(std::find(dyingRoots_.begin(), dyingRoots_.end(), o));
    // Then the references go empty and the tree leaves the hierarchy.
    for (GameObject* g : tree) {
        g->dead_ = true;
        HandleTable::Objects().Remove(g->handle_);
        for (auto& c : g->components_) {
            HandleTable::Components().Remove(c->handle_);
            std::replace(behaviours_.begin(), behaviours_.end(), c.get(), static_cast<Component*>(nullptr));
        }
    }
    // The top object alone is cut loose; its descendants stay linked to it inside the dead tree.
    if (o->transform().parent_) {
        o->transform().Unlink();
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
    }
    // objects_ still owns the tree until Compact moves it to the graveyard.
    needsCompact_ = true;
}

// Shifts the indices of objects_ and behaviours_, so it must not run inside a loop over either.
// Its callers are the destructor, DoSceneLoad and EndOfFrame.
void Runtime::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Stable, because Find promises creation order: A, dead B, C becomes A, C, B, and B then moves
    // to the graveyard.
    auto keep = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->dead_; });
    for (auto it = keep; it != objects_.end(); ++it) graveyard_.push_back(std::move(*it));
    objects_.erase(keep, objects_.end());
    StructureChanged();
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
}

GameObject* Runtime::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->dead_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->dead_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->dead_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ------------------------------------------------------------------ scenes

void Runtime::LoadScene(int buildIndex) { pendingLoads_.push_back(buildIndex); }

Subscription Runtime::AddSceneLoadedListener(std::function<void(int)> listener) {
    return sceneLoaded_.Connect(std::move(listener));
}

void Runtime::ApplySceneSettings(const nlohmann::json& settings) {
    // Back to the default first, so a scene without its own step does not inherit the previous
    // scene's.
    clock_.fixedDeltaTime = 0.02f;
    if (settings.is_object() && settings.contains("fixedStep")) {
        const float step = settings["fixedStep"].get<float>();
        // Zero or a negative step leaves 0.02 in place.
        if (step > 0.0f) clock_.fixedDeltaTime = step;
    }
    for (System* s : systems_) s->OnSceneSettings(settings);
}

void Runtime::DoSceneLoad(int buildIndex) {
    StartupTimeline::Span span("scene building");
    // A bad index returns before anything is torn down, so the current scene stays.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("scene load: build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!r->survivesLoads_) DestroyNow(r);
    Compact();
    // Drops queued Starts of components that went with the old scene; those of surviving objects
    // keep their place.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](HandleId id) { return !HandleTable::Components().Get(id); }),
                        pendingStart_.end());
    activeScene_ = buildIndex;
    // Raised before the factory runs, so the objects it creates carry the new number.
    ++sceneInstance_;
    if (sceneFactory_) {
        try {
            sceneFactory_(*this, buildIndex);
        } catch (const std::exception& e) {
            // The failure is logged and goes no further: the new index stays active and the
            // listeners are still told.
            Log::Error(std::string("scene \"") + buildList_[buildIndex] + "\": " + e.what());
        }
    }
    sceneLoaded_.Emit(buildIndex);
}

// ------------------------------------------------------------------ systems

void Runtime::AddSystem(System* s) {
    // Adding a system twice has no effect. Systems are called in the order they were added.
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Runtime::RemoveSystem(System* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// ------------------------------------------------------------------ frame

void Runtime::RunStarts() {
    // A Start may enable further components; they start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        auto* c = static_cast<Component*>(HandleTable::Components().Get(pendingStart_[i]));
        // A component disabled before its Start leaves the queue here; UpdateLife queues it again
        // when it is next enabled.
        if (!c || c->started_ || !c->live_) continue;
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
    pendingStart_.clear();
}

void Runtime::RunFixedSteps() {
    // Whole ticks of 100 ns, so that frame times and the step, each rounded
    // from the decimal it was written as (0.04f is 0.0399999991), add up
    // without drift: 50 frames of 0.02 s are 50 steps of 0.02 s.
    constexpr double kTicksPerSecond = 1e7;
    clock_.accumulatorTicks += std::llround(clock_.scaledDelta * kTicksPerSecond);
    // At least one tick, so a step too small to round to a tick still uses up time.
    const long long stepTicks = std::max(1LL, std::llround(static_cast<double>(clock_.fixedDeltaTime) * kTicksPerSecond));
    // Taken back from the ticks, so fixedTime grows by just what the accumulator loses.
    const double step = static_cast<double>(stepTicks) / kTicksPerSecond;
    int steps = 0;
    // With a step of 0.02 s (200000 ticks), 0.05 s gives two steps and leaves 100000 ticks for the
    // next frame. A stall of 0.5 s gives the default maximum of five steps, and the 4000000 ticks
    // left are dropped below.
    while (clock_.accumulatorTicks >= stepTicks && steps < maxFixedSteps_) {
        clock_.accumulatorTicks -= stepTicks;
        clock_.fixedTime += step;
        clock_.inFixedStep = true;
        // Components attached during a step are first considered in the next one.
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = behaviours_[i];
            if (c && c->live_ && c->started_ && c->Hears(Component::kFixedUpdate)) Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        for (System* s : systems_) s->FixedStep(clock_.fixedDeltaTime);
        clock_.inFixedStep = false;
        ++steps;
    }
    // Drop what could not be caught up, so a long stall does not snowball.
    if (steps == maxFixedSteps_ && clock_.accumulatorTicks > stepTicks) clock_.accumulatorTicks = 0;
    // Once per frame that stepped, however many steps it took.
    if (steps > 0)
        for (System* s : systems_) s->AfterFixedSteps();
}

// Runs the routine at once up to its first suspension and keeps it for RunRoutines if there is
// more to do. Release hands the handle over, so each way out of here must destroy or store it.
void Runtime::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (owner.destroyed_ || !owner.owner_->activeInHierarchy()) {
        h.destroy();
        return;
    }
    // Listed before its first run, so that stopping, deactivating or destroying
    // the owner from inside that run reaches it too.
    routines_.push_back({owner.handle_, h});
    // An index, because the routine may start others and make the vector reallocate.
    const size_t index = routines_.size() - 1;
    runningRoutines_.push_back(h);
    h.resume();
    runningRoutines_.pop_back();
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Error(owner.TypeName() + " routine: " + e.what());
        } catch (...) {
        }
    }
    // Stopped from inside (the handle was cleared), or already finished.
    if (!routines_[index].handle || h.done()) {
        h.destroy();
        routines_[index].handle = {};
        // Just the last entry can be popped without moving others; an empty one further in waits
        // for the sweep in RunRoutines.
        if (index + 1 == routines_.size()) routines_.pop_back();
    }
}

// Empties entries without erasing them, since StartRoutine and RunRoutines hold indices into the
// vector. Destroying a coroutine that is not suspended is undefined behaviour, so one that is
// running is left to whoever resumed it.
void Runtime::StopRoutines(const Component& owner) {
    for (auto& e : routines_) {
        if (e.owner == owner.handle_ && e.handle) {
            // A routine that stops itself is destroyed once it has suspended.
            if (std::find(runningRoutines_.begin(), runningRoutines_.end(), e.handle) == runningRoutines_.end())
                e.handle.destroy();
            e.handle = {};
        }
    }
}

void Runtime::RunRoutines() {
    // Routines started during this pass have already had their first run and wait for the next
    // frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto& e = routines_[i];
        if (!e.handle) continue;
        auto* owner = static_cast<Component*>(HandleTable::Components().Get(e.owner));
        if (!owner) {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        auto& p = e.handle.promise();
        // The margin absorbs rounding in the summed clock: ten frames of 0.1 s add up to
        // 0.9999999999999999, which must still wake a wait for 1.0. Waits in seconds follow scaled
        // time, so a timeScale of 0 holds them while frame waits go on.
        const bool due = (p.wait == Routine::promise_type::Wait::Seconds && clock_.time + 1e-9 >= p.wakeTime) ||
                         (p.wait == Routine::promise_type::Wait::Frame && clock_.frameCount >= p.wakeFrame) ||
                         p.wait == Routine::promise_type::Wait::None;
        if (!due) continue;
        // A copy, because StopRoutines may clear the entry during the resume and the coroutine
        // must still be destroyed afterwards.
        Routine::Handle h = e.handle;
        runningRoutines_.push_back(h);
        h.resume();
        runningRoutines_.pop_back();
        // The vector may have grown while the routine ran: index again.
        auto& entry = routines_[i];
        if (!entry.handle) {  // stopped from inside
            h.destroy();
            continue;
        }
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                Log::Error(owner->TypeName() + " routine: " + ex.what());
            } catch (...) {
            }
            h.promise().error = nullptr;
        }
        if (h.done()) {
            h.destroy();
            entry.handle = {};
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return !e.handle; }),
                    routines_.end());
}

void Runtime::AddInvoke(Component& owner, std::function<void()> call, float delay, float rate) {
    // A negative delay counts as 0. The due time is in scaled time, so delayed calls stand still
    // while timeScale is 0.
    invokes_.push_back({owner.handle_, std::move(call), clock_.time + std::max(0.0f, delay), rate});
}

// Empties the calls and leaves the entries, as RunInvokes may be in the middle of its walk.
void Runtime::CancelInvokes(const Component& owner) {
    for (auto& e : invokes_)
        if (e.owner == owner.handle_) e.call = nullptr;
}

void Runtime::RunInvokes() {
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!invokes_[i].call) continue;
        auto* owner = static_cast<Component*>(HandleTable::Components().Get(invokes_[i].owner));
        if (!owner) {
            invokes_[i].call = nullptr;
            continue;
        }
        if (clock_.time + 1e-9 < invokes_[i].due) continue;
        // Like Unity, delayed calls run on disabled components but not on inactive objects.
        if (!owner->gameObject().activeInHierarchy()) continue;
        // Copied out, because the call may add invokes, which can reallocate the vector, or cancel
        // its own entry.
        auto call = invokes_[i].call;
        if (invokes_[i].rate > 0.0f)
            invokes_[i].due += invokes_[i].rate;
        else
            invokes_[i].call = nullptr;
        Guard(owner, "Invoke", [&] { call(); });
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return !e.call; }),
                   invokes_.end());
}

void Runtime::EndOfFrame() {
    // The queue is moved out first, so what an OnDisable or OnDestroy hook asks to destroy waits
    // for the end of the next frame.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (HandleId id : comps)
        if (auto* c = static_cast<Component*>(HandleTable::Components().Get(id))) DestroyComponentNow(c);
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : pending)
        if (GameObject* o = ref.get()) DestroyNow(o);
    Compact();
    // What died during the frame is freed here, once the frame's loops are over and no longer hold
    // pointers to it.
    graveyard_.clear();
    componentGraveyard_.clear();
}

void Runtime::Frame(double dt) {
    if (dt < 0.0) dt = 0.0;
    // Scaled in double; the float deltaTime is for readers, while the clock and the fixed steps
    // use the unrounded value.
    const double scaled = dt * static_cast<double>(clock_.timeScale);
    clock_.unscaledDeltaTime = static_cast<float>(dt);
    clock_.deltaTime = static_cast<float>(scaled);
    clock_.unscaledTime += dt;
    clock_.scaledDelta = scaled;
    clock_.time += scaled;

    // 1. scene loads asked for last frame
    if (!pendingLoads_.empty()) {
        // Moved out, so a load asked for while a scene is being built waits for the next frame.
        auto loads = std::move(pendingLoads_);
        pendingLoads_.clear();
        for (int index : loads) DoSceneLoad(index);
    }
    // 2. first-frame hooks
    RunStarts();
    // 3. fixed steps with physics and its reports
    RunFixedSteps();
    // 4. input, Update, tweens, routines, delayed calls
    for (System* s : systems_) s->BeforeUpdate();
    // Again, so that components enabled during the fixed steps or BeforeUpdate have had Start
    // before their first Update.
    RunStarts();
    {
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = behaviours_[i];
            if (c && c->live_ && c->started_ && c->Hears(Component::kUpdate)) Guard(c, "Update", [&] { c->Update(); });
        }
    }
    for (System* s : systems_) s->AfterUpdate();
    RunRoutines();
    RunInvokes();
    // 5. LateUpdate
    {
        // No RunStarts lies between Update and here, so a component first enabled in Update gets
        // its first LateUpdate in the next frame.
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = behaviours_[i];
            if (c && c->live_ && c->started_ && c->Hears(Component::kLateUpdate)) Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
        }
    }
    // 6. draw
    for (System* s : systems_) s->Draw();
    // 7. deferred destruction
    EndOfFrame();
    ++clock_.frameCount;
}

// Needs live_ but not started_, so a component that is enabled and still waiting for Start is told
// too.
void Runtime::SendApplicationPause(bool paused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->live_)
            Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Runtime::SendApplicationQuit() {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->live_)
            Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

}  // namespace engine
