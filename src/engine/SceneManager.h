#pragma once
#include <functional>
#include <string>
#include <vector>

class GameObject;

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

// Scenes are builder functions registered by name. Loading destroys every object that is not
// kept alive, forgets the pooled copies, runs the builder (its objects awake after the whole
// build) and then tells the sceneLoaded listeners.
class SceneManager {
public:
    using Builder = std::function<void()>;
    using LoadedListener = std::function<void(const std::string&)>;
    static void Register(const std::string& name, Builder build);
    static bool Has(const std::string& name);
    // Outside a frame the load happens at once; inside a frame at the end of it.
    static void LoadScene(const std::string& name);
    // Takes effect at the end of the next frame; the operation reports isDone afterwards.
    static const AsyncOperation& LoadSceneAsync(const std::string& name);
    static const std::string& activeSceneName();
    static void AddSceneLoadedListener(LoadedListener l);
    static void DontDestroyOnLoad(GameObject* obj);

    // Engine internals.
    static void ProcessPending();
    static void ResetAll();

private:
    static void LoadNow(const std::string& name);
};
