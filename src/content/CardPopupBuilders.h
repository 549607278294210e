#pragma once

class GameObject;
class Transform;
class CardItem;

// The card collection's and the new-card popup's templates, registered at "Prefabs/CardUI" and
// "Prefabs/NewCardUI", and the collection's cell. Each popup copy covers the canvas with a dim
// backdrop and starts at scale 0.
class CardPopupBuilders {
public:
    static void Register();
    static GameObject* BuildCardUI(Transform* parent);
    static GameObject* BuildNewCardUI(Transform* parent);
    static CardItem* BuildCardItem(Transform* parent);

    // Object names, for tools and tests that press as a player does.
    static constexpr const char* kTabDino = "btnTabDino";
    static constexpr const char* kTabChar = "btnTabChar";
    static constexpr const char* kClose = "btnClose";
    static constexpr const char* kCell = "CardItem";
    static constexpr const char* kDinoList = "dinoScroll";
    static constexpr const char* kCharList = "charScroll";
};
