#include "platform/render/Renderer.h"

#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "platform/render/Gl.h"

bool Renderer::Init() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glVersion_ = version ? version : "unknown";
    Debug::Log(std::string("Renderer: ") + glVersion_ + " on " + (renderer ? renderer : "unknown"));
    if (!world_.Init()) return false;
    auto font = Resources::LoadBytes("Fonts/DejaVuSans-Bold");
    if (!font) Debug::LogError("Renderer: packed font Fonts/DejaVuSans-Bold missing; texts will not show");
    return ui_.Init(font ? *font : std::string_view{});
}

void Renderer::Render(int width, int height) {
    ++frames_;
    const Camera* camera = Camera::main();
    if (camera != nullptr && camera->isActiveAndEnabled()) {
        world_.Draw(*camera, width, height, frames_);
    } else {
        camera = nullptr;
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.09f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ui_.Draw(camera, width, height);
}
