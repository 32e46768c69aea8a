#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/core/System.h"

namespace engine {

// Creates the objects of scene `buildIndex` of the build list.
using SceneFactory = std::function<void(Runtime&, int buildIndex)>;

// The engine's world: every scene object, the frame loop, the clock, scene
// loading, timed routines and delayed calls. One runtime is current at a time.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    // ---- objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred: the object (and its children) go away at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Now: hooks run, references go empty at once.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void MarkSurvivesLoads(GameObject* object);
    // Runs Awake and OnEnable, in hierarchy order, for components attached to
    // this tree that have not had them (used after a template or scene is built).
    void WakeTree(GameObject* root);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // First active object with this name, in creation order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindFirst() const {
        for (const Found& f : Matches<T>().items)
            if (!f.object->dead_ && f.object->activeInHierarchy()) return static_cast<T*>(f.match);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        const FoundList& list = Matches<T>();
        out.reserve(list.items.size());
        for (const Found& f : list.items)
            if (!f.object->dead_ && f.object->activeInHierarchy()) out.push_back(static_cast<T*>(f.match));
        return out;
    }
    size_t objectCount() const;

    // ---- frame
    // One frame of dt seconds of real time, in the design's order. The clock
    // adds dt in double precision, so fixed frame times give exact times.
    void Frame(double dt);
    void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps_ = steps; }

    // ---- scenes
    void SetBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void SetSceneFactory(SceneFactory factory) { sceneFactory_ = std::move(factory); }
    // Queued; done at the start of the next frame.
    void LoadScene(int buildIndex);
    bool HasPendingSceneLoad() const { return !pendingLoads_.empty(); }
    int activeSceneIndex() const { return activeScene_; }
    // Told of each scene load, once its objects are in place, while the subscription lives.
    Subscription AddSceneLoadedListener(std::function<void(int buildIndex)> listener);
    // Counts the scene loads done: each load gives a new number.
    int sceneInstance() const { return sceneInstance_; }
    // Passes a scene's settings block to every system (called by the scene factory).
    void ApplySceneSettings(const nlohmann::json& settings);

    // ---- systems
    void AddSystem(System* system);
    void RemoveSystem(System* system);

    // ---- application
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- routines and delayed calls (used through Component)
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& owner, std::function<void()> call, float delay, float rate);
    void CancelInvokes(const Component& owner);
    size_t routineCount() const { return routines_.size(); }

    // ---- clock (read through engine::Time)
    struct Clock {
        double time = 0.0;
        double fixedTime = 0.0;
        double unscaledTime = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.0f;
        uint64_t frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
        long long accumulatorTicks = 0;  // scaled time not yet stepped, in 100 ns ticks
        double scaledDelta = 0.0;  // this frame's scaled time, in double
    };
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // Component life: used by GameObject and Component.
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& component);
    void OnComponentAttached(Component& component);
    void OnRootChanged(GameObject& object);
    size_t RootIndexOf(const GameObject& object) const;

private:
    struct RoutineEntry {
        HandleId owner;
        Routine::Handle handle;
    };
    struct InvokeEntry {
        HandleId owner;
        std::function<void()> call;
        double due;
        float rate;  // < 0: once
    };

    template <class F>
    void Guard(Component* c, const char* hook, F&& f);
    void UpdateLife(Component& c, bool objectActive);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void MarkDestroyed(GameObject* object);
    void DoSceneLoad(int buildIndex);
    void RunStarts();
    void RunFixedSteps();
    void RunRoutines();
    void RunInvokes();
    void EndOfFrame();
    void Compact();

    // Every component of type T on an object, in the order of a walk over
    // objects_ and their components, kept per type until an object or a
    // component is added or removed. FindAll and FindFirst filter it by
    // activation, which changes far more often than the list itself.
    struct Found {
        const GameObject* object;
        void* match;  // the T*, as dynamic_cast gave it
    };
    struct FoundList {
        uint64_t version = ~uint64_t{0};
        std::vector<Found> items;
    };
    static size_t NextTypeSlot();
    template <class T>
    static size_t TypeSlot() {
        static const size_t slot = NextTypeSlot();
        return slot;
    }
    template <class T>
    const FoundList& Matches() const {
        const size_t slot = TypeSlot<T>();
        if (slot >= found_.size()) found_.resize(slot + 1);
        FoundList& list = found_[slot];
        if (list.version != structureVersion_) {
            list.items.clear();
            for (auto& o : objects_)
                for (auto& c : o->components_)
                    if (auto* t = dynamic_cast<T*>(c.get())) list.items.push_back({o.get(), static_cast<void*>(t)});
            list.version = structureVersion_;
        }
        return list;
    }
    void StructureChanged() { ++structureVersion_; }

    uint64_t structureVersion_ = 0;
    mutable std::vector<FoundList> found_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> behaviours_;  // creation order; null once destroyed
    std::vector<HandleId> pendingStart_;
    std::vector<ObjectRef> pendingDestroy_;
    std::vector<HandleId> pendingComponentDestroy_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<RoutineEntry> routines_;
    std::vector<Routine::Handle> runningRoutines_;  // resumed and not yet suspended, innermost last
    std::vector<const GameObject*> dyingRoots_;     // trees whose destruction hooks are running
    std::vector<InvokeEntry> invokes_;
    std::vector<System*> systems_;
    std::vector<std::string> buildList_;
    SceneFactory sceneFactory_;
    std::vector<int> pendingLoads_;
    Signal<int> sceneLoaded_{"scene loaded"};
    int activeScene_ = -1;
    int sceneInstance_ = 0;
    int maxFixedSteps_ = 5;
    bool quitRequested_ = false;
    bool needsCompact_ = false;
    Clock clock_;
};

}  // namespace engine
