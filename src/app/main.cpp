// Temporary entry point while the back ends are being written: runs the engine headless.
#include <cstdlib>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

int main(int argc, char** argv) {
    Application::ParseCommandLine(argc, argv);
    int frames = std::atoi(Application::GetSetting("frames", "60").c_str());
    for (int i = 0; i < frames; ++i) Engine::Tick(1.0f / 60.0f);
    Debug::Log("ran " + std::to_string(frames) + " frames");
    return 0;
}
