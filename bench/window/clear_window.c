/* The yardstick for the game window's memory: a GLES 3 window of the game's size that only
 * clears, with GLFW's default framebuffer. What the game costs above this is ours to answer for;
 * below it is the window system and the GL driver. Runs until it gets SIGINT/SIGTERM or its
 * frame count (argument 1, default 600) is reached. */
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

static volatile sig_atomic_t stop = 0;
static void OnSignal(int sig) {
    (void)sig;
    stop = 1;
}

int main(int argc, char** argv) {
    long frames = argc > 1 ? strtol(argv[1], NULL, 10) : 600;
    int width = argc > 2 ? atoi(argv[2]) : 540, height = argc > 3 ? atoi(argv[3]) : 1170;
    if (frames <= 0 || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        fputs("usage: rumblox_clear_window [FRAMES [WIDTH HEIGHT]]\n", stderr);
        return 2;
    }
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwCreateWindow(width, height, "bare", NULL, NULL);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    for (long i = 0; i < frames && !stop && !glfwWindowShouldClose(window); ++i) {
        glfwPollEvents();
        glClearColor(0.08f, 0.09f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfwSwapBuffers(window);
    }
    glfwTerminate();
    return 0;
}
