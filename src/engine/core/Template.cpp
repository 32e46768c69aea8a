/*
 * Turns the JSON of a scene object into a checked NodeSpec tree, and that tree into live objects.
 * Parsing resolves component types and field setters once, so building only applies stored
 * pointers. Build makes an object, or an instance of a nested template, Fill writes its values and
 * components and recurses into the children. Template keeps the JSON those pointers refer to,
 * resolves references after its whole tree exists, and wakes the tree last when it is
 * instantiated.
 */
#include "engine/core/Template.h"

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"

namespace engine {

NodeSpec NodeSpec::Parse(const Json& j, LoadContext& c) { return Parse(j, c, 1); }

NodeSpec NodeSpec::Parse(const Json& j, LoadContext& c, int depth) {
    if (!j.is_object()) c.Fail("expected a scene object");
    // Each level of children is a level of this reader's (and the builder's)
    // stack: a file nested thousands deep would overflow it.
    if (depth > kMaxDepth) c.Fail("objects nest at most " + std::to_string(kMaxDepth) + " deep");
    NodeSpec n;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        LoadContext::Scope scope(c, key);
        if (key == "name") {
            Read(v, n.name, c);
            // The has-flags record that a key was present, even with its default value. Over a
            // nested template, "layer": 0 must replace the template's layer 5, while a missing key
            // must leave it alone.
            n.hasName = true;
        } else if (key == "tag") {
            Read(v, n.tag, c);
            n.hasTag = true;
        } else if (key == "layer") {
            Read(v, n.layer, c);
            if (n.layer < 0 || n.layer > 31) c.Fail("layers go from 0 to 31");
            n.hasLayer = true;
        } else if (key == "active") {
            Read(v, n.active, c);
            n.hasActive = true;
        } else if (key == "position") {
            Read(v, n.position, c);
            n.hasPosition = true;
        } else if (key == "rotation") {
            Read(v, n.rotation, c);
            n.hasRotation = true;
        } else if (key == "scale") {
            Read(v, n.scale, c);
            n.hasScale = true;
        } else if (key == "template") {
            std::string name;
            Read(v, name, c);
            try {
                n.nested = Assets::LoadTemplate(name);
            } catch (const DataError& e) {
                // Reported again through this context, so the error belongs to the place that
                // names the template and not only to the template's own file.
                c.Fail(e.what());
            }
        } else if (key == "components") {
            if (!v.is_array()) c.Fail("expected a list of components");
            for (size_t i = 0; i < v.size(); ++i) {
                LoadContext::Scope at(c, engine::IndexPart(i));
                const Json& cj = v[i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    c.Fail("a component needs a \"type\"");
                ComponentSpec spec;
                const std::string type = cj["type"].get<std::string>();
                spec.type = ComponentRegistry::Get().Find(type);
                if (!spec.type) {
                    LoadContext::Scope t(c, "type");
                    c.Fail("unknown component type \"" + type + "\"");
                }
                for (auto f = cj.begin(); f != cj.end(); ++f) {
                    if (f.key() == "type") continue;
                    // Handled here like "type", before the setter lookup, so a component type
                    // cannot have a field of its own under either name.
                    if (f.key() == "enabled") {
                        LoadContext::Scope e(c, "enabled");
                        Read(f.value(), spec.enabled, c);
                        continue;
                    }
                    auto setter = spec.type->fields.find(f.key());
                    if (setter == spec.type->fields.end()) {
                        LoadContext::Scope e(c, f.key());
                        c.Fail("unknown field of " + type);
                    }
                    // Both pointers are borrowed: the setter from the component type, the value
                    // from the JSON document. The document must outlive this spec and stay
                    // unchanged. Names are stored at the same index for the error paths in Fill.
                    spec.fields.emplace_back(&setter->second, &f.value());
                    spec.fieldNames.push_back(f.key());
                }
                n.components.push_back(std::move(spec));
            }
        } else if (key == "children") {
            if (!v.is_array()) c.Fail("expected a list of scene objects");
            for (size_t i = 0; i < v.size(); ++i) {
                LoadContext::Scope at(c, engine::IndexPart(i));
                n.children.push_back(Parse(v[i], c, depth + 1));
            }
        } else if (key == "comment") {
            // free text for authors
        } else {
            c.Fail("unknown key");
        }
    }
    return n;
}

GameObject* NodeSpec::Build(Runtime& rt, Transform* parent, LoadContext& c) const {
    // A nested template is built completely first, with its own references resolved, and this
    // node's values are then laid over it.
    GameObject* o = nested ? nested->BuildInto(rt, parent, c) : rt.CreateObject(name, parent);
    try {
        // A failing child destroys its own object before rethrowing, then each parent on the way
        // up does the same, up to the root of this build.
        Fill(*o, rt, c);
    } catch (...) {
        // Nothing half-built stays in the scene; the tree was never woken.
        rt.DestroyImmediate(o);
        throw;
    }
    return o;
}

// Without a nested template every value is written, defaults included. With one, only the keys
// given are: a node that sets just "name" keeps the template's position, tag and layer. Components
// and children are added to those the template brought and replace none.
void NodeSpec::Fill(GameObject& obj, Runtime& rt, LoadContext& c) const {
    GameObject* o = &obj;
    if (hasName || !nested) o->SetName(name);
    if (hasTag || !nested) o->SetTag(tag);
    if (hasLayer || !nested) o->SetLayer(layer);
    Transform& t = o->transform();
    if (hasPosition || !nested) t.SetLocalPosition(position);
    if (hasRotation || !nested) t.SetLocalEulerAngles(rotation);
    if (hasScale || !nested) t.SetLocalScale(scale);
    if (hasActive || !nested) o->activeSelf_ = active;  // before waking: no hooks yet
    for (const auto& spec : components) {
        Component* comp = o->AttachComponent(spec.type->create());
        comp->enabled_ = spec.enabled;
        for (size_t i = 0; i < spec.fields.size(); ++i) {
            // Gives errors a path such as "Ball.Mover.speed", using the object's name as it stands
            // after any override.
            LoadContext::Scope scope(c, o->name() + "." + spec.type->name + "." + spec.fieldNames[i]);
            (*spec.fields[i].first)(*comp, *spec.fields[i].second, c);
        }
    }
    // Children come last, so this object's pose and components are in place when theirs are built.
    for (const auto& child : children) child.Build(rt, &t, c);
}

Template::Template(std::string name, std::string file, std::shared_ptr<const Json> json)
    : name_(std::move(name)), file_(std::move(file)), json_(std::move(json)) {
    // The document is already in json_ here, and root_ is parsed from that member so its pointers
    // refer to values this template owns.
    LoadContext c(file_);
    root_ = NodeSpec::Parse(*json_, c);
    // hasName stays false on purpose of the rule in Fill: a plain root takes the template's name,
    // while a root that is itself a nested instance keeps the name it got from there.
    if (!root_.hasName) root_.name = name_;
}

GameObject* Template::BuildInto(Runtime& rt, Transform* parent, LoadContext& outer) const {
    // References inside a template resolve against its own root. The resolver
    // is in place before the fields are read (they check for it) and runs once
    // the whole tree is built.
    LoadContext c(file_);
    ObjectRef rootRef;
    // Captures rootRef by reference because the root does not exist yet; until it is set below,
    // each lookup gives null. An empty path or "." means the root itself, anything else goes
    // through Transform::Find.
    c.SetResolver([&rootRef](std::string_view path) -> GameObject* {
        GameObject* r = rootRef.get();
        if (!r) return nullptr;
        if (path.empty() || path == ".") return r;
        Transform* t = r->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    });
    GameObject* root = root_.Build(rt, parent, c);
    rootRef = ObjectRef(root);
    try {
        c.RunDeferred();
    } catch (...) {
        // Build cleans up after its own failures; this covers a reference that fails once the tree
        // is complete.
        rt.DestroyImmediate(root);
        throw;
    }
    (void)outer;
    return root;
}

namespace {
GameObject* BuildGuarded(const Template& t, Runtime& rt, Transform* parent) {
    LoadContext outer(t.file());
    return t.BuildInto(rt, parent, outer);
}
}  // namespace

GameObject* Template::Instantiate(Runtime& rt, Transform* parent) const {
    GameObject* root = BuildGuarded(*this, rt, parent);
    // Waking comes only after the build and its references have succeeded, so a failed build never
    // runs hooks.
    rt.WakeTree(root);
    return root;
}

GameObject* Template::Instantiate(Runtime& rt, const glm::vec3& position, const glm::quat& rotation,
                                  Transform* parent) const {
    GameObject* root = BuildGuarded(*this, rt, parent);
    // Replaces the root's local position and rotation with the world pose; its scale stays as the
    // template has it.
    root->transform().SetPositionAndRotation(position, rotation);
    rt.WakeTree(root);
    return root;
}

}  // namespace engine
