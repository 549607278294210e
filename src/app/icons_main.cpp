// Draws the home-screen icons of the web build from the game's own figures (no image files):
//   rumblox_icons --out DIR      writes icon-192.png, icon-512.png, icon-maskable-192.png,
//                                icon-maskable-512.png and apple-touch-icon.png into DIR
#include <cstdio>
#include <string>

#include "app/icons/IconArt.h"
#include "engine/Application.h"
#include "engine/Engine.h"

namespace {
struct Output {
    const char* file;
    int size;
    IconArt::Kind kind;
};
// The sizes phones ask for: 192 and 512 for launchers and splash screens, both as maskable
// too, and 180 for iOS's home screen (which masks an opaque square itself).
constexpr Output kOutputs[] = {
    {"icon-192.png", 192, IconArt::Kind::ROUND},
    {"icon-512.png", 512, IconArt::Kind::ROUND},
    {"icon-maskable-192.png", 192, IconArt::Kind::MASKABLE},
    {"icon-maskable-512.png", 512, IconArt::Kind::MASKABLE},
    {"apple-touch-icon.png", 180, IconArt::Kind::MASKABLE},
};
}  // namespace

int main(int argc, char** argv) {
    Application::ParseCommandLine(argc, argv);
    if (Application::HasSetting("help") || !Application::HasSetting("out")) {
        std::fputs("usage: rumblox_icons --out DIR   (draws the home-screen icons of the web build)\n",
                   Application::HasSetting("help") ? stdout : stderr);
        return Application::HasSetting("help") ? 0 : 2;
    }
    const std::string dir = Application::GetSetting("out");
    int status = 0;
    for (const Output& o : kOutputs) {
        const std::string path = dir + "/" + o.file;
        if (IconArt::WritePng(IconArt::Render(o.size, o.kind), path)) {
            std::printf("icon: %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "rumblox_icons: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    Engine::Reset();
    return status;
}
