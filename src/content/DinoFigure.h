#pragma once
#include "content/FigureKit.h"

// A low-poly four-legged dinosaur: round body with back spikes, heavy head with an opening
// jaw and teeth, a two-piece tail, four stocky legs. Built under `parent` facing +z with its
// feet on y = 0; its colours come from the level's palette step and its size from the level.
class DinoFigure {
public:
    using Result = FigureKit::Figure;
    static Result Build(Transform* parent, int lv);
};
