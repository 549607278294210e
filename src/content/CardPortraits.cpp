#include "content/CardPortraits.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "content/ContentSprites.h"
#include "content/DinoFigure.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "content/WarriorFigure.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr float kFieldOfView = 30;
// The picture inside the card's frame (the flat drawing's frame and back are drawn under it).
constexpr Rect kArea{0.05f, 0.05f, 0.9f, 0.9f};
constexpr size_t kFrameShapes = 2;

size_t Slot(CharacterType kind, int lv, bool locked) {
    const int li = Clamp(lv, 1, Palette::kLevels) - 1;
    return static_cast<size_t>((static_cast<int>(kind) * 2 + (locked ? 1 : 0)) * Palette::kLevels + li);
}

void Collect(Transform* t, const Mat4& rootInverse, std::vector<SpritePortrait::Part>& out) {
    if (const auto* r = t->gameObject->GetComponent<MeshRenderer>(); r && r->mesh) {
        SpritePortrait::Part part;
        part.mesh = r->mesh;
        part.model = rootInverse * t->LocalToWorldMatrix();
        if (r->material) part.color = r->material->color;
        out.push_back(std::move(part));
    }
    for (Transform* c : t->children()) Collect(c, rootInverse, out);
}

// A three-quarter view from the front right and a little above, the figure's outline as seen
// from there centred and filling the picture.
void Frame(SpritePortrait& p) {
    const Vec3 back = Vec3{0.62f, 0.38f, 1.0f}.Normalized();  // from the figure towards the camera
    const Vec3 right = Vec3::Cross(Vec3::Up(), back).Normalized();
    const Vec3 up = Vec3::Cross(back, right);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, z1 = -1e9f;
    for (const SpritePortrait::Part& part : p.parts)
        for (const Vec3& v : part.mesh->positions) {
            const Vec3 w = part.model.MultiplyPoint(v);
            x0 = std::fmin(x0, Vec3::Dot(w, right)), x1 = std::fmax(x1, Vec3::Dot(w, right));
            y0 = std::fmin(y0, Vec3::Dot(w, up)), y1 = std::fmax(y1, Vec3::Dot(w, up));
            z1 = std::fmax(z1, Vec3::Dot(w, back));
        }
    if (x0 > x1) return;
    const float half = 0.5f * std::fmax(x1 - x0, y1 - y0) * 1.08f;
    p.target = right * ((x0 + x1) * 0.5f) + up * ((y0 + y1) * 0.5f);
    // Back far enough that the nearest point of the figure is well in front of the camera too.
    const float distance = half / std::tan(kFieldOfView * 0.5f * kDeg2Rad);
    p.eye = p.target + back * (distance + std::fmax(0.0f, z1 - Vec3::Dot(p.target, back)) * 0.5f);
}

// The figure is built once, off the scene (inactive, never updated), read into plain parts
// and thrown away.
std::shared_ptr<SpritePortrait> Snapshot(CharacterType kind, int lv) {
    GameObject* root = GameObject::Create("cardPortrait", nullptr, false);
    FigureKit::Figure fig = kind == CharacterType::DINOSAUR
                                ? static_cast<FigureKit::Figure>(DinoFigure::Build(&root->transform, lv))
                                : WarriorFigure::Build(&root->transform, lv);
    auto p = std::make_shared<SpritePortrait>();
    Collect(&root->transform, root->transform.LocalToWorldMatrix().Inverse(), p->parts);
    GameObject::Destroy(root);
    (void)fig;
    Frame(*p);
    p->fieldOfView = kFieldOfView;
    p->area = kArea;
    return p;
}

// A padlock in the picture's lower right corner, clear of the silhouette's middle.
std::vector<SpriteShape> Lock() {
    auto at = [](float x, float y, float w, float h) {
        return Rect{0.6f + x * 0.34f, 0.08f + y * 0.34f, w * 0.34f, h * 0.34f};
    };
    return {
        SpriteShape::Of(SpriteShape::Kind::Ring, at(0.15f, 0.4f, 0.7f, 0.6f), UiKit::kInk, 0.3f),
        SpriteShape::Of(SpriteShape::Kind::Ring, at(0.2f, 0.45f, 0.6f, 0.5f), Palette::Cards::kLockDark,
                        0.22f),
        SpriteShape::Round(at(0, 0, 1, 0.62f), UiKit::kInk, 0.2f),
        SpriteShape::Round(at(0.06f, 0.05f, 0.88f, 0.52f), Palette::kGold, 0.18f),
        SpriteShape::Round(at(0.06f, 0.05f, 0.88f, 0.16f), Palette::Cards::kLockDark, 0.3f),
        SpriteShape::Disc(at(0.41f, 0.26f, 0.18f, 0.18f), UiKit::kInk),
        SpriteShape::Round(at(0.46f, 0.14f, 0.08f, 0.18f), UiKit::kInk, 0.4f),
    };
}

std::shared_ptr<Sprite> Make(CharacterType kind, int lv, bool locked) {
    const std::shared_ptr<Sprite> drawing = ContentSprites::Card(kind, lv, locked);
    auto s = std::make_shared<Sprite>();
    s->name = drawing->name + "_portrait";
    s->shapes = drawing->shapes;
    std::vector<SpriteShape> underlay(
        drawing->shapes.begin(),
        drawing->shapes.begin() + static_cast<long>(std::min(kFrameShapes, drawing->shapes.size())));
    std::vector<SpriteShape> overlay;
    if (locked) {
        overlay = Lock();
        s->shapes.insert(s->shapes.end(), overlay.begin(), overlay.end());
    }
    // The figure is built when the card is first drawn, not with the catalogue at the game
    // scene's start: forty figures cost the start a tenth of a second in a browser.
    s->makePortrait = [kind, lv, locked, underlay = std::move(underlay), overlay = std::move(overlay)] {
        auto p = std::make_shared<SpritePortrait>(*CardPortraits::Figure(kind, lv, locked));
        p->underlay = underlay;
        p->overlay = overlay;
        return std::shared_ptr<const SpritePortrait>(std::move(p));
    };
    return s;
}
}  // namespace

std::shared_ptr<const SpritePortrait> CardPortraits::Figure(CharacterType kind, int lv, bool silhouette) {
    static std::array<std::shared_ptr<SpritePortrait>, Palette::kLevels * 4> cache;
    auto& slot = cache[Slot(kind, lv, silhouette)];
    if (!slot) {
        // The silhouette is the same figure drawn flat: built once for both.
        const auto& twin = cache[Slot(kind, lv, !silhouette)];
        slot =
            twin ? std::make_shared<SpritePortrait>(*twin) : Snapshot(kind, Clamp(lv, 1, Palette::kLevels));
        slot->silhouette = silhouette;
        slot->silhouetteColor = Palette::kSilhouette;
    }
    return slot;
}

std::shared_ptr<Sprite> CardPortraits::Active(CharacterType kind, int lv) {
    static std::array<std::shared_ptr<Sprite>, Palette::kLevels * 4> cache;
    auto& slot = cache[Slot(kind, lv, false)];
    if (!slot) slot = Make(kind, lv, false);
    return slot;
}

std::shared_ptr<Sprite> CardPortraits::Locked(CharacterType kind, int lv) {
    static std::array<std::shared_ptr<Sprite>, Palette::kLevels * 4> cache;
    auto& slot = cache[Slot(kind, lv, true)];
    if (!slot) slot = Make(kind, lv, true);
    return slot;
}
