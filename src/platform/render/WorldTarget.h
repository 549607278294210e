#pragma once
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

// Where the frame is drawn before it reaches the screen, so the window itself needs no samples
// and no depth: 4x samples of its own, resolved into the output (Multisample), or once per pixel
// with its edges smoothed by a pass over the picture (Post), which holds 20 MB less where a
// software GL keeps samples in the process's memory.
class WorldTarget {
public:
    enum class Mode { Direct, Multisample, Post };

    WorldTarget() = default;
    ~WorldTarget();
    WorldTarget(const WorldTarget&) = delete;
    WorldTarget& operator=(const WorldTarget&) = delete;

    // False when the mode cannot be had here (no program); the world is then drawn direct.
    bool Init(Mode mode);
    Mode mode() const { return mode_; }
    // Binds the target's framebuffer at the frame's size; the framebuffer bound before is where
    // End puts the picture.
    void Begin(int width, int height);
    // The target's picture into the output, which is left bound, at the frame's viewport.
    void End();

private:
    bool Create(int width, int height);
    void Release();
    Mode mode_ = Mode::Direct;
    ShaderProgram post_;
    GLint uTexel_ = -1;
    GLuint vao_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;  // colour: a texture (Post) or samples (Multisample)
    GLuint resolveFbo_ = 0, resolved_ = 0;     // Multisample only
    GLint output_ = 0;
    int width_ = 0, height_ = 0;
    bool drawing_ = false;  // Begin bound the target (a failed target leaves the world direct)
};
