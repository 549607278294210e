// Animation curves: clamped ends, linear and smooth segments, key order.
#include <gtest/gtest.h>

#include "engine/AnimationCurve.h"

TEST(AnimationCurve, EvaluatesLinearAndSmoothSegmentsAndClampsTheEnds) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);

    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    struct Case {
        float t, v;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 1}, Case{1, 2}, Case{2, 4}, Case{3, 4}})
        EXPECT_FLOAT_EQ(line.Evaluate(c.t), c.v) << c.t;

    // Flat tangents: ease in and out, symmetric about the middle, through the keys.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f);
    EXPECT_NEAR(ease.Evaluate(0.25f) + ease.Evaluate(0.75f), 1.0f, 1e-6f);

    // Keys given out of order are sorted; a smooth curve passes every key and overshoots
    // between a rise and a fall only where its keys say so.
    AnimationCurve pop({{1, 1, 0, 0}, {0, 0, 0, 0}, {0.6f, 1.2f, 0, 0}});
    ASSERT_EQ(pop.length(), 3);
    EXPECT_EQ(pop.keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(pop.Evaluate(0.6f), 1.2f);
    EXPECT_FLOAT_EQ(pop.Evaluate(1.04f), 1.0f) << "past the last key: its value";
    for (float t = 0; t <= 1; t += 0.05f) {
        EXPECT_GE(pop.Evaluate(t), 0.0f);
        EXPECT_LE(pop.Evaluate(t), 1.2f + 1e-6f);
    }

    // Tangents set from the neighbours keep a straight run straight.
    AnimationCurve ramp({{0, 0}, {1, 1}, {2, 2}});
    ramp.SmoothTangents();
    EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ramp.Evaluate(1.5f), 1.5f);
}
