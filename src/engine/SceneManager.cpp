/*
 * Swaps scenes by clearing the old objects and running a registered builder. A request either
 * loads at once or leaves a name in the shared State, which ProcessPending picks up later; both
 * ways end in LoadNow. Only one request can wait, so a later one replaces it.
 */
#include "engine/SceneManager.h"

#include <map>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ObjectPool.h"

namespace {
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<SceneManager::LoadedListener> listeners;
    std::string active;
    std::string pending;
    int asyncFramesLeft = -1;
    AsyncOperation op;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder build) {
    S().builders[name] = std::move(build);
}
bool SceneManager::Has(const std::string& name) {
    return S().builders.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!Engine::inTick()) {
        LoadNow(name);
        return;
    }
    S().pending = name;
    S().asyncFramesLeft = 0;
}

const AsyncOperation& SceneManager::LoadSceneAsync(const std::string& name) {
    S().pending = name;
    // The first ProcessPending call only counts this down to 0 and reports 0.9; the next one
    // loads.
    S().asyncFramesLeft = 1;
    S().op = {};
    return S().op;
}

const std::string& SceneManager::activeSceneName() {
    return S().active;
}
void SceneManager::AddSceneLoadedListener(LoadedListener l) {
    S().listeners.push_back(std::move(l));
}
void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    Engine::KeepAlive(obj);
}

void SceneManager::ProcessPending() {
    State& s = S();
    if (s.pending.empty()) return;
    if (s.asyncFramesLeft > 0) {
        --s.asyncFramesLeft;
        s.op.progress = 0.9f;
        return;
    }
    // Taken out of the state before loading, so a request made by the builder or a listener stays
    // pending instead of being cleared.
    std::string name = std::move(s.pending);
    s.pending.clear();
    LoadNow(name);
}

void SceneManager::LoadNow(const std::string& name) {
    State& s = S();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Debug::LogError("SceneManager: no scene named " + name);
        return;
    }
    Engine::DestroyPending();
    // Collected first, so nothing is destroyed while the engine's object list is being walked.
    std::vector<GameObject*> doomed;
    for (GameObject* o : Engine::objects())
        if (o && !o->keepAlive() && !o->transform.parent()) doomed.push_back(o);
    for (GameObject* o : doomed) Engine::DestroyNow(o);
    ObjectPool::ClearInstances();
    s.active = name;
    Engine::BeginBuild();
    it->second();
    Engine::EndBuild();
    s.op.isDone = true;
    s.op.progress = 1;
    // A copy, so a listener can add another one during the loop; the new one hears only later
    // loads.
    auto listeners = s.listeners;
    for (auto& l : listeners) l(name);
}

// Registered builders stay, so scenes can be loaded again without registering them.
void SceneManager::ResetAll() {
    State& s = S();
    s.listeners.clear();
    s.active.clear();
    s.pending.clear();
    s.asyncFramesLeft = -1;
    s.op = {};
}
