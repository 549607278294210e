// The dependency direction of src/, read from the includes themselves: app -> content -> game
// folders -> engine, and platform only implements what the engine declares. A new include
// against that direction fails here, so the layering cannot erode one convenient edge at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lower may never include higher. The game folders are ordered among themselves too, so that
// each can become a library that links only downwards.
const std::map<std::string, int>& Ranks() {
    static const std::map<std::string, int> ranks = {
        {"engine", 0}, {"remoteconfig", 1}, {"records", 2}, {"progress", 3}, {"mobkit", 4},
        {"battle", 5}, {"screens", 6},      {"content", 7}, {"app", 8},
    };
    return ranks;
}

// System headers only the back ends may see: the game must build where none of them exist.
bool IsBackEndHeader(const std::string& header) {
    const std::string_view h = header;
    const std::string_view dir = h.substr(0, h.find_first_of("/."));
    static const std::set<std::string_view> backEnds = {"GL",  "GLES", "GLES2", "GLES3",      "GLFW",
                                                        "EGL", "KHR",  "AL",    "emscripten", "curl"};
    return backEnds.count(dir) > 0 || h == "sqlite3.h";
}

// The target of an `#include` line and whether it is in angle brackets; false if the line
// includes nothing.
bool ParseInclude(const std::string& line, std::string& target, bool& angled) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
    angled = line[i] == '<';
    const size_t end = line.find(angled ? '>' : '"', i + 1);
    if (end == std::string::npos) return false;
    target = line.substr(i + 1, end - i - 1);
    return true;
}

// Why an include of `target` (as written) from the file `from` (relative to src/) breaks the
// layering, or "" when it does not.
std::string Violation(const std::string& from, const std::string& target, bool angled) {
    const std::string src = from.substr(0, from.find('/'));
    if (angled) {
        if (src != "platform" && src != "app" && IsBackEndHeader(target))
            return src + " sees a back end's header";
        return "";
    }
    const auto slash = target.find('/');
    if (slash == std::string::npos) return "";  // beside the including file
    const std::string dst = target.substr(0, slash);
    if (dst == src) return "";
    if (src == "platform") return dst == "engine" ? "" : "platform reaches past the engine into " + dst;
    if (dst == "platform") return src == "app" ? "" : src + " reaches into platform";
    const auto s = Ranks().find(src);
    const auto d = Ranks().find(dst);
    if (s == Ranks().end()) return "src/" + src + " has no place in the layering";
    if (d == Ranks().end()) return "";  // a third-party folder, e.g. "nlohmann/json.hpp"
    if (d->second > s->second) return src + " reaches up into " + dst;
    return "";
}

TEST(Layering, TheRuleItself) {
    struct Case {
        const char* from;
        const char* target;
        bool angled;
        bool forbidden;
    } cases[] = {
        {"engine/Engine.cpp", "engine/Time.h", false, false},
        {"engine/Engine.cpp", "Time.h", false, false},
        {"engine/Engine.cpp", "battle/BattleManager.h", false, true},
        {"engine/Engine.cpp", "platform/render/Renderer.h", false, true},
        {"engine/Engine.cpp", "GLES3/gl3.h", true, true},
        {"engine/Engine.cpp", "nlohmann/json.hpp", true, false},
        {"progress/Util.cpp", "battle/BattleManager.h", false, true},
        {"battle/Bullet.cpp", "progress/Util.h", false, false},
        {"screens/UIController.cpp", "content/Palette.h", false, true},
        {"screens/Tutorial.cpp", "emscripten/html5.h", true, true},
        {"mobkit/Runner.cpp", "GLFW/glfw3.h", true, true},
        {"records/SavedBoard.cpp", "sqlite3.h", true, true},
        {"content/HudBuilder.cpp", "screens/UIController.h", false, false},
        {"content/HudBuilder.cpp", "app/game/Options.h", false, true},
        {"content/HudBuilder.cpp", "platform/OpenUrl.h", false, true},
        {"app/main.cpp", "platform/desktop/DesktopApp.h", false, false},
        {"app/main.cpp", "content/GameScenes.h", false, false},
        {"platform/render/Renderer.cpp", "GLES3/gl3.h", true, false},
        {"platform/desktop/DesktopApp.cpp", "platform/render/Renderer.h", false, false},
        {"platform/render/Renderer.cpp", "engine/Camera.h", false, false},
        {"platform/render/Renderer.cpp", "screens/UIController.h", false, true},
        {"newfolder/Thing.cpp", "engine/Time.h", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!Violation(c.from, c.target, c.angled).empty(), c.forbidden)
            << c.from << " -> " << c.target;
    }
}

TEST(Layering, EveryIncludeOfSrcFollowsTheDirection) {
    const fs::path root = fs::path(RUMBLOX_SOURCE_DIR) / "src";
    std::set<std::string> foldersSeen;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl"))
            continue;
        const std::string from = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::string target;
            bool angled = false;
            if (!ParseInclude(line, target, angled)) continue;
            foldersSeen.insert(from.substr(0, from.find('/')));
            const std::string why = Violation(from, target, angled);
            if (!why.empty()) ADD_FAILURE() << from << " -> " << target << ": " << why;
        }
    }
    // A wrong root would pass vacuously.
    for (const auto& [folder, rank] : Ranks())
        EXPECT_TRUE(foldersSeen.count(folder)) << "no includes read in " << folder;
}

}  // namespace
