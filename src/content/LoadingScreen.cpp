/*
 * Builds the loading overlay and the SceneFaded that controls it, and returns the latter. The host
 * object carries the SceneFaded and the component that keeps it across scenes, while everything
 * visible hangs on a child with its own canvas. Through the child's CanvasGroup and the loadingUI
 * reference the overlay can be faded or switched off as a whole, without touching the host.
 * LoadingDots animates the three dots by scaling them in every update.
 */
#include "content/LoadingScreen.h"

#include <cmath>
#include <vector>

#include "content/ContentSprites.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/DontDestroyOnload.h"
#include "screens/SceneFaded.h"

namespace {
// The page shell paints the same colours before the game has started (keep them in step).

// Three dots that swell one after the other, on real time: the wait may be a network's.
class LoadingDots : public Component {
public:
    // Pointers to objects owned by the scene tree, in the order in which they swell.
    std::vector<Transform*> dots;
    void Update() override {
        const double t = Time::unscaledTime;
        for (size_t i = 0; i < dots.size(); ++i) {
            // The sine runs at 1.2 cycles a second, and each dot trails the one before by 0.9
            // radians, about 0.12 seconds.
            const double phase = t * 2.4 * 3.14159265 - static_cast<double>(i) * 0.9;
            // The negative half of the sine is cut to 0, so a dot rests at 0.65 for half of each
            // cycle and swells to full size in the other half.
            const float k = 0.65f + 0.35f * static_cast<float>(std::max(0.0, std::sin(phase)));
            dots[i]->SetLocalScale(Vec3{k, k, 1});
        }
    }
};
}  // namespace

SceneFaded* LoadingScreen::Build() {
    GameObject* host = GameObject::Create("[SceneFaded]");
    host->AddComponent<DontDestroyOnload>();
    auto* faded = host->AddComponent<SceneFaded>();

    // A child of the host, so it survives scene changes along with it.
    GameObject* ui = GameObject::Create("LoadingUI", &host->transform);
    auto* canvas = ui->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->expand = true;
    canvas->sortingOrder = kSortingOrder;
    faded->canvasGroup = ui->AddComponent<CanvasGroup>();
    faded->loadingUI = ui;

    GameObject* back = UiKit::Stretch("Backdrop", &ui->transform);
    // First child, so it lies behind the rest; the final argument makes it catch the pointer.
    UiKit::Paint(back, Sprite::Solid("loading_backdrop", Palette::Loading::kBackground), UiKit::kWhite, true);
    GameObject* glow = UiKit::At("Glow", &ui->transform, {0, 120}, {1000, 1000});
    UiKit::Paint(glow,
                 UiKit::Picture("loading_glow", {SpriteShape::Disc({0, 0, 1, 1}, Palette::Loading::kGlow)}));

    // Title art: the name over the two kinds of unit the player will command.
    Text* title = UiKit::Words(UiKit::At("Title", &ui->transform, {0, 420}, {1000, 220}), "RUMBLOX!", 170,
                               Palette::kCoin);
    title->outlineWidth = 10;
    UiKit::Paint(UiKit::At("Dino", &ui->transform, {-190, 80}, {330, 330}),
                 ContentSprites::Card(CharacterType::DINOSAUR, 1, false))
        ->preserveAspect = true;
    UiKit::Paint(UiKit::At("Warrior", &ui->transform, {190, 80}, {330, 330}),
                 ContentSprites::Card(CharacterType::CHARACTER, 2, false))
        ->preserveAspect = true;

    auto* dots = ui->AddComponent<LoadingDots>();
    for (int i = 0; i < 3; ++i) {
        // Centres at -90, 0 and 90; at full size the 56-wide dots keep 34 between them.
        GameObject* dot = UiKit::At("Dot" + std::to_string(i), &ui->transform, {(i - 1) * 90.0f, -260}, {56, 56});
        UiKit::Paint(dot, UiKit::Picture("loading_dot", {SpriteShape::Disc({0, 0, 1, 1}, Palette::kCoin)}));
        // Added from left to right, which is the way the swelling travels.
        dots->dots.push_back(&dot->transform);
    }
    return faded;
}
