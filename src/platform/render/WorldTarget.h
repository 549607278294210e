#pragma once
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

// Where the world is drawn before it reaches the screen, so the window itself needs no samples
// and no depth. A graphics card keeps 4x samples in its own memory (Multisample); a software GL
// would keep them in the process's, 20 MB at the phone's size, so there the world is drawn once
// per pixel and its edges are smoothed by a post pass over the picture (Post). The UI smooths
// its own edges and is drawn after, sharp, straight into the output.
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
    // Binds the world's framebuffer at the frame's size; the framebuffer bound before is where
    // End puts the picture.
    void Begin(int width, int height);
    // The world's picture into the output, which is left bound, at the frame's viewport.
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
