#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class GameObject;
class Transform;

// Resources packed with the application: texts and byte blobs by path (without extension),
// and templates (registered factories) by path.
class Resources {
public:
    static void RegisterText(const std::string& path, std::string_view text);
    static std::optional<std::string> LoadText(const std::string& path);
    static void RegisterBytes(const std::string& path, const uint8_t* data, size_t size);
    static std::optional<std::string_view> LoadBytes(const std::string& path);
    // The game's packed resources (a source the build generates from assets/, so a missing
    // one is a build error) hand the engine their registration when the program starts; it
    // runs at the first load, and a resource registered before that is replaced by the packed one.
    static void SetPackedAssets(void (*registerAll)());

    using Factory = std::function<GameObject*(Transform* parent)>;
    static void RegisterTemplate(const std::string& path, Factory factory);
    static bool HasTemplate(const std::string& path);
    static void UnregisterTemplate(const std::string& path);
    // A fresh copy of the template, awake and active; nullptr (and a log line) when missing.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
};
