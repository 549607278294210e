/*
 * Keeps named texts, byte blobs and object factories in one function-local State. Texts and bytes
 * share a single view map, so both loaders find whatever was registered last under a path. The
 * first load of either kind runs the packed registration, then looks the path up; template calls
 * don't trigger it.
 */
#include "engine/Resources.h"

#include <map>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace {
struct State {
    void (*registerPacked)() = nullptr;
    bool packedLoaded = false;
    std::map<std::string, std::string_view> texts;
    std::map<std::string, std::string> ownedTexts;
    std::map<std::string, Resources::Factory> templates;
};
State& S() {
    static State s;
    return s;
}
void EnsurePacked() {
    if (S().packedLoaded) return;
    // Set before the callback runs, so a load made from inside it doesn't start the registration
    // again. It is set even with no callback, so SetPackedAssets must come before the first load.
    S().packedLoaded = true;
    if (S().registerPacked) S().registerPacked();
}
}  // namespace

void Resources::RegisterText(const std::string& path, std::string_view text) {
    auto& owned = S().ownedTexts[path];
    owned.assign(text.data(), text.size());
    // The view points into the owned copy, so a view from LoadBytes holds only until this path's
    // text is registered again.
    S().texts[path] = owned;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    EnsurePacked();
    auto it = S().texts.find(path);
    if (it == S().texts.end()) return std::nullopt;
    return std::string(it->second);
}

void Resources::SetPackedAssets(void (*registerAll)()) {
    S().registerPacked = registerAll;
}

void Resources::RegisterBytes(const std::string& path, const uint8_t* data, size_t size) {
    // No copy is made here: the data must outlive the entry and the views loaded from it.
    S().texts[path] = std::string_view(reinterpret_cast<const char*>(data), size);
}

std::optional<std::string_view> Resources::LoadBytes(const std::string& path) {
    EnsurePacked();
    auto it = S().texts.find(path);
    if (it == S().texts.end()) return std::nullopt;
    return it->second;
}

void Resources::RegisterTemplate(const std::string& path, Factory factory) {
    S().templates[path] = std::move(factory);
}

void Resources::UnregisterTemplate(const std::string& path) {
    S().templates.erase(path);
}

bool Resources::HasTemplate(const std::string& path) {
    return S().templates.count(path) > 0;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    auto it = S().templates.find(path);
    if (it == S().templates.end()) {
        Debug::LogWarning("Resources: no template at " + path);
        return nullptr;
    }
    Engine::BeginBuild();
    GameObject* o = it->second(parent);
    Engine::EndBuild();
    return o;
}
