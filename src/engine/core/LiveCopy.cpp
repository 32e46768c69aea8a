/*
 * Copies a live object tree in stages whose order matters: CopyTree builds the objects unwoken and
 * fills their fields, the load context's deferred work runs, the Runtime wakes the tree, and the
 * types' copyLiveState functions come last. One State travels through the recursion. It gathers
 * the map from originals to counterparts, which the reference resolver reads, and the list of
 * component pairs, which the last stage walks.
 */
#include "engine/core/LiveCopy.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serial.h"

namespace engine {

namespace {
struct CopiedComponent {
    const ComponentType* type;
    const Component* from;
    Component* to;
};
}  // namespace

// Holds references to locals of Clone, so it must not outlive that call.
struct LiveCopy::State {
    Runtime& rt;
    LoadContext& load;
    SaveContext& save;
    std::unordered_map<const GameObject*, GameObject*> counterparts;
    std::vector<CopiedComponent> copied;
};

GameObject* LiveCopy::CopyTree(State& s, const GameObject& from, Transform* parent) {
    GameObject* o = s.rt.CreateObject(from.name(), parent);
    // Recorded before any field is set: if a setter throws, Clone's root is still null and the
    // catch block finds the half-built tree through this entry.
    s.counterparts[&from] = o;
    o->SetTag(from.tag());
    o->SetLayer(from.layer());
    Transform& t = o->transform();
    t.SetLocalPosition(from.transform().localPosition());
    t.SetLocalRotation(from.transform().localRotation());
    t.SetLocalScale(from.transform().localScale());
    o->activeSelf_ = from.activeSelf();  // before waking: no hooks yet
    const auto& registry = ComponentRegistry::Get();
    for (const auto& c : from.components()) {
        if (c->destroyed_) continue;
        const ComponentType* type = registry.TypeOf(*c);
        if (!type) {
            Log::Warning("the copy of \"" + from.name() + "\" leaves out its " + c->TypeName() +
                         ": the type is not registered");
            continue;
        }
        Component* comp = o->AttachComponent(type->create());
        // Written straight to the member, like the active flag, so that waking later sees the
        // final value.
        comp->enabled_ = c->enabled_;
        const Json fields = type->Write(*c, s.save);
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            auto setter = type->fields.find(it.key());
            // The getters and setters of a type are separate maps, so a getter registered without
            // a setter of the same name stops here.
            HW_ASSERT(setter != type->fields.end(), "every field written has a setter of the same name");
            LoadContext::Scope scope(s.load, from.name() + "." + type->name + "." + it.key());
            setter->second(*comp, it.value(), s.load);
        }
        s.copied.push_back({type, c.get(), comp});
    }
    for (Transform* child : from.transform().children()) {
        const GameObject& g = child->gameObject();
        // Skipping a destroyed child leaves out its whole subtree. References to objects in there
        // find no counterpart and keep their original target.
        if (!g.IsDestroyed()) CopyTree(s, g, &t);
    }
    return o;
}

GameObject* LiveCopy::Clone(GameObject& source, Transform* parent) {
    HW_ASSERT(!source.IsDestroyed(), "a destroyed object is not copied");
    Runtime& rt = source.runtime();
    SaveContext save;
    LoadContext load("copy of \"" + source.name() + "\"");
    load.SetKeptAssets(&save.keptAssets());
    State s{rt, load, save, {}, {}};
    // A reference names its object by handle: inside the copied tree it goes
    // to the counterpart, outside it stays where it was.
    load.SetResolver([&s](std::string_view key) -> GameObject* {
        GameObject* o = SaveContext::ObjectFromKey(key);
        if (!o) return nullptr;
        auto it = s.counterparts.find(o);
        return it != s.counterparts.end() ? it->second : o;
    });
    GameObject* root = nullptr;
    try {
        root = CopyTree(s, source, parent);
        // By now the map holds every copied object, so a deferred reference can reach a
        // counterpart created after the component that refers to it.
        load.RunDeferred();
    } catch (...) {
        // Nothing half-built stays in the scene; the copy was never woken.
        if (auto it = s.counterparts.find(&source); it != s.counterparts.end()) rt.DestroyImmediate(it->second);
        throw;
    }
    // Both ends must be at the top of the scene: a surviving root copied under a parent is not
    // marked itself.
    if (!root->parent() && !source.parent() && source.survivesLoads()) rt.MarkSurvivesLoads(root);
    rt.WakeTree(root);
    // Live state goes over once the copy is awake (a body exists from OnEnable).
    for (const auto& c : s.copied)
        if (c.type->copyLiveState) c.type->copyLiveState(*c.from, *c.to);
    return root;
}

}  // namespace engine
