#pragma once
#include <string>

#include "platform/render/Gl.h"

// A linked vertex + fragment program. Compile errors are logged with the program's name and
// leave the program invalid, so a broken shader shows as an empty frame and one log line.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};
