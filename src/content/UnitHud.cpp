#include "content/UnitHud.h"

#include <string>

#include "content/BillboardOffset.h"
#include "content/ContentSprites.h"
#include "content/Palette.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kUnitsPerCanvasUnit = 0.01f;
constexpr float kBarWidth = 96, kBarHeight = 16;

template <class G>
G* Widget(const char* name, Transform* parent, float w, float h) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->sizeDelta = {w, h};
    auto* g = go->AddComponent<G>();
    g->raycastTarget = false;
    return g;
}
}  // namespace

UnitHud::Result UnitHud::Build(Transform* unitRoot, float height, int lv) {
    Result r;
    r.hpObj = GameObject::Create("hpObj", unitRoot);
    r.hpObj->transform.SetLocalPosition({0, height, 0});
    auto* canvas = r.hpObj->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->worldUnitsPerUnit = kUnitsPerCanvasUnit;
    r.hpObj->AddComponent<RectTransform>()->sizeDelta = {kBarWidth, kBarHeight};
    // Lets the unit's marker fade a shown bar, badge included, while the unit is left alone.
    r.hpObj->AddComponent<CanvasGroup>()->blocksRaycasts = false;

    auto* back = Widget<Image>(kBackName, &r.hpObj->transform, kBarWidth + 8, kBarHeight + 8);
    back->sprite = ContentSprites::HpBack();
    r.fill = Widget<Image>(kFillName, &r.hpObj->transform, kBarWidth, kBarHeight);
    r.fill->sprite = ContentSprites::HpAlly();
    r.fill->fillMethod = Image::FillMethod::Horizontal;

    // The level badge sits on the bar's left end as the camera sees it, inside the screen even
    // for the outer columns.
    auto* badge = Widget<Image>("badge", &r.hpObj->transform, 40, 40);
    badge->sprite = ContentSprites::Badge(lv);
    badge->preserveAspect = true;
    // Only the picture needs it: tools that never draw leave it out of the frame loop.
    if (!Application::isBatchMode)
        badge->gameObject->AddComponent<BillboardOffset>()->offset = {
            -(kBarWidth * 0.5f - 4) * kUnitsPerCanvasUnit, 0};
    auto* number = Widget<Text>("lvText", badge->transform(), 40, 40);
    number->text = std::to_string(lv);
    number->fontSize = 26;
    number->color = Palette::kWhite;
    number->outlineColor = Palette::kUnitInk;
    number->outlineWidth = 3;
    return r;
}
