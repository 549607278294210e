/* The yardstick for the game window's memory: a GLES 3 window of the game's size that only
 * clears, with GLFW's default framebuffer. What the game costs above this is ours to answer for;
 * below it is the window system and the GL driver. Runs until it gets SIGINT/SIGTERM or its
 * frame count (argument 1, default 600) is reached.
 *
 * As controls, "msaa" asks for a 4x multisampled window as the game's, and "shader" draws one
 * lit, textured triangle through a small program every frame: together they show what any GL
 * program of the game's shape pays the driver before it draws anything of its own. */
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static volatile sig_atomic_t stop = 0;
static const char* kVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPos;\n"
    "uniform mat4 uViewProj;\n"
    "out vec3 vNormal;\n"
    "void main() { vNormal = normalize(aPos); gl_Position = uViewProj * vec4(aPos, 1.0); }\n";
static const char* kFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec3 vNormal;\n"
    "uniform sampler2D uTex;\n"
    "uniform vec3 uLightDir;\n"
    "out vec4 outColor;\n"
    "void main() {\n"
    "    float ndl = max(dot(normalize(vNormal), -uLightDir), 0.0);\n"
    "    outColor = vec4(texture(uTex, vNormal.xy).rgb * (0.4 + ndl), 1.0);\n"
    "}\n";

static GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    return shader;
}

static GLuint Program(void) {
    GLuint program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        fputs("rumblox_clear_window: the control shader does not link\n", stderr);
        exit(1);
    }
    return program;
}

static void OnSignal(int sig) {
    (void)sig;
    stop = 1;
}

int main(int argc, char** argv) {
    long frames = argc > 1 ? strtol(argv[1], NULL, 10) : 600;
    int width = argc > 3 ? atoi(argv[2]) : 540, height = argc > 3 ? atoi(argv[3]) : 1170;
    int msaa = 0, shader = 0, bad = 0;
    for (int i = 4; i < argc; ++i) {
        if (strcmp(argv[i], "msaa") == 0) msaa = 1;
        else if (strcmp(argv[i], "shader") == 0) shader = 1;
        else bad = 1;
    }
    if (bad || frames <= 0 || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        fputs("usage: rumblox_clear_window [FRAMES [WIDTH HEIGHT [msaa] [shader]]]\n", stderr);
        return 2;
    }
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    if (msaa) glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWwindow* window = glfwCreateWindow(width, height, "bare", NULL, NULL);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    GLuint program = 0, vao = 0, vbo = 0, texture = 0;
    if (shader) {
        program = Program();
        static const float triangle[] = {-0.8f, -0.6f, 0.2f, 0.8f, -0.6f, 0.4f, 0.0f, 0.8f, 0.6f};
        static const unsigned char texels[] = {255, 200, 40, 255, 40, 160, 255, 255,
                                               90, 220, 90, 255, 230, 230, 230, 255};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, NULL);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glUseProgram(program);
        static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, identity);
        glUniform3f(glGetUniformLocation(program, "uLightDir"), -0.5f, -0.6f, -0.6f);
        glEnable(GL_DEPTH_TEST);
    }
    for (long i = 0; i < frames && !stop && !glfwWindowShouldClose(window); ++i) {
        glfwPollEvents();
        glClearColor(0.08f, 0.09f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (shader) glDrawArrays(GL_TRIANGLES, 0, 3);
        glfwSwapBuffers(window);
    }
    glfwTerminate();
    return 0;
}
