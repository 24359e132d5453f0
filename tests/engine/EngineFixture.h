// A fresh maze, default settings and a fixed display depth for every test.
#pragma once

#include <gtest/gtest.h>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "engine/Random.h"

namespace vg::test {

class EngineTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t DefaultSeed = 12345;

    void SetUp() override { SetDisplayDepthQuery(nullptr); }
    void TearDown() override { SetDisplayDepthQuery(nullptr); }

    // The maze with the test's settings in force, as if the maze had read them at
    // every moment it reads its settings. Tests set `settings` and call through here.
    TMaze& Maze() {
        maze.Settings = settings;
        return maze;
    }

    // Geometry as ComputeGrid would set it for these sizes and this many cells,
    // with the grids allocated, as after a BeginImage.
    void UseGrid(std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t wall,
                 std::int32_t across, std::int32_t down) {
        settings.FeltSizeVandret = cellWidth;
        settings.FeltSizeLodret = cellHeight;
        settings.VaegTykkelse = wall;
        maze.AreaWidth = across * (cellWidth + wall) + wall;
        maze.AreaHeight = down * (cellHeight + wall) + wall;
        Maze().ComputeGrid();
        maze.PassageGrid.Allocate(across, down, 0);
        maze.ColourIndexGrid.Allocate(across, down, -1);
    }

    TSettings settings;
    TMaze maze{settings};
};

}  // namespace vg::test
