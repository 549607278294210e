#pragma once
#include "content/FigurePoser.h"

// The dinosaur's clips: breathing, trot, wind-up/lunge/snap, topple, victory hop.
class DinoPoser : public FigurePoser {
public:
    int rig = -1, body = -1, head = -1, jaw = -1, tail = -1, tailTip = -1;
    int legs[4] = {-1, -1, -1, -1};  // front left, front right, back left, back right

protected:
    void Pose(const std::string& state, float t, float length) override;
};
