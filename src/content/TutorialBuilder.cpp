/*
 * Builds the tutorial's HUD objects in one pass and hands them over through the Tutorial's fields:
 * the touch catcher, the dimmed block, two hands and two panels, all created under the
 * UIController's transform and left inactive. Motion comes from components, HandBob on the hands
 * and Spotlight on the block, which the helpers wire with RectTransform pointers. The two spawn
 * buttons must be set in the UIController beforehand, because the Spotlight's target list copies
 * those pointers at build time. A second call would add a second set of objects and repoint the
 * fields to it.
 */
#include "content/TutorialBuilder.h"

#include <string>

#include "content/Palette.h"
#include "content/TutorialMotion.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/Tutorial.h"
#include "screens/UIController.h"

namespace {

// Where the purchase buttons stand (the HUD's layout): bottom corners, 26 in, 46 up, 292 x 232.
constexpr float kButtonCentreX = 26 + 146;
constexpr float kButtonTop = 46 + 232;

// A hand with the index finger pointing down; the fingertip is the bottom centre.
std::shared_ptr<Sprite> Hand() {
    using S = SpriteShape;
    const Color skin = Palette::Tutorial::kHand, shade = Palette::Tutorial::kHandShade, ink = UiKit::kInk;
    // Built on the first call and shared by both hands. The shapes go back to front: ink first,
    // then skin set a little inside it (the finger narrows from x 0.33, width 0.26 to x 0.36,
    // width 0.2), then the details. y grows upward, so the fingertip is at 0 and the cuff ends at
    // 1.
    static auto s =
        UiKit::Picture("tutorial_hand", {
                                            // Outline: finger, palm, curled fingers, thumb.
                                            S::Round({0.33f, 0.0f, 0.26f, 0.62f}, ink, 0.5f),
                                            S::Round({0.2f, 0.4f, 0.7f, 0.5f}, ink, 0.3f),
                                            S::Round({0.05f, 0.46f, 0.26f, 0.2f}, ink, 0.5f),
                                            S::Round({0.36f, 0.03f, 0.2f, 0.58f}, skin, 0.5f),
                                            S::Round({0.23f, 0.43f, 0.64f, 0.44f}, skin, 0.3f),
                                            S::Round({0.08f, 0.49f, 0.22f, 0.14f}, skin, 0.5f),
                                            // Knuckles of the curled fingers and the nail.
                                            S::Round({0.6f, 0.46f, 0.22f, 0.12f}, shade, 0.5f),
                                            S::Round({0.6f, 0.6f, 0.22f, 0.12f}, shade, 0.5f),
                                            S::Round({0.6f, 0.74f, 0.2f, 0.1f}, shade, 0.5f),
                                            S::Round({0.4f, 0.06f, 0.12f, 0.12f}, shade, 0.4f),
                                            // Cuff.
                                            S::Round({0.22f, 0.84f, 0.66f, 0.16f}, Palette::kBlueFace, 0.3f),
                                        });
    return s;
}

// Returns its argument, so a builder can end with it and the caller can store the result in the
// same expression.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

GameObject* BuildHand(const std::string& name, Transform* root, bool right) {
    // Anchored at the bottom corner of the button it points at, fingertip just over its top.
    const Vec2 corner{right ? 1.0f : 0.0f, 0};
    // Negative x leads inward from the right corner. The right hand lands at -172 + 40 = -132 and
    // the left one at 172 + 40 = 212, both 40 to the right of their button's centre, with y at 278
    // + 6 = 284.
    GameObject* hand = UiKit::At(name, root, {right ? -kButtonCentreX + 40 : kButtonCentreX + 40, kButtonTop + 6},
                                 {150, 200}, corner);
    // A pivot at the bottom centre makes the position above that of the fingertip instead of the
    // hand's middle. HandBob takes this y as its rest height and dips 34 below it, from 284 to
    // 250, which is 28 inside the button's top edge.
    hand->GetComponent<RectTransform>()->pivot = {0.5f, 0};
    UiKit::Paint(hand, Hand());
    auto* bob = hand->AddComponent<HandBob>();
    bob->hand = hand->GetComponent<RectTransform>();
    return Hidden(hand);
}

GameObject* BuildPanel(const std::string& name, Transform* root, const std::string& title,
                       const std::string& body) {
    GameObject* panel = UiKit::At(name, root, {0, 180}, {920, 470});
    UiKit::Paint(panel, UiKit::Picture(name, {SpriteShape::Round({0, 0, 1, 1}, UiKit::kInk, 0.12f),
                                              SpriteShape::Round({0.01f, 0.015f, 0.98f, 0.97f},
                                                                 Palette::Tutorial::kPanelFill, 0.11f)}));
    // Hangs on the panel's top edge: with its centre 60 above the edge and a height of 150, it
    // reaches 135 over it and 15 below. The body text starts 100 below that edge, so the two stay
    // apart.
    GameObject* ribbon = UiKit::At("title", &panel->transform, {0, 60}, {640, 150}, {0.5f, 1});
    UiKit::Paint(ribbon, UiKit::Ribbon(Palette::kOrangeFace));
    UiKit::Words(UiKit::At("text", &ribbon->transform, {0, 16}, {460, 96}), title, 70);
    UiKit::Words(UiKit::At("body", &panel->transform, {0, 10}, {820, 250}), body, 52);
    UiKit::Words(UiKit::At("hint", &panel->transform, {0, -180}, {820, 60}), "Tap anywhere to go on", 36,
                 Palette::kTextMuted);
    return Hidden(panel);
}

GameObject* BuildBlock(Transform* root, UIController& ui) {
    GameObject* block = UiKit::Stretch(TutorialBuilder::kBlock, root);
    auto* spot = block->AddComponent<Spotlight>();
    // The order matters when both buttons are active: Spotlight puts the hole round the first
    // active one in the list.
    spot->targets = {ui.btnSpawnCharCoin, ui.btnSpawnDinoCoin};
    for (int i = 0; i < 4; ++i) {
        // Position and size are placeholders, since Spotlight::LateUpdate lays the pieces out
        // round the hole. The count must match its pieces array.
        GameObject* piece = UiKit::At("dim" + std::to_string(i), &block->transform, {0, 0}, {0, 0}, {0, 0});
        UiKit::Paint(piece, Sprite::Solid("tutorial_dim", UiKit::kWhite), Palette::Tutorial::kDim, true);
        spot->pieces[i] = piece->GetComponent<RectTransform>();
    }
    GameObject* ring = UiKit::At("ring", &block->transform, {0, 0}, {0, 0}, {0, 0});
    // Painted without catching the pointer: the ring's rectangle covers the whole hole and would
    // otherwise take the presses meant for the lit button.
    UiKit::Paint(ring, UiKit::Picture("tutorial_ring", {SpriteShape::Of(SpriteShape::Kind::Ring, {0, 0, 1, 1},
                                                                        Palette::Tutorial::kGlow, 0.035f)}));
    spot->ring = ring->GetComponent<RectTransform>();
    return Hidden(block);
}
}  // namespace

void TutorialBuilder::Build(Tutorial& tutorial, UIController& ui) {
    Transform* root = ui.transform();
    GameObject* catcher = UiKit::Stretch(kCatcher, root);
    // Transparent: the first level looks untouched while its first touch is awaited.
    UiKit::Paint(catcher, Sprite::Solid("tutorial_catcher", UiKit::kWhite), Palette::kClear, true);
    tutorial.touchCatcher = Hidden(catcher);
    tutorial.blockBG = BuildBlock(root, ui);
    tutorial.handStep1 = BuildHand("handStep1", root, true);
    tutorial.handStep2 = BuildHand("handStep2", root, false);
    tutorial.tutStep1 = BuildPanel("tutStep1", root, "WARRIORS",
                                   "Warriors shoot from where they stand. Drag a warrior onto its twin "
                                   "to merge them into a stronger one!");
    tutorial.tutStep2 = BuildPanel("tutStep2", root, "DINOSAURS",
                                   "Dinosaurs charge in and bite. Drop a dinosaur on one of the same "
                                   "level to make a bigger one!");
}
