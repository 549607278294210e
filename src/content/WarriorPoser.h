#pragma once
#include "content/FigurePoser.h"

// The warrior's clips: breathing, jog, aim and recoil, fall backwards, victory jump.
class WarriorPoser : public FigurePoser {
public:
    int rig = -1, torso = -1, head = -1, armL = -1, armR = -1, legL = -1, legR = -1, weapon = -1;

protected:
    void Pose(const std::string& state, float t, float length) override;
};
