#pragma once
#include <string>

#include "platform/render/Gl.h"

// A linked vertex + fragment program. Compile errors are logged with the program's name and
// leave the program invalid, so a broken shader shows as an empty frame and one log line.
//
// Build only hands the sources to the driver; the outcome is asked for the first time the
// program is used or a uniform is looked up. Each such question waits for the driver (in a
// browser, a round trip to the GPU process), so several programs built one after the other
// compile together, in parallel where the driver can, instead of one question per shader.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return Linked() != 0; }
    void Use() const { glUseProgram(Linked()); }
    GLint Uniform(const char* name) const {
        const GLuint program = Linked();
        return program != 0 ? glGetUniformLocation(program, name) : -1;
    }

private:
    // The program once its link is known to have worked, else 0 (the failure logged once).
    GLuint Linked() const { return pending_ ? Finish() : program_; }
    GLuint Finish() const;

    mutable GLuint program_ = 0;
    mutable GLuint vertex_ = 0, fragment_ = 0;  // kept until the outcome is known, for the logs
    mutable bool pending_ = false;
    std::string name_;
};
