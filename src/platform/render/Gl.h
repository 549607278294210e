// One GL dialect for every windowed back end: OpenGL ES 3.0, which is also what WebGL 2 is.
//
// Every GL entry point the renderer uses goes through a counting macro, so the game can show
// what a frame costs (--stats) and a regression in calls per frame shows at once. A
// function-like macro is not expanded again inside its own expansion, so each one still
// calls the real function; taking an entry point's address bypasses the count.
#pragma once
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

struct GlCalls {
    uint32_t calls = 0, draws = 0, uniforms = 0;
};
// The calls since the renderer's frame began (Renderer::Render resets it).
inline GlCalls glCalls;

#define RUMBLOX_GL_CALL(fn) (++glCalls.calls, ::fn)
#define RUMBLOX_GL_DRAW(fn) (++glCalls.calls, ++glCalls.draws, ::fn)
#define RUMBLOX_GL_UNIFORM(fn) (++glCalls.calls, ++glCalls.uniforms, ::fn)
#define glDrawArrays(...) RUMBLOX_GL_DRAW(glDrawArrays)(__VA_ARGS__)
#define glDrawArraysInstanced(...) RUMBLOX_GL_DRAW(glDrawArraysInstanced)(__VA_ARGS__)
#define glDrawElements(...) RUMBLOX_GL_DRAW(glDrawElements)(__VA_ARGS__)
#define glDrawElementsInstanced(...) RUMBLOX_GL_DRAW(glDrawElementsInstanced)(__VA_ARGS__)
#define glUniform1f(...) RUMBLOX_GL_UNIFORM(glUniform1f)(__VA_ARGS__)
#define glUniform1fv(...) RUMBLOX_GL_UNIFORM(glUniform1fv)(__VA_ARGS__)
#define glUniform1i(...) RUMBLOX_GL_UNIFORM(glUniform1i)(__VA_ARGS__)
#define glUniform2f(...) RUMBLOX_GL_UNIFORM(glUniform2f)(__VA_ARGS__)
#define glUniform2i(...) RUMBLOX_GL_UNIFORM(glUniform2i)(__VA_ARGS__)
#define glUniform3f(...) RUMBLOX_GL_UNIFORM(glUniform3f)(__VA_ARGS__)
#define glUniform3fv(...) RUMBLOX_GL_UNIFORM(glUniform3fv)(__VA_ARGS__)
#define glUniform4f(...) RUMBLOX_GL_UNIFORM(glUniform4f)(__VA_ARGS__)
#define glUniform4fv(...) RUMBLOX_GL_UNIFORM(glUniform4fv)(__VA_ARGS__)
#define glUniformMatrix3fv(...) RUMBLOX_GL_UNIFORM(glUniformMatrix3fv)(__VA_ARGS__)
#define glUniformMatrix4fv(...) RUMBLOX_GL_UNIFORM(glUniformMatrix4fv)(__VA_ARGS__)
#define glActiveTexture(...) RUMBLOX_GL_CALL(glActiveTexture)(__VA_ARGS__)
#define glAttachShader(...) RUMBLOX_GL_CALL(glAttachShader)(__VA_ARGS__)
#define glReleaseShaderCompiler(...) RUMBLOX_GL_CALL(glReleaseShaderCompiler)(__VA_ARGS__)
#define glBindBuffer(...) RUMBLOX_GL_CALL(glBindBuffer)(__VA_ARGS__)
#define glBindFramebuffer(...) RUMBLOX_GL_CALL(glBindFramebuffer)(__VA_ARGS__)
#define glBindRenderbuffer(...) RUMBLOX_GL_CALL(glBindRenderbuffer)(__VA_ARGS__)
#define glBindTexture(...) RUMBLOX_GL_CALL(glBindTexture)(__VA_ARGS__)
#define glBindVertexArray(...) RUMBLOX_GL_CALL(glBindVertexArray)(__VA_ARGS__)
#define glBlendFunc(...) RUMBLOX_GL_CALL(glBlendFunc)(__VA_ARGS__)
#define glBlitFramebuffer(...) RUMBLOX_GL_CALL(glBlitFramebuffer)(__VA_ARGS__)
#define glBufferData(...) RUMBLOX_GL_CALL(glBufferData)(__VA_ARGS__)
#define glBufferSubData(...) RUMBLOX_GL_CALL(glBufferSubData)(__VA_ARGS__)
#define glCheckFramebufferStatus(...) RUMBLOX_GL_CALL(glCheckFramebufferStatus)(__VA_ARGS__)
#define glClear(...) RUMBLOX_GL_CALL(glClear)(__VA_ARGS__)
#define glClearColor(...) RUMBLOX_GL_CALL(glClearColor)(__VA_ARGS__)
#define glCompileShader(...) RUMBLOX_GL_CALL(glCompileShader)(__VA_ARGS__)
#define glCreateProgram(...) RUMBLOX_GL_CALL(glCreateProgram)(__VA_ARGS__)
#define glCreateShader(...) RUMBLOX_GL_CALL(glCreateShader)(__VA_ARGS__)
#define glDeleteBuffers(...) RUMBLOX_GL_CALL(glDeleteBuffers)(__VA_ARGS__)
#define glDeleteFramebuffers(...) RUMBLOX_GL_CALL(glDeleteFramebuffers)(__VA_ARGS__)
#define glDeleteProgram(...) RUMBLOX_GL_CALL(glDeleteProgram)(__VA_ARGS__)
#define glDeleteRenderbuffers(...) RUMBLOX_GL_CALL(glDeleteRenderbuffers)(__VA_ARGS__)
#define glDeleteShader(...) RUMBLOX_GL_CALL(glDeleteShader)(__VA_ARGS__)
#define glDeleteTextures(...) RUMBLOX_GL_CALL(glDeleteTextures)(__VA_ARGS__)
#define glDeleteVertexArrays(...) RUMBLOX_GL_CALL(glDeleteVertexArrays)(__VA_ARGS__)
#define glDepthFunc(...) RUMBLOX_GL_CALL(glDepthFunc)(__VA_ARGS__)
#define glDepthMask(...) RUMBLOX_GL_CALL(glDepthMask)(__VA_ARGS__)
#define glDisable(...) RUMBLOX_GL_CALL(glDisable)(__VA_ARGS__)
#define glDrawBuffers(...) RUMBLOX_GL_CALL(glDrawBuffers)(__VA_ARGS__)
#define glEnable(...) RUMBLOX_GL_CALL(glEnable)(__VA_ARGS__)
#define glEnableVertexAttribArray(...) RUMBLOX_GL_CALL(glEnableVertexAttribArray)(__VA_ARGS__)
#define glFramebufferRenderbuffer(...) RUMBLOX_GL_CALL(glFramebufferRenderbuffer)(__VA_ARGS__)
#define glFramebufferTexture2D(...) RUMBLOX_GL_CALL(glFramebufferTexture2D)(__VA_ARGS__)
#define glGenBuffers(...) RUMBLOX_GL_CALL(glGenBuffers)(__VA_ARGS__)
#define glGenFramebuffers(...) RUMBLOX_GL_CALL(glGenFramebuffers)(__VA_ARGS__)
#define glGenRenderbuffers(...) RUMBLOX_GL_CALL(glGenRenderbuffers)(__VA_ARGS__)
#define glGenTextures(...) RUMBLOX_GL_CALL(glGenTextures)(__VA_ARGS__)
#define glGenVertexArrays(...) RUMBLOX_GL_CALL(glGenVertexArrays)(__VA_ARGS__)
#define glGetIntegerv(...) RUMBLOX_GL_CALL(glGetIntegerv)(__VA_ARGS__)
#define glGetProgramInfoLog(...) RUMBLOX_GL_CALL(glGetProgramInfoLog)(__VA_ARGS__)
#define glGetProgramiv(...) RUMBLOX_GL_CALL(glGetProgramiv)(__VA_ARGS__)
#define glGetShaderInfoLog(...) RUMBLOX_GL_CALL(glGetShaderInfoLog)(__VA_ARGS__)
#define glGetShaderiv(...) RUMBLOX_GL_CALL(glGetShaderiv)(__VA_ARGS__)
#define glGetString(...) RUMBLOX_GL_CALL(glGetString)(__VA_ARGS__)
#define glGetUniformLocation(...) RUMBLOX_GL_CALL(glGetUniformLocation)(__VA_ARGS__)
#define glLinkProgram(...) RUMBLOX_GL_CALL(glLinkProgram)(__VA_ARGS__)
#define glPixelStorei(...) RUMBLOX_GL_CALL(glPixelStorei)(__VA_ARGS__)
#define glReadBuffer(...) RUMBLOX_GL_CALL(glReadBuffer)(__VA_ARGS__)
#define glReadPixels(...) RUMBLOX_GL_CALL(glReadPixels)(__VA_ARGS__)
#define glRenderbufferStorage(...) RUMBLOX_GL_CALL(glRenderbufferStorage)(__VA_ARGS__)
#define glRenderbufferStorageMultisample(...) RUMBLOX_GL_CALL(glRenderbufferStorageMultisample)(__VA_ARGS__)
#define glShaderSource(...) RUMBLOX_GL_CALL(glShaderSource)(__VA_ARGS__)
#define glTexImage2D(...) RUMBLOX_GL_CALL(glTexImage2D)(__VA_ARGS__)
#define glTexSubImage2D(...) RUMBLOX_GL_CALL(glTexSubImage2D)(__VA_ARGS__)
#define glTexParameteri(...) RUMBLOX_GL_CALL(glTexParameteri)(__VA_ARGS__)
#define glUseProgram(...) RUMBLOX_GL_CALL(glUseProgram)(__VA_ARGS__)
#define glVertexAttribPointer(...) RUMBLOX_GL_CALL(glVertexAttribPointer)(__VA_ARGS__)
#define glViewport(...) RUMBLOX_GL_CALL(glViewport)(__VA_ARGS__)

