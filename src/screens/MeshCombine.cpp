/*
 * Bakes the visible meshes at and below this object into one mesh on its own renderer. Start
 * collects the pieces first, appends each in the root's space, switches its object off, and
 * finally installs the result.
 */
#include "screens/MeshCombine.h"

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"

namespace {
void Collect(Transform* t, std::vector<MeshRenderer*>& out) {
    // An inactive object hides its whole subtree, so the walk stops here; a disabled renderer
    // drops only itself and its children are still visited.
    if (!t->gameObject->activeSelf()) return;
    if (auto* r = t->gameObject->GetComponent<MeshRenderer>(); r && r->enabled() && r->mesh) out.push_back(r);
    for (Transform* child : t->children()) Collect(child, out);
}
}  // namespace

void MeshCombine::Start() {
    std::vector<MeshRenderer*> pieces;
    Collect(transform(), pieces);
    Transform* root = transform();
    const Quat toRoot = root->rotation().Inverse();
    const Vec3 rootScale = root->lossyScale();
    auto combined = std::make_shared<Mesh>();
    bool castShadow = false;
    for (MeshRenderer* piece : pieces) {
        Transform* t = piece->transform();
        // Each piece in the combining object's own space (its matrix relative to ours), so the
        // result is right wherever this object stands; the piece's colour goes into its vertices.
        const Vec3 s = t->lossyScale();
        // A piece scaled 3 under a root scaled 2 gets 1.5; a zero root axis gives 0 instead of a
        // division by zero.
        const Vec3 relScale{rootScale.x != 0 ? s.x / rootScale.x : 0,
                            rootScale.y != 0 ? s.y / rootScale.y : 0,
                            rootScale.z != 0 ? s.z / rootScale.z : 0};
        const Color tint = piece->material ? piece->material->color : Color{};
        combined->Append(*piece->mesh, root->InverseTransformPoint(t->position()), toRoot * t->rotation(),
                         relScale, tint);
        castShadow = castShadow || piece->castShadow;
        piece->gameObject->SetActive(false);
    }
    pieces_ = static_cast<int>(pieces.size());
    auto* own = gameObject->GetComponent<MeshRenderer>();
    if (!own) own = gameObject->AddComponent<MeshRenderer>();
    own->mesh = std::move(combined);
    own->material = Material::Make(gameObject->name + " (combined)", Color{});
    own->castShadow = castShadow;
    // The root's own mesh can be one of the pieces, in which case the loop switched this object
    // off and the combined mesh would stay hidden.
    gameObject->SetActive(true);
}
