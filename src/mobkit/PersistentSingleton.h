// A component of which one lives for the whole run, across scene loads. `Instance` finds it
// among the loaded objects or creates it on an object of its own; a second one destroys its
// whole object when it is created. T names itself through `static constexpr const char*
// kTypeName`.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace Mobkit {

template <class T>
class PersistentSingleton : public Component {
public:
    static T* Instance() {
        if (!_instance) _instance = Engine::FindObjectOfType<T>();
        if (!_instance) {
            GameObject* host = GameObject::Create("[PersistentSingleton-" + std::string(T::kTypeName) + "]");
            T* made = host->AddComponent<T>();
            // Inside a scene build the creation step waits for the build's end.
            if (!_instance) _instance = made;
        }
        return _instance;
    }

    void Awake() override { OnCreated(); }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

protected:
    // The creation step: register, or give way to the instance already there.
    virtual void OnCreated() {
        if (!_instance) {
            _instance = static_cast<T*>(this);
            SceneManager::DontDestroyOnLoad(gameObject);
        } else if (_instance != this) {
            duplicate_ = true;
            GameObject::Destroy(gameObject);
        }
    }
    bool isDuplicate() const { return duplicate_; }

    static inline T* _instance = nullptr;

private:
    bool duplicate_ = false;
};

}  // namespace Mobkit
