#include "app/icons/IconArt.h"

// Private copy: the renderer has its own, and this library links without it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/icons/SoftwareRaster.h"
#include "content/DinoFigure.h"
#include "content/Palette.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"

namespace {
// Orange reads well against the sky and the board at 48 pixels.
constexpr int kFigureLevel = 5;
// Samples per pixel along each axis: smooth edges without a GPU.
constexpr int kSuper = 4;
// The figure seen from the front-left and a little above, as a player first meets it.
const Quat kView = Quat::Euler(14, 180 - 32, 0);
// Where the figure's outline may reach, as a fraction of the side from the centre.
constexpr float kRoundFit = 0.39f;
constexpr float kMaskFit = IconArt::kSafeRadius * 0.94f;
constexpr float kBadgeRadius = 0.47f;

struct Vertex {
    Vec3 screen;  // figure units in view space; scaled to pixels later
    Color color;
};

// The figure's triangles in view space with their lit colours.
std::vector<Vertex> FigureTriangles(Vec3& feet) {
    GameObject* root = GameObject::Create("IconFigure");
    DinoFigure::Build(&root->transform, kFigureLevel);
    std::vector<MeshRenderer*> parts;
    root->GetComponentsInChildren<MeshRenderer>(parts, true);

    const Vec3 right = kView * Vec3::Right(), up = kView * Vec3::Up(), forward = kView * Vec3::Forward();
    // Light from over the viewer's left shoulder, so the face the player sees is the lit one.
    const Vec3 light = (kView * Vec3{0.45f, -0.75f, 0.5f}).Normalized();
    std::vector<Vertex> out;
    for (MeshRenderer* part : parts) {
        if (!part->mesh) continue;
        const Mesh& mesh = *part->mesh;
        const Mat4 m = part->gameObject->transform.LocalToWorldMatrix();
        const Color tint = part->material ? part->material->color : Color{};
        for (uint32_t index : mesh.indices) {
            const Vec3 p = m.MultiplyPoint(mesh.positions[index]);
            const Vec3 n0 = mesh.normals[index];
            const Vec3 n = Vec3{m.m[0] * n0.x + m.m[4] * n0.y + m.m[8] * n0.z,
                                m.m[1] * n0.x + m.m[5] * n0.y + m.m[9] * n0.z,
                                m.m[2] * n0.x + m.m[6] * n0.y + m.m[10] * n0.z}
                               .Normalized();
            const Color base = index < mesh.colors.size() ? mesh.colors[index] : Color{};
            // The game's lighting: sky from above, a little bounce from below, one sun.
            const float ndl = std::max(0.0f, Vec3::Dot(n, -light));
            const float sky = 0.75f + 0.25f * n.y;
            const Color amb = RenderSettings::ambient, sun = RenderSettings::lightColor;
            const Color lit{base.r * tint.r * (amb.r * sky + sun.r * ndl),
                            base.g * tint.g * (amb.g * sky + sun.g * ndl),
                            base.b * tint.b * (amb.b * sky + sun.b * ndl), 1};
            out.push_back({{Vec3::Dot(p, right), -Vec3::Dot(p, up), Vec3::Dot(p, forward)}, lit});
        }
    }
    feet = {Vec3::Dot(root->transform.position(), right), -Vec3::Dot(root->transform.position(), up), 0};
    GameObject::Destroy(root);
    return out;
}

float Smooth(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Sky over the board's green, the horizon a little above the feet, a soft shadow under them.
Color Scenery(float x, float y, float size, Vec2 feet, float figureWidth) {
    const float horizon = feet.y - 0.13f * size;
    Color c;
    if (y < horizon) {
        c = Color::Lerp(Color::Hex(0x5fb8ec), RenderSettings::fogColor, Clamp01(y / horizon));
    } else {
        c = Color::Lerp(Palette::kBoardLight, Palette::kBoardDark, Clamp01((y - horizon) / (size - horizon)));
    }
    const float dx = (x - feet.x) / (0.55f * figureWidth), dy = (y - feet.y) / (0.09f * size);
    const float shadow = 0.35f * (1 - Smooth(0.5f, 1.0f, std::sqrt(dx * dx + dy * dy)));
    if (y >= horizon) c = Color::Lerp(c, Color{0.1f, 0.2f, 0.1f}, shadow);
    return c;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

IconArt::Image IconArt::Render(int size, Kind kind, bool scenery) {
    Vec3 feet;
    std::vector<Vertex> tris = FigureTriangles(feet);
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const Vertex& v : tris) {
        minX = std::min(minX, v.screen.x), maxX = std::max(maxX, v.screen.x);
        minY = std::min(minY, v.screen.y), maxY = std::max(maxY, v.screen.y);
    }
    // Any point of the outline's box lies within its half-diagonal of the box's centre.
    const float halfDiagonal = 0.5f * std::hypot(maxX - minX, maxY - minY);
    const float fit = (kind == Kind::MASKABLE ? kMaskFit : kRoundFit) * static_cast<float>(size);
    const float scale = fit / halfDiagonal;
    const float side = static_cast<float>(size);
    auto toPixels = [&](Vec3 p) {
        return Vec3{(p.x - (minX + maxX) * 0.5f) * scale + side * 0.5f,
                    (p.y - (minY + maxY) * 0.5f) * scale + side * 0.5f, p.z};
    };

    SoftwareRaster raster(size * kSuper, size * kSuper);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec3 p[3];
        Color c[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = toPixels(tris[i + k].screen) * static_cast<float>(kSuper);
            p[k].z = tris[i + k].screen.z;
            c[k] = tris[i + k].color;
        }
        raster.Triangle(p, c);
    }

    const Vec3 feetPx = toPixels(feet);
    const float figureWidth = (maxX - minX) * scale;
    Image img;
    img.size = size;
    img.rgba.resize(static_cast<size_t>(size) * size * 4);
    const float inv = 1.0f / (kSuper * kSuper);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color fig{0, 0, 0, 0};
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx) {
                    const Color& s = raster.At(x * kSuper + sx, y * kSuper + sy);
                    fig.r += s.r * s.a, fig.g += s.g * s.a, fig.b += s.b * s.a, fig.a += s.a;
                }
            fig = {fig.r * inv, fig.g * inv, fig.b * inv, fig.a * inv};  // premultiplied
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            Color out;
            if (scenery) {
                const Color back = Scenery(px, py, side, {feetPx.x, feetPx.y}, figureWidth);
                out = {fig.r + back.r * (1 - fig.a), fig.g + back.g * (1 - fig.a),
                       fig.b + back.b * (1 - fig.a), 1};
                if (kind == Kind::ROUND) {
                    // The badge's edge, one pixel soft.
                    const float r = std::hypot(px - side * 0.5f, py - side * 0.5f);
                    out.a = Clamp01(kBadgeRadius * side - r + 0.5f);
                }
            } else {
                out =
                    fig.a > 0 ? Color{fig.r / fig.a, fig.g / fig.a, fig.b / fig.a, fig.a} : Color{0, 0, 0, 0};
            }
            uint8_t* px8 = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
            px8[0] = Byte(out.r), px8[1] = Byte(out.g), px8[2] = Byte(out.b), px8[3] = Byte(out.a);
        }
    }
    return img;
}

bool IconArt::WritePng(const Image& image, const std::string& path) {
    return stbi_write_png(path.c_str(), image.size, image.size, 4, image.rgba.data(), image.size * 4) != 0;
}
