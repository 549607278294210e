#include "app/game/ScriptedInput.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"

namespace {
bool Numbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        float v = std::strtof(item.c_str(), &end);
        if (item.empty() || *end != '\0') return false;
        out.push_back(v);
    }
    return true;
}
}  // namespace

bool ScriptedInput::Parse(const std::string& text, std::vector<Step>& out, std::string& error) {
    out.clear();
    std::stringstream ss(text);
    std::string entry;
    std::vector<float> n;
    while (std::getline(ss, entry, ';')) {
        if (entry.empty()) continue;
        size_t a = entry.find(':'), b = a == std::string::npos ? a : entry.find(':', a + 1);
        char* end = nullptr;
        long frame = a == std::string::npos ? -1 : std::strtol(entry.c_str(), &end, 10);
        if (b == std::string::npos || end != entry.c_str() + a || frame < 0 ||
            !Numbers(entry.substr(b + 1), n)) {
            error = "bad step \"" + entry + "\"";
            return false;
        }
        const std::string action = entry.substr(a + 1, b - a - 1);
        using T = Input::EventType;
        if ((action == "down" || action == "move" || action == "up") && n.size() == 2) {
            out.push_back({frame,
                           action == "down"   ? T::Down
                           : action == "move" ? T::Move
                                              : T::Up,
                           n[0], n[1]});
        } else if (action == "tap" && n.size() == 2) {
            out.push_back({frame, T::Down, n[0], n[1]});
            out.push_back({frame + 2, T::Up, n[0], n[1]});
        } else if (action == "drag" && n.size() == 5 && n[4] >= 1) {
            const int moves = static_cast<int>(n[4]);
            out.push_back({frame, T::Down, n[0], n[1]});
            for (int i = 1; i <= moves; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(moves);
                out.push_back({frame + i, T::Move, n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t});
            }
            out.push_back({frame + moves + 1, T::Up, n[2], n[3]});
        } else {
            error = "bad step \"" + entry + "\"";
            return false;
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Step& p, const Step& q) { return p.frame < q.frame; });
    return true;
}

void ScriptedInput::InstallFromSettings() {
    if (!Application::HasSetting("script")) return;
    std::vector<Step> steps;
    std::string error;
    if (!Parse(Application::GetSetting("script"), steps, error)) {
        Debug::LogWarning("Setting --script: " + error + "; no input is played");
        return;
    }
    GameObject* go = GameObject::Create("[ScriptedInput]");
    go->AddComponent<ScriptedInput>()->steps = std::move(steps);
    SceneManager::DontDestroyOnLoad(go);
}

void ScriptedInput::Update() {
    // Counted in this player's own frames, so scene loads don't shift the script.
    ++frame_;
    while (next_ < steps.size() && steps[next_].frame <= frame_) {
        const Step& s = steps[next_++];
        Input::QueuePointer(s.type, s.x, static_cast<float>(Screen::height) - s.y);
    }
}
