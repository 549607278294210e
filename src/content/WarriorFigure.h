#pragma once
#include "content/FigureKit.h"

// A low-poly soldier: legs and boots, armoured torso with shoulder pads, a face under a
// crested helmet, both arms forward on a blaster rifle whose muzzle is the `hook`. Built under
// `parent` facing +z with its feet on y = 0; armour colour is the level's palette step.
class WarriorFigure {
public:
    struct Result : FigureKit::Figure {
        Transform* hook = nullptr;  // the muzzle, moves with the rifle
    };
    static Result Build(Transform* parent, int lv);
};
