// The floor under the game's start in a window: a GLFW program that opens the same window the
// game opens (GLES 3.0, 4x multisampled, 540x1170, swap interval 1), clears it once, swaps, and
// prints how long after the process started that first frame was on screen, on the same clock
// as the game's own line, and the process's CPU time by then. bench/window_start.sh runs it side by side with
// the game.
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace {
// Seconds since the kernel started this process (/proc/self/stat field 22), as the game reads it.
double SecondsSinceStart() {
    char stat[1024] = {};
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (f == nullptr) return -1;
    const size_t n = std::fread(stat, 1, sizeof stat - 1, f);
    std::fclose(f);
    stat[n] = '\0';
    const char* p = std::strrchr(stat, ')');
    if (p == nullptr) return -1;
    p += 2;  // the state field is field 3
    for (int field = 3; field < 22 && p != nullptr; ++field) {
        p = std::strchr(p, ' ');
        if (p != nullptr) ++p;
    }
    double uptime = -1;
    f = std::fopen("/proc/uptime", "r");
    if (f == nullptr || std::fscanf(f, "%lf", &uptime) != 1) uptime = -1;
    if (f != nullptr) std::fclose(f);
    const long ticks = sysconf(_SC_CLK_TCK);
    if (p == nullptr || uptime < 0 || ticks <= 0) return -1;
    return uptime - std::strtod(p, nullptr) / static_cast<double>(ticks);
}
}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 1170;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: rumblox_bare_window [WxH]\n");
        return 2;
    }
    if (glfwInit() == GLFW_FALSE) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SAMPLES, 4);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(width, height, "bare", nullptr, nullptr);
    if (window == nullptr) return 1;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwPollEvents();
    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.09f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(window);
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("bare window: first frame on screen %.1f ms after the start (cpu %.1f)\n",
                SecondsSinceStart() * 1000.0,
                static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) * 1e-6);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
