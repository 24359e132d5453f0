// A fresh engine, default settings and a fixed display depth for every test.
#pragma once

#include <gtest/gtest.h>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "engine/Random.h"

namespace vg::test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        Settings = TSettings{};
        SetDisplayDepthQuery(nullptr);
        FixRandomSeed(12345);
    }
    void TearDown() override {
        ResetEngine();
        Settings = TSettings{};
        SetDisplayDepthQuery(nullptr);
        UnfixRandomSeed();
    }

    // Geometry as ComputeGrid would set it for these sizes and this many cells,
    // with the grids allocated, as after a BeginImage.
    static void UseGrid(std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t wall,
                        std::int32_t across, std::int32_t down) {
        Settings.FeltSizeVandret = cellWidth;
        Settings.FeltSizeLodret = cellHeight;
        Settings.VaegTykkelse = wall;
        Engine.AreaWidth = across * (cellWidth + wall) + wall;
        Engine.AreaHeight = down * (cellHeight + wall) + wall;
        ComputeGrid();
        Engine.PassageGrid.Allocate(across, down, 0);
        Engine.ColourIndexGrid.Allocate(across, down, -1);
    }
};

}  // namespace vg::test
