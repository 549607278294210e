#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class Text;

// The life of a coin label: a quick pop, a rise, a fade, then back to its pool, so that a
// long battle reuses a handful of labels instead of leaving one behind per hit.
//
// In a melee one enemy takes hits in bursts: a label that starts within kMergeDistance of a
// label of the last kMergeWindow seconds adds its coins to that one (which shows the sum in
// `total` and pops again) and stays out of sight, so a burst rises as one growing amount
// instead of a heap of overlapping ones. Every label still lives its own time and goes back
// to its pool at the same moment, and keeps the text the battle gave it.
class FloatingCoinLabel : public Component {
public:
    Text* label = nullptr;
    Text* total = nullptr;   // the burst's sum, shown instead of `label` once a hit joined it
    float rise = 0.9f;       // world units
    float riseTime = 0.75f;  // seconds
    float fadeTime = 0.3f;
    static constexpr float kMergeWindow = 0.35f;   // seconds
    static constexpr float kMergeDistance = 0.5f;  // world units between the hits

    void OnEnable() override;
    void OnDisable() override;
    Routine CFloat();

private:
    static FloatingCoinLabel* OpenNear(Vec3 hit);
    void Absorb(float coins);
    void Close();
    Vec3 hit_;
    float sum_ = 0;
    float popAge_ = 0;
    bool open_ = false;  // still taking the hits that follow
};
