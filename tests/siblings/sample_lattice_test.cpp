/*
 * Checks what MakeSampleLattice builds: the grid, the isopleth layers, faults with footwalls, a
 * boundary and wells. The fixture builds a lattice from the default options, and its tests measure
 * the result through the getters. A second suite changes the sizes, down to a grid that cannot
 * exist, and checks that the counts follow. The sample has to come out the same on each run,
 * because the expected values are fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "LatticeTestSupport.h"
#include "SampleLattice.h"
#include "support/CaseNames.h"

using latticetest::DirtyLayers;
using latticetest::LayerLines;

namespace
{
class DefaultSampleTest : public ::testing::Test
{
protected:
    DefaultSampleTest() : lattice(5) { MakeSampleLattice(lattice, SampleLatticeOptions()); }
    const TsPeriodicLattice& Data() const { return *lattice.GetData(); }

    double MinValue() const
    {
        // Starts from a real node and not from 0, so a surface lying wholly above 0 still gives
        // its true minimum. std::min keeps its first argument when the second is NaN, so later
        // nodes without a value are passed over.
        double lo = Data().GetNodeValue(0, 0);
        for (unsigned i = 0; i < Data().GetRawCount(); ++i)
            for (unsigned j = 0; j < Data().GetColCount(); ++j)
                lo = std::min(lo, Data().GetNodeValue(i, j));
        return lo;
    }
    double MaxValue() const
    {
        double hi = Data().GetNodeValue(0, 0);
        for (unsigned i = 0; i < Data().GetRawCount(); ++i)
            for (unsigned j = 0; j < Data().GetColCount(); ++j)
                hi = std::max(hi, Data().GetNodeValue(i, j));
        return hi;
    }

    VLPeriodicLattice lattice;
};

TEST_F(DefaultSampleTest, HasTheRequestedShape)
{
    EXPECT_EQ(Data().GetRawCount(), 100u);
    EXPECT_EQ(Data().GetColCount(), 100u);
    EXPECT_EQ(Data().GetMinPoint(), Point2D(0, 0));
    EXPECT_EQ(Data().GetMaxPoint(), Point2D(1000, 1000));
    std::vector<float> colors;
    Data().GetColorData(colors);
    EXPECT_EQ(colors.size(), 100u * 100u * 4u);
}

TEST_F(DefaultSampleTest, LayersSpreadEvenlyInsideTheValueRange)
{
    ASSERT_EQ(Data().GetLayCount(), 20u);
    // 20 levels strictly inside the range leave 21 equal gaps. With values 0 … 210 the step would
    // be 10 and the levels 10, 20, …, 200, so none falls on the minimum or maximum, where a line
    // could shrink to a point.
    const double step = (MaxValue() - MinValue()) / 21.0;
    for (unsigned L = 0; L < 20; ++L)
    {
        // The allowed error grows with the size of the values, since rounding does too.
        EXPECT_NEAR(Data().GetLayZValue(L), MinValue() + (L + 1) * step, 1e-9 * MaxValue()) << L;
        EXPECT_EQ(Data().IsLayMarked(L), L % 5 == 0) << L;
        // A level strictly between minimum and maximum has to be crossed somewhere, so each layer
        // has lines.
        EXPECT_FALSE(LayerLines(Data(), L).empty()) << L;
    }
}

TEST_F(DefaultSampleTest, EverythingIsDirtyAfterwards)
{
    std::vector<unsigned> expected(20);
    for (unsigned L = 0; L < 20; ++L)
        expected[L] = L;
    EXPECT_EQ(DirtyLayers(Data()), expected);
    unsigned c0, c1, r0, r1;
    std::vector<float> colors;
    Data().GetDirtyColorData(c0, c1, r0, r1, colors);
    // Columns 0 … 99 and rows 0 … 99, both ends included: a first reader gets the whole grid.
    EXPECT_EQ(std::vector<unsigned>({c0, c1, r0, r1}), std::vector<unsigned>({0, 99, 0, 99}));
    for (const ControlPoint2d& well : Data().GetControlPointData())
        EXPECT_TRUE(well.IsDirty());
}

TEST_F(DefaultSampleTest, HasOneClosedAndTwoOpenFaultsWithFootwalls)
{
    TsPolylines faults;
    std::vector<bool> closed;
    Data().GetFaultData(faults, closed);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(closed, (std::vector<bool>{true, false, false}));
    // A closed fault repeats its first point at the end, and the flag says the same. The two must
    // agree; open faults end somewhere else.
    EXPECT_EQ(faults[0].front(), faults[0].back());
    EXPECT_NE(faults[1].front(), faults[1].back());
    ASSERT_EQ(Data().GetFaultFootwallData().size(), 3u);
    for (std::size_t f = 0; f < 3; ++f)
    {
        // A footwall runs beside its fault: near it, but not on it.
        const Point2D a = faults[f][0], b = Data().GetFaultFootwallData()[f][0];
        const double gap = (a - b).Length();
        EXPECT_GT(gap, 0.0) << f;
        EXPECT_LT(gap, 50.0) << f;
    }
}

TEST_F(DefaultSampleTest, BoundaryIsAClosedRectangleInsideTheLattice)
{
    ASSERT_EQ(Data().GetBoundaryData().size(), 1u);
    const TsPolyline& boundary = Data().GetBoundaryData()[0];
    // Four corners and the first one again to close the line.
    ASSERT_EQ(boundary.size(), 5u);
    EXPECT_EQ(boundary.front(), boundary.back());
    for (const Point2D& p : boundary)
    {
        EXPECT_GT(p.x(), 0.0);
        EXPECT_LT(p.x(), 1000.0);
        EXPECT_GT(p.y(), 0.0);
        EXPECT_LT(p.y(), 1000.0);
    }
    EXPECT_EQ(Data().GetOtherLineData().size(), 1u);
}

TEST_F(DefaultSampleTest, WellsAreNamedInOrderAndSitOnTheSurface)
{
    const auto& wells = Data().GetControlPointData();
    ASSERT_EQ(wells.size(), 8u);
    for (std::size_t w = 0; w < wells.size(); ++w)
    {
        // Names count from 1 while the index counts from 0: wells[0] is W1.
        EXPECT_EQ(std::string(wells[w].GetName()), "W" + std::to_string(w + 1));
        // A copy, because GetNearPoint moves the point it is given onto the node.
        Point2D p = wells[w].GetPos();
        const double nodeValue = lattice.GetNearPoint(p);
        // Within half a node spacing of a node, the smooth surface differs little from it.
        EXPECT_NEAR(wells[w].GetZVal(), nodeValue, 15.0) << w;
        EXPECT_LE(std::fabs(wells[w].GetDeltaZ()), 1.0f) << w;
    }
    EXPECT_EQ(Data().getDecimalNumber(), 2);
    EXPECT_FLOAT_EQ(lattice.GetWellTxtSize(), 12.0f);
    EXPECT_GT(lattice.GetWellColor().y(), 0.0);
}

TEST_F(DefaultSampleTest, IsTheSameEveryTime)
{
    // The key differs from the fixture's 5 on purpose: it must have no influence on the data.
    VLPeriodicLattice other(6);
    MakeSampleLattice(other, SampleLatticeOptions());
    for (unsigned L = 0; L < 20; ++L)
        EXPECT_EQ(LayerLines(*other.GetData(), L), LayerLines(Data(), L)) << L;
    EXPECT_EQ(other.GetData()->GetControlPointData()[3].GetPos(), Data().GetControlPointData()[3].GetPos());
}

struct SampleSizeCase
{
    // The cases below fill these fields by position, so their order must not change.
    unsigned rows, columns, layers, faults, wells;
};

class SampleSizeTest : public ::testing::TestWithParam<SampleSizeCase> {};

TEST_P(SampleSizeTest, BuildsAtAnySize)
{
    const SampleSizeCase& c = GetParam();
    SampleLatticeOptions options;
    options.rows = c.rows;
    options.columns = c.columns;
    options.isoplethLayers = c.layers;
    options.faults = c.faults;
    options.wells = c.wells;
    options.width = 300.0;
    options.height = 200.0;
    VLPeriodicLattice lattice(1);
    MakeSampleLattice(lattice, options);
    const TsPeriodicLattice& data = *lattice.GetData();
    // A size of 0 cannot make a grid: the lattice stays empty but the rest is still there.
    const bool hasGrid = c.rows * c.columns > 0;
    // The grid is all or nothing: with 0 rows and 10 columns, both counts read 0, not 0 and 10.
    EXPECT_EQ(data.GetRawCount(), hasGrid ? c.rows : 0u);
    EXPECT_EQ(data.GetColCount(), hasGrid ? c.columns : 0u);
    // Layers need a grid, so they vanish with it. Faults and wells below keep the requested counts
    // in each case.
    EXPECT_EQ(data.GetLayCount(), hasGrid ? c.layers : 0u);
    EXPECT_EQ(data.GetControlPointData().size(), c.wells);
    TsPolylines faults;
    std::vector<bool> closed;
    data.GetFaultData(faults, closed);
    EXPECT_EQ(faults.size(), c.faults);
    EXPECT_EQ(closed.size(), c.faults);
    EXPECT_EQ(data.GetFaultFootwallData().size(), c.faults);
}

// The sizes cover a single node, which has no value range but still gets its 5 layers, a single
// row, an oblong grid that would expose swapped rows and columns, no rows, and no layers.
INSTANTIATE_TEST_SUITE_P(Cases, SampleSizeTest,
                         ::testing::Values(SampleSizeCase{1, 1, 5, 3, 8}, SampleSizeCase{2, 2, 3, 1, 0},
                                           SampleSizeCase{1, 50, 10, 0, 2}, SampleSizeCase{200, 300, 40, 6, 20},
                                           SampleSizeCase{0, 10, 5, 3, 3}, SampleSizeCase{30, 30, 0, 3, 3}),
                         [](const ::testing::TestParamInfo<SampleSizeCase>& info) {
                             // gtest needs a different name for each case, so the name is put
                             // together from all five fields.
                             const SampleSizeCase& c = info.param;
                             return GrafelTest::SizeName(c.rows, c.columns) + "Layers" + std::to_string(c.layers) +
                                    "Faults" + std::to_string(c.faults) + "Wells" + std::to_string(c.wells);
                         });
} // namespace
