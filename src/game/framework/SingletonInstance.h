#pragma once
#include <typeinfo>

#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

// A manager with one shared instance that survives scene loads. Instance finds
// the first active T in the loaded scenes, or creates one; a later T destroys
// its own scene object when it is created.
template <class T>
class SingletonInstance : public engine::Component {
public:
    static T* Instance() {
        if (!instance) {
            engine::Runtime* rt = engine::Runtime::Current();
            if (!rt) return nullptr;
            instance = rt->FindFirst<T>();
            if (!instance) {
                engine::GameObject* go = rt->CreateObject(engine::SimpleTypeName(typeid(T)));
                T* created = go->AddComponent<T>();  // its creation hook records it
                instance = created;
                rt->MarkSurvivesLoads(go);
            }
        }
        return instance.get();
    }
    // The recorded instance without finding or creating one.
    static T* RecordedInstance() { return instance.get(); }

protected:
    // Claims the instance, or removes the duplicate. A component that is
    // already the recorded one (found by a lookup made before its own creation
    // hook ran) keeps itself, so a scene-placed manager keeps its values.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (instance && instance.get() != self) {
            runtime().Destroy(&gameObject());
            return;
        }
        instance = self;
        runtime().MarkSurvivesLoads(&gameObject());
    }
    bool IsRecordedInstance() const { return instance.get() == static_cast<const T*>(this); }

private:
    static inline engine::Ref<T> instance;
};
