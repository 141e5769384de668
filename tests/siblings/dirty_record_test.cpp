/*
 * Checks which colours, layers and well marks a TsPeriodicLattice reports as changed after a full
 * build, a node edit or data handed in by the host. Most tests start from the plane lattice in
 * PlaneLatticeTest, call ClearDirty to drop the marks left by the build, make one change and read
 * the record through ReadDirty and DirtyLayers. Expected colours are cut from the full colour
 * data, and expected lines come from a lattice built afresh. Without the ClearDirty call, the
 * marks of the build would hide those of the change.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "LatticeTestSupport.h"
#include "TsPeriodicLattice.h"
#include "support/CaseNames.h"

using latticetest::DirtyLayers;
using latticetest::LayerLines;
using latticetest::SampleGrid;

namespace
{
struct DirtyColours
{
    // The starting value 99 lies outside the 7 by 11 grid, so an output the lattice leaves
    // unwritten shows up in the comparison.
    unsigned minColumn = 99, maxColumn = 99, minRow = 99, maxRow = 99;
    std::vector<float> colors;
    // Columns come before rows, and both ends are inclusive.
    std::vector<unsigned> Ranges() const { return {minColumn, maxColumn, minRow, maxRow}; }
};

DirtyColours ReadDirty(const TsPeriodicLattice& lattice)
{
    DirtyColours d;
    lattice.GetDirtyColorData(d.minColumn, d.maxColumn, d.minRow, d.maxRow, d.colors);
    return d;
}

/// The plane z = x over 0 … 100 (11 columns, 7 rows) with layers 5, 15, …, 95.
class PlaneLatticeTest : public ::testing::Test
{
protected:
    // Nodes are 10 apart both ways, so column c holds the value 10 · c.
    static constexpr unsigned kRows = 7, kColumns = 11;

    void SetUp() override
    {
        values = SampleGrid(kRows, kColumns, Point2D(0, 0), Point2D(100, 60), [](double x, double) { return x; });
        // Levels are set before the grid here, the reverse of the order in the contour tests;
        // lines and colours must come out either way.
        ASSERT_TRUE(lattice.SetIsoplethLevels(5.0, 10.0, 10, 2));
        ASSERT_TRUE(lattice.SetGrid(kRows, kColumns, Point2D(0, 0), Point2D(100, 60), values));
        // The well gives the tests a mark that is kept apart from the colour and layer record.
        lattice.SetControlPoints({ControlPoint2d(Point2D(10, 10), 10.0f, 0.0f, "W1")});
    }

    std::vector<float> Colors() const
    {
        std::vector<float> c;
        lattice.GetColorData(c);
        return c;
    }

    /// The colours of a rectangle taken out of the full colour data, row by row.
    std::vector<float> ColorsOf(unsigned c0, unsigned c1, unsigned r0, unsigned r1) const
    {
        const std::vector<float> all = Colors();
        std::vector<float> out;
        // Both bounds are inclusive, and each node takes four floats. Column 2 of row 1 is node 1
        // · 11 + 2 = 13, so its colour starts at float 52.
        for (unsigned r = r0; r <= r1; ++r)
            for (unsigned c = c0; c <= c1; ++c)
                out.insert(out.end(), all.begin() + 4 * (r * kColumns + c), all.begin() + 4 * (r * kColumns + c + 1));
        return out;
    }

    /// A lattice built afresh from the same values and levels, to compare local updates against.
    TsPeriodicLattice Rebuilt() const
    {
        TsPeriodicLattice fresh;
        // Must repeat the levels used in SetUp, or the lines would differ for reasons unrelated to
        // the update.
        fresh.SetIsoplethLevels(5.0, 10.0, 10, 2);
        std::vector<double> now;
        // Reads the nodes back from the lattice because `values` does not follow later edits.
        for (unsigned r = 0; r < kRows; ++r)
            for (unsigned c = 0; c < kColumns; ++c)
                now.push_back(lattice.GetNodeValue(r, c));
        fresh.SetGrid(kRows, kColumns, Point2D(0, 0), Point2D(100, 60), now);
        return fresh;
    }

    // The starting values, kept unchanged so that a refused edit can be checked against them.
    std::vector<double> values;
    TsPeriodicLattice lattice;
};

TEST_F(PlaneLatticeTest, FullBuildMarksEverything)
{
    const DirtyColours d = ReadDirty(lattice);
    EXPECT_EQ(d.Ranges(), (std::vector<unsigned>{0, kColumns - 1, 0, kRows - 1}));
    EXPECT_EQ(d.colors, Colors());
    EXPECT_EQ(DirtyLayers(lattice), (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(PlaneLatticeTest, ClearDirtyEmptiesTheRecordButKeepsWellMarks)
{
    lattice.ClearDirty();
    const DirtyColours d = ReadDirty(lattice);
    // All zeros would also describe the single node (0, 0); the empty colour list tells the two
    // apart.
    EXPECT_EQ(d.Ranges(), (std::vector<unsigned>{0, 0, 0, 0}));
    EXPECT_TRUE(d.colors.empty());
    EXPECT_TRUE(DirtyLayers(lattice).empty());
    // Well marks have their own reset, ClearWellPointsDirty.
    EXPECT_TRUE(lattice.GetControlPointData()[0].IsDirty());
}

TEST_F(PlaneLatticeTest, MarkAllDirtyRestoresTheFullRecord)
{
    lattice.ClearDirty();
    // Clears the well mark too, so that finding it set below proves MarkAllDirty restored it.
    lattice.ClearWellPointsDirty();
    lattice.MarkAllDirty();
    EXPECT_EQ(ReadDirty(lattice).Ranges(), (std::vector<unsigned>{0, kColumns - 1, 0, kRows - 1}));
    EXPECT_EQ(DirtyLayers(lattice).size(), 10u);
    EXPECT_TRUE(lattice.GetControlPointData()[0].IsDirty());
}

TEST_F(PlaneLatticeTest, NodeChangeRecordsItsRectangleWithItsColours)
{
    lattice.ClearDirty();
    const std::vector<float> before = Colors();
    // Columns 2 … 4, rows 1 … 2, row by row.
    ASSERT_TRUE(lattice.SetNodeValues(2, 1, 3, 2, {100, 100, 100, 0, 0, 0}));
    const DirtyColours d = ReadDirty(lattice);
    EXPECT_EQ(d.Ranges(), (std::vector<unsigned>{2, 4, 1, 2}));
    EXPECT_EQ(d.colors, ColorsOf(2, 4, 1, 2));
    ASSERT_EQ(d.colors.size(), 3u * 2u * 4u);
    // Row 1 went to the top of the range (red), row 2 to the bottom (blue).
    EXPECT_EQ(std::vector<float>(d.colors.begin(), d.colors.begin() + 4), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(std::vector<float>(d.colors.end() - 4, d.colors.end()), (std::vector<float>{0, 0, 1, 1}));

    const std::vector<float> after = Colors();
    // Nodes outside the rectangle must keep their exact colours, because a host that uploads only
    // the recorded rectangle would otherwise show stale ones.
    for (unsigned r = 0; r < kRows; ++r)
    {
        for (unsigned c = 0; c < kColumns; ++c)
        {
            const bool inside = r >= 1 && r <= 2 && c >= 2 && c <= 4;
            for (int k = 0; k < 4 && !inside; ++k)
                EXPECT_EQ(after[4 * (r * kColumns + c) + k], before[4 * (r * kColumns + c) + k]) << r << "," << c;
        }
    }
}

TEST_F(PlaneLatticeTest, NodeChangesBeyondTheRangeDoNotRecolourTheGrid)
{
    lattice.ClearDirty();
    // SetNodeValue takes the row first, while the record lists columns first: row 3, column 5
    // reads back as {5, 5, 3, 3}.
    ASSERT_TRUE(lattice.SetNodeValue(3, 5, 1000.0));
    EXPECT_EQ(ReadDirty(lattice).Ranges(), (std::vector<unsigned>{5, 5, 3, 3}));
    const std::vector<float> c = Colors();
    EXPECT_EQ(std::vector<float>(c.begin(), c.begin() + 4), (std::vector<float>{0, 0, 1, 1}));
}

// The record is one bounding rectangle, not a list of nodes. The two edits span columns 2 to 7 and
// rows 1 to 5, so it holds the colours of 30 nodes, 28 of them unedited.
TEST_F(PlaneLatticeTest, SuccessiveChangesGrowTheRectangle)
{
    lattice.ClearDirty();
    ASSERT_TRUE(lattice.SetNodeValue(1, 2, 20.5));
    ASSERT_TRUE(lattice.SetNodeValue(5, 7, 70.5));
    const DirtyColours d = ReadDirty(lattice);
    EXPECT_EQ(d.Ranges(), (std::vector<unsigned>{2, 7, 1, 5}));
    EXPECT_EQ(d.colors, ColorsOf(2, 7, 1, 5));
}

TEST_F(PlaneLatticeTest, NodeChangeMarksExactlyTheLayersWhoseLinesMove)
{
    lattice.ClearDirty();
    // Column 5 holds 50; raising it to 53 moves the 45 and 55 lines (layers 4 and 5) only.
    ASSERT_TRUE(lattice.SetNodeValue(3, 5, 53.0));
    // Layer L lies at 5 + 10 · L. On the edge from 40 to the node, the 45 crossing shifts from x =
    // 45 to about 43.8; on the edge to 60, the 55 crossing shifts from 55 to about 52.9. The other
    // levels do not cross the changed edges.
    EXPECT_EQ(DirtyLayers(lattice), (std::vector<unsigned>{4, 5}));
}

TEST_F(PlaneLatticeTest, LargeChangeMarksEveryLayerItCrosses)
{
    lattice.ClearDirty();
    // 50 → 88 sends 55, 65, 75 and 85 round the node and moves 45.
    ASSERT_TRUE(lattice.SetNodeValue(0, 5, 88.0));
    // Layer 9, at 95, stays clean because 88 does not reach it.
    EXPECT_EQ(DirtyLayers(lattice), (std::vector<unsigned>{4, 5, 6, 7, 8}));
}

// The edits cover a block of mixed values and a NaN in the last corner node. The comparison
// includes the order of lines and points, so a local update must also reproduce the sequence a
// full build gives.
TEST_F(PlaneLatticeTest, LocalUpdateGivesTheSameLinesAsAFullBuild)
{
    ASSERT_TRUE(lattice.SetNodeValues(3, 2, 3, 3, {95, 12, 40, 33, 67, 2, 50, 50, 99}));
    ASSERT_TRUE(lattice.SetNodeValue(6, 10, std::nan("")));
    const TsPeriodicLattice fresh = Rebuilt();
    for (unsigned L = 0; L < lattice.GetLayCount(); ++L)
        EXPECT_EQ(LayerLines(lattice, L), LayerLines(fresh, L)) << "layer " << L;
}

// Node (2, 5) already holds 50. The colour rectangle is recorded for any accepted edit, whereas a
// layer is marked only if its lines change.
TEST_F(PlaneLatticeTest, UnchangedValuesMarkNoLayer)
{
    lattice.ClearDirty();
    ASSERT_TRUE(lattice.SetNodeValue(2, 5, 50.0));
    EXPECT_TRUE(DirtyLayers(lattice).empty());
    EXPECT_EQ(ReadDirty(lattice).Ranges(), (std::vector<unsigned>{5, 5, 2, 2}));
}

struct BadRectCase
{
    const char* name;
    unsigned firstColumn, firstRow, columns, rows;
    // Kept apart from columns · rows so that a case can supply too few or too many values.
    std::size_t valueCount;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from PlaneLatticeTest.
class BadRectTest : public PlaneLatticeTest, public ::testing::WithParamInterface<BadRectCase> {};

// A refused edit must leave no trace: neither record, colours nor node values may change, so
// checking has to come before the first write.
TEST_P(BadRectTest, ChangesNothing)
{
    const BadRectCase& c = GetParam();
    lattice.ClearDirty();
    const std::vector<float> before = Colors();
    EXPECT_FALSE(lattice.SetNodeValues(c.firstColumn, c.firstRow, c.columns, c.rows,
                                       std::vector<double>(c.valueCount, 77.0)));
    EXPECT_EQ(ReadDirty(lattice).Ranges(), (std::vector<unsigned>{0, 0, 0, 0}));
    EXPECT_TRUE(DirtyLayers(lattice).empty());
    EXPECT_EQ(Colors(), before);
    for (unsigned r = 0; r < kRows; ++r)
        for (unsigned col = 0; col < kColumns; ++col)
            EXPECT_EQ(lattice.GetNodeValue(r, col), values[r * kColumns + col]);
}

// The valid indices end at column 10 and row 6. In WrappingStart, UINT_MAX + 2 wraps round to 1 in
// unsigned arithmetic, so a plain check of start + count against the width would accept it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRectTest,
    ::testing::Values(BadRectCase{"ColumnsPastTheEdge", 9, 0, 3, 1, 3}, BadRectCase{"RowsPastTheEdge", 0, 6, 1, 2, 2},
                      BadRectCase{"StartOutside", 11, 0, 1, 1, 1}, BadRectCase{"Empty", 0, 0, 0, 0, 0},
                      BadRectCase{"TooFewValues", 0, 0, 2, 2, 3}, BadRectCase{"TooManyValues", 0, 0, 2, 2, 5},
                      BadRectCase{"WrappingStart", UINT_MAX, 0, 2, 1, 2}),
    GrafelTest::NameField());

TEST_F(PlaneLatticeTest, SingleNodeOutsideTheGridIsRefused)
{
    EXPECT_FALSE(lattice.SetNodeValue(kRows, 0, 1.0));
    EXPECT_FALSE(lattice.SetNodeValue(0, kColumns, 1.0));
}

TEST_F(PlaneLatticeTest, HostDirtyRecordIsReturnedRaw)
{
    // Two columns by one row would need eight floats. Only two are given, which shows that the
    // record comes back as handed in, neither checked nor recomputed.
    lattice.SetDirtyColorData(1, 2, 3, 3, {0.5f, 0.5f});
    const DirtyColours d = ReadDirty(lattice);
    EXPECT_EQ(d.Ranges(), (std::vector<unsigned>{1, 2, 3, 3}));
    EXPECT_EQ(d.colors, (std::vector<float>{0.5f, 0.5f}));
}

// Joining node (0, 0) to the host's rectangle gives columns 0 to 400 and rows 0 to 900, which must
// be cut back to the grid before colours are read. The colours are then taken from the grid, not
// from the host's empty list.
TEST_F(PlaneLatticeTest, NodeChangeAfterAHostRecordStaysOnTheGrid)
{
    lattice.SetDirtyColorData(5, 400, 2, 900, {});
    ASSERT_TRUE(lattice.SetNodeValue(0, 0, 1.0));
    const DirtyColours d = ReadDirty(lattice);
    EXPECT_EQ(d.Ranges(), (std::vector<unsigned>{0, kColumns - 1, 0, kRows - 1}));
    EXPECT_EQ(d.colors, Colors());
}

TEST_F(PlaneLatticeTest, HostLayerIsMarkedDirty)
{
    lattice.ClearDirty();
    lattice.SetLayer(7, 75.0, false, {});
    EXPECT_EQ(DirtyLayers(lattice), (std::vector<unsigned>{7}));
    // The plane had a line at 75, so an empty result shows that the host's layer replaced the
    // computed one.
    EXPECT_TRUE(LayerLines(lattice, 7).empty());
}
} // namespace