// One attribute of the bound vertex buffer: `count` values of `type` at `offset` bytes into
// each `stride`-byte vertex.
inline void VertexAttribute(GLuint index, GLint count, GLenum type, GLboolean normalised, GLsizei stride,
                            size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, normalised, stride, reinterpret_cast<const void*>(offset));
}

// A vertex array with its own vertex and index buffers, left bound (the vertex buffer to
// GL_ARRAY_BUFFER) for the caller to describe its attributes.
inline void CreateVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

// A renderbuffer of `format`, `samples` per pixel (0: one), left unbound.
inline GLuint CreateRenderbuffer(GLenum format, GLsizei width, GLsizei height, GLsizei samples = 0) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return rb;
}

// Copies `bytes` of `data` to the start of the buffer bound to `target`, whose storage holds
// `capacity` bytes. The storage grows only when it is too small, to a quarter more than is
// asked, so a frame a little fuller than the first does not grow it again: a steady frame copies
// into what the driver already holds, where re-specifying the storage every frame makes drivers
// allocate. (A software GL holds the storage in the process's memory: room for twice a frame's
// UI, in both of its buffers, was half a megabyte never used.)
inline void UploadGrowing(GLenum target, GLsizeiptr bytes, const void* data, GLsizeiptr& capacity) {
    if (bytes > capacity) {
        capacity = bytes + bytes / 4;
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, bytes, data);
}
