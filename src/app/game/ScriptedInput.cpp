/*
 * Turns a text script into pointer events sorted by frame and hands them to Input as the frames
 * pass. The whole script is parsed before anything is installed, so one bad step means none of it
 * plays. The parsed list then moves into a component on an object that survives scene loads.
 * Update walks that list with an index that only moves forward, which works only because Parse
 * leaves the steps in frame order.
 */
#include "app/game/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"

namespace {

// The pieces of `text` between `delimiter`s, as std::getline yields them (a last empty piece
// after a closing delimiter is not one). No string stream: streams pull the whole locale
// library into the web build.
std::vector<std::string> Pieces(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = std::min(text.find(delimiter, pos), text.size());
        pieces.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return pieces;
}

// Script numbers are coordinates and counts: finite and of a size a screen can have.
bool Numbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    for (const std::string& item : Pieces(text, ',')) {
        char* end = nullptr;
        float v = std::strtof(item.c_str(), &end);
        // An empty item needs its own test: strtof would stop at once on the terminator with 0, so
        // "5,,7" would pass as three numbers.
        if (item.empty() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > ScriptedInput::kMaxCoordinate)
            return false;
        out.push_back(v);
        if (out.size() > 5) return false;
    }
    return true;
}

}  // namespace

// On failure `out` may still hold the steps read before the bad one, so use it only when this
// returns true.
bool ScriptedInput::Parse(const std::string& text, std::vector<Step>& out, std::string& error) {
    out.clear();
    if (text.size() > kMaxTextBytes) {
        error = "the script is " + std::to_string(text.size()) + " bytes, more than " +
                std::to_string(kMaxTextBytes);
        return false;
    }
    std::vector<float> n;
    for (const std::string& entry : Pieces(text, ';')) {
        if (entry.empty()) continue;
        const std::string shown = "bad step \"" + entry.substr(0, 80) + (entry.size() > 80 ? "...\"" : "\"");
        // For "40:tap:270,1060" a is 2 and b is 6, leaving "tap" between them. With no first colon
        // b is npos too, and the test below stops there before it uses `end`.
        size_t a = entry.find(':'), b = a == std::string::npos ? a : entry.find(':', a + 1);
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an older error would reject a good
        // frame.
        errno = 0;
        long frame = a == std::string::npos ? -1 : std::strtol(entry.c_str(), &end, 10);
        if (b == std::string::npos || end != entry.c_str() + a || errno != 0 || frame < 0 ||
            frame > kMaxFrame || !Numbers(entry.substr(b + 1), n)) {
            error = shown + " (F:action:numbers, frame 0.." + std::to_string(kMaxFrame) +
                    ", every number finite and within +-" + std::to_string(static_cast<int>(kMaxCoordinate)) +
                    ")";
            return false;
        }
        const std::string action = entry.substr(a + 1, b - a - 1);
        const bool one = (action == "down" || action == "move" || action == "up") && n.size() == 2;
        const bool tap = action == "tap" && n.size() == 2;
        // The size test comes first because n[4] exists only with five numbers.
        const bool drag = action == "drag" && n.size() == 5 && n[4] >= 1 && n[4] <= kMaxDragMoves &&
                          std::trunc(n[4]) == n[4];
        if (!one && !tap && !drag) {
            error = shown + " (down|move|up|tap:X,Y or drag:X0,Y0,X1,Y1,N with N 1.." +
                    std::to_string(kMaxDragMoves) + ")";
            return false;
        }
        // A drag adds a down and an up to its N moves, so N = 20 counts as 22. Checking before the
        // pushes keeps `out` within kMaxEvents.
        const size_t events = one ? 1 : tap ? 2 : static_cast<size_t>(n[4]) + 2;
        if (out.size() + events > kMaxEvents) {
            error = shown + " (a script plays at most " + std::to_string(kMaxEvents) + " pointer events)";
            return false;
        }
        using T = Input::EventType;
        if (one) {
            out.push_back({frame,
                           action == "down"   ? T::Down
                           : action == "move" ? T::Move
                                              : T::Up,
                           n[0], n[1]});
        } else if (tap) {
            out.push_back({frame, T::Down, n[0], n[1]});
            out.push_back({frame + 2, T::Up, n[0], n[1]});
        } else {
            const int moves = static_cast<int>(n[4]);
            out.push_back({frame, T::Down, n[0], n[1]});
            for (int i = 1; i <= moves; ++i) {
                // For "90:drag:270,690,350,690,20" the first move is at frame 91 with x 274, the
                // last at frame 110 with x 350, and the up follows at 111.
                float t = static_cast<float>(i) / static_cast<float>(moves);
                out.push_back({frame + i, T::Move, n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t});
            }
            out.push_back({frame + moves + 1, T::Up, n[2], n[3]});
        }
    }
    // Taps and drags reach into later frames, so entries can overlap. The sort must be stable to
    // keep events of the same frame in script order, such as a down before its up.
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
    // The first Update is frame 1, so steps for frames 0 and 1 both go out then.
    while (next_ < steps.size() && steps[next_].frame <= frame_) {
        const Step& s = steps[next_++];
        // Script y runs down from the top while Input's runs up: at height 1170, 1060 becomes 110.
        Input::QueuePointer(s.type, s.x, static_cast<float>(Screen::height) - s.y);
    }
}
