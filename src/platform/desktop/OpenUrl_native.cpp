#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "platform/OpenUrl.h"

extern char** environ;

namespace platform {

// xdg-open hands the address to the desktop's default browser. It is started directly, with the
// address as its single argument, so no shell ever reads the address.
void InstallOpenUrlHandler() {
    Application::SetOpenUrlHandler([](const std::string& url) {
        if (!IsOpenableUrl(url)) {
            Debug::LogWarning("Desktop: not opening an address that is not a plain https address");
            return;
        }
        std::string program = "xdg-open", address = url;
        char* argv[] = {program.data(), address.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
            Debug::LogWarning("Desktop: cannot start xdg-open to open " + url);
            return;
        }
        // Reaped off the main thread: the browser may take its time to answer.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    });
}

}  // namespace platform
