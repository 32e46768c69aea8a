#pragma once
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace Velmo::Tech {

// A manager found in the loaded scenes, one per scene; never created, not kept
// across scene loads. A second one in the scene is reported once per lookup
// that had to search.
template <class T>
class SingletonMB : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (!_instance) {
            engine::Runtime* rt = engine::Runtime::Current();
            if (!rt) return nullptr;
            _instance = rt->FindFirst<T>();
            if (rt->FindAll<T>().size() > 1)
                engine::Log::Warning("There is more than one manager of this type in this scene : " +
                                     engine::SimpleTypeName(typeid(T)));
        }
        return _instance.get();
    }

    static void SetActive(bool _Active) {
        if (T* t = Instance()) t->gameObject().SetActive(_Active);
    }

    static bool isQuitting() { return _isQuitting; }

    void OnApplicationQuit() override { _isQuitting = true; }
    void OnDestroy() override { OnDestroySpecific(); }

protected:
    virtual void OnDestroySpecific() {}

private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool _isQuitting = false;
};

// The same base under the name some managers are declared with; it behaves
// identically.
template <class T>
class SerializedSingletonMB : public SingletonMB<T> {};

}  // namespace Velmo::Tech
