#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"

// Every engine test starts from an empty world and leaves none behind.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Engine::Tick(dt);
    }
};
