/*
 * Builds GL programs in two steps so that several can compile at once. Build creates the objects
 * and starts compiling and linking without asking how it went. The first use or uniform lookup
 * arrives in Finish, which waits for the link result, logs a failure and releases both shaders.
 */
#include "platform/render/ShaderProgram.h"

#include <string>

#include "engine/Debug.h"

namespace {
// Only a failed creation is noticed here; querying the compile status would make each shader wait
// for the driver.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (shader == 0) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The compiler's complaint about this shader, empty when it compiled.
std::string CompileError(const std::string& name, GLuint shader, const char* stage) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return "Renderer: shader " + name + " (" + stage + ") does not compile: " + log;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    // Finish zeroes the shader names it deletes, so these are nonzero only if it never ran, for
    // example after a Build that failed halfway.
    if (vertex_ != 0) glDeleteShader(vertex_);
    if (fragment_ != 0) glDeleteShader(fragment_);
    if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    name_ = name;
    vertex_ = Compile(GL_VERTEX_SHADER, vertexSource);
    fragment_ = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = vertex_ != 0 && fragment_ != 0 ? glCreateProgram() : 0;
    pending_ = program_ != 0;
    if (!pending_) {
        Debug::LogError("Renderer: shader " + name_ + " cannot be created");
        return false;
    }
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    glLinkProgram(program_);
    return true;
}

GLuint ShaderProgram::Finish() const {
    // Cleared first, so later calls of Linked return program_ directly and a failure is logged
    // once.
    pending_ = false;
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A shader that does not compile makes the link fail: name the shader, else the link.
        std::string error = CompileError(name_, vertex_, "vertex");
        if (error.empty()) error = CompileError(name_, fragment_, "fragment");
        if (error.empty()) {
            char log[1024] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            error = "Renderer: shader " + name_ + " does not link: " + log;
        }
        Debug::LogError(error);
        glDeleteProgram(program_);
        program_ = 0;
    }
    // After a successful link the program no longer needs its shader objects; GL keeps an attached
    // one until the program itself goes.
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    return program_;
}
