// Update types on a built lattice: which layers change, which stay the very same nodes, and the
// dirty data that must not be trusted blindly.

#include <osg/AutoTransform>
#include <osg/MatrixTransform>
#include <osg/PrimitiveSet>

#include "LatticeTestSupport.h"
#include "support/SampleMap.h"
#include "support/CaseNames.h"

using namespace LatticeTest;

namespace
{
// Changes the data of a built lattice, calls Update with one type, and checks which scene nodes,
// colours, lines and texts follow and which stay as they were. Three fixtures supply the displays:
// a 600 × 600 lattice for face colours across tiles, a 50 × 600 sample map for rectangles that
// leave the lattice, and a 3 × 3 lattice with isopleths, a fault and a well for the other types.
// The lattice passes its changes on through dirty records, so a test sets the record first and
// updates afterwards. kDirty marks written entries, which works because the starting colours
// differ from it.
const osg::Vec4f kDirty(0.9f, 0.8f, 0.7f, 0.6f);

// Lays the colour out as four consecutive floats per node, the form the lattice's colour setters
// take: 9 nodes give 36 values.
std::vector<float> Uniform(std::size_t nodes, const osg::Vec4f& color)
{
    std::vector<float> colors(nodes * 4);
    for (std::size_t k = 0; k < nodes; ++k)
        for (int c = 0; c < 4; ++c)
            colors[4 * k + c] = color[c];
    return colors;
}

/// How many colour entries of a tile equal kDirty.
unsigned DirtyEntries(osg::Geometry* tile)
{
    // The exact float comparison is intended. Colours should arrive unconverted, so an entry that
    // was blended or read from a shifted position does not count.
    unsigned count = 0;
    for (const osg::Vec4f& color : *Colors(tile))
        count += color == kDirty ? 1u : 0u;
    return count;
}

// Held by reference so that a replaced layer's address cannot be reused by its successor.
std::vector<osg::ref_ptr<osg::Node>> LayerNodes(COSGPeriodicLattice& display)
{
    std::vector<osg::ref_ptr<osg::Node>> nodes;
    for (unsigned i = 0; i < display.GetLayerSwitch()->getNumChildren(); ++i)
        nodes.push_back(display.GetLayerSwitch()->getChild(i));
    return nodes;
}

// Line k runs from (0, k) to (10, k), so its middle is (5, k). The label tests expect label k at
// that point.
TsPolylines HorizontalLines(unsigned count)
{
    TsPolylines lines;
    for (unsigned k = 0; k < count; ++k)
        lines.push_back({{0.0, double(k)}, {10.0, double(k)}});
    return lines;
}
} // namespace

// ---- Face colours (update type 1, also the first step of 3 and 5) -------------------------------

class FaceColorUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 600 × 600 nodes: 2 × 2 tiles, split at node 512 like any larger lattice.
        _lattice = MakeLattice(600, 600, 0.0, 0.0, 599.0, 599.0);
        // Along either axis the first tile holds nodes 0 … 512 and the second 512 … 599, that is
        // 513 and 88 nodes. These widths give the entry numbers used below.
        _display = BuildDisplay(*_lattice);
    }

    // Marks columns minx … maxx and rows miny … maxy, both ends included, with kDirty for each
    // node. extra adds or removes single floats, so that a test can hand over a record whose size
    // does not fit its rectangle.
    void SetDirty(unsigned minx, unsigned maxx, unsigned miny, unsigned maxy, std::ptrdiff_t extra = 0)
    {
        // Signed arithmetic lets an inverted rectangle show as a negative width: 20 … 10 gives -9,
        // where unsigned values would wrap to a huge number.
        const long width = long(maxx) - long(minx) + 1, height = long(maxy) - long(miny) + 1;
        // An inverted rectangle still gets colours for four nodes, so the record is not empty and
        // the rectangle is what has to rule it out.
        const std::size_t nodes = width > 0 && height > 0 ? std::size_t(width * height) : 4;
        std::vector<float> colors = Uniform(nodes, kDirty);
        colors.resize(std::size_t(std::ptrdiff_t(colors.size()) + extra));
        _lattice->Data().SetDirtyColorData(minx, maxx, miny, maxy, colors);
    }

    // Members are destroyed in reverse order, so the reference to the display goes before the
    // lattice it points to. Keep this order.
    std::unique_ptr<VLPeriodicLattice> _lattice;
    osg::ref_ptr<COSGPeriodicLattice> _display;
};

TEST_F(FaceColorUpdate, RectangleAcrossATileEdgeIsWrittenInBothTiles)
{
    // The rectangle covers 21 · 11 = 231 nodes, but column 512 is stored in both upper-index and
    // lower-index tiles, so 143 + 99 = 242 entries change. Writing the shared column in one tile
    // only would leave a visible seam.
    SetDirty(500, 520, 0, 10);
    _display->Update(OSG_UPDATE_COLOR);
    // Tile 0 holds columns 500 … 512, tile 1 columns 512 … 520, rows 0 … 10 in both.
    EXPECT_EQ(DirtyEntries(FaceTile(*_display, 0)), 13u * 11u);
    EXPECT_EQ(DirtyEntries(FaceTile(*_display, 1)), 9u * 11u);
    // Tiles 2 and 3 start at row 512, far from rows 0 … 10.
    EXPECT_EQ(DirtyEntries(FaceTile(*_display, 2)), 0u);
    EXPECT_EQ(DirtyEntries(FaceTile(*_display, 3)), 0u);
    // Node (row 10, column 512) is entry 10·513 + 512 of tile 0 and entry 10·88 + 0 of tile 1.
    EXPECT_EQ((*Colors(FaceTile(*_display, 0)))[10 * 513 + 512], kDirty);
    EXPECT_EQ((*Colors(FaceTile(*_display, 1)))[10 * 88], kDirty);
    // Its neighbour outside the rectangle keeps its colour.
    EXPECT_NE((*Colors(FaceTile(*_display, 0)))[11 * 513 + 512], kDirty);
}

struct SingleNodeCase
{
    unsigned column, row;
    // The number of tiles that hold the node, and so the number of entries expected to change.
    unsigned writes;
};

class FaceColorSingleNode : public FaceColorUpdate, public ::testing::WithParamInterface<SingleNodeCase>
{
};

TEST_P(FaceColorSingleNode, WrittenOncePerTileHoldingIt)
{
    const SingleNodeCase& c = GetParam();
    SetDirty(c.column, c.column, c.row, c.row);
    _display->Update(OSG_UPDATE_COLOR);
    // The sum runs over the four tiles, so a copy missed in one tile or an extra write in another
    // both change it.
    unsigned writes = 0;
    for (unsigned tile = 0; tile < 4; ++tile)
        writes += DirtyEntries(FaceTile(*_display, tile));
    EXPECT_EQ(writes, c.writes);
}

// Node 512 on one axis belongs to two tiles, and on both axes to four. The last node, (599, 599),
// is in tile 3 alone.
INSTANTIATE_TEST_SUITE_P(Nodes, FaceColorSingleNode,
                         ::testing::Values(SingleNodeCase{3, 4, 1}, SingleNodeCase{512, 4, 2},
                                           SingleNodeCase{512, 512, 4}, SingleNodeCase{599, 599, 1}),
                         [](const ::testing::TestParamInfo<SingleNodeCase>& info) {
                             const SingleNodeCase& c = info.param;
                             return "Column" + std::to_string(c.column) + "Row" + std::to_string(c.row);
                         });

// Dirty records the face cannot use are ignored whole: nothing is written.
struct BadDirtyCase
{
    const char* name;
    unsigned minx, maxx, miny, maxy;
    std::ptrdiff_t extra;
};

class FaceColorBadDirty : public FaceColorUpdate, public ::testing::WithParamInterface<BadDirtyCase>
{
};

TEST_P(FaceColorBadDirty, LeavesEveryTileAsItWas)
{
    const BadDirtyCase& c = GetParam();
    SetDirty(c.minx, c.maxx, c.miny, c.maxy, c.extra);
    // A copy is needed because the update writes into the same array. Comparing with it also
    // catches wrong values other than kDirty, which the count in the loop would miss.
    const std::vector<osg::Vec4f> before(Colors(FaceTile(*_display, 0))->begin(), Colors(FaceTile(*_display, 0))->end());
    _display->Update(OSG_UPDATE_COLOR);
    for (unsigned tile = 0; tile < 4; ++tile)
        EXPECT_EQ(DirtyEntries(FaceTile(*_display, tile)), 0u) << "tile " << tile;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Colors(FaceTile(*_display, 0))->begin()));
}

// The size is judged against the whole rectangle, not its visible part. Columns 590 … 600 by rows
// 0 … 3 are 44 nodes or 176 floats; taking off 16 leaves 160, just enough for the 40 nodes inside,
// and the record is still refused. The two records wholly past an edge have the right size but no
// node in the lattice.
INSTANTIATE_TEST_SUITE_P(Records, FaceColorBadDirty,
                         ::testing::Values(BadDirtyCase{"short_by_one", 10, 20, 10, 20, -1},
                                           // Colours for the part in the lattice only, 10 × 4 of 11 × 4.
                                           BadDirtyCase{"short_for_the_part_past_the_edge", 590, 600, 0, 3, -16},
                                           BadDirtyCase{"wholly_past_the_last_column", 600, 610, 0, 3, 0},
                                           BadDirtyCase{"wholly_past_the_last_row", 0, 3, 600, 700, 0},
                                           BadDirtyCase{"inverted", 20, 10, 0, 3, 0}),
                         GrafelTest::NameField());

// A rectangle reaching past the lattice writes the part that lies in it, on a sample map of 50 rows
// and 600 columns (two tiles across, split at column 512).
struct PastTheEdgeCase
{
    const char* name;
    unsigned minx, maxx, miny, maxy;
};

class FaceColorPastTheEdge : public ::testing::TestWithParam<PastTheEdgeCase>
{
protected:
    static const unsigned kRows = 50, kColumns = 600;

    void SetUp() override
    {
        MakeSampleMap(_lattice, kRows, kColumns);
        _display = BuildDisplay(_lattice);
    }

    /// Node t of the rectangle, row by row over its whole width, is coloured (t / 10000, 0.5, 0.25, 1).
    static osg::Vec4f RectangleColour(std::size_t t) { return osg::Vec4f(float(t) / 10000.0f, 0.5f, 0.25f, 1.0f); }

    VLPeriodicLattice _lattice{61};
    osg::ref_ptr<COSGPeriodicLattice> _display;
};

// Each node of the rectangle has its own colour, so a wrong stride shows. For columns 590 … 600
// the width is 11, and the node at row 1, column 590 is number 11. Code that stepped by the
// clipped width of 10 would read number 10, the colour meant for column 600 of row 0.
TEST_P(FaceColorPastTheEdge, WritesThePartInTheLatticeFromTheWholeRectanglesLayout)
{
    const PastTheEdgeCase& c = GetParam();
    // The size covers the full rectangle, including the nodes outside the lattice. The largest
    // case has 201 · 41 = 8241 nodes, so the red values stay below 1 and distinct.
    const std::size_t width = c.maxx - c.minx + 1, height = c.maxy - c.miny + 1;
    std::vector<float> colours(width * height * 4);
    for (std::size_t t = 0; t < width * height; ++t)
        for (int k = 0; k < 4; ++k)
            colours[4 * t + k] = RectangleColour(t)[k];
    _lattice.Data().SetDirtyColorData(c.minx, c.maxx, c.miny, c.maxy, colours);
    // Copied before the update, since the tile arrays are rewritten in place and nodes outside the
    // rectangle must keep these values.
    const std::vector<osg::Vec4f> before[2] = {
        {Colors(FaceTile(*_display, 0))->begin(), Colors(FaceTile(*_display, 0))->end()},
        {Colors(FaceTile(*_display, 1))->begin(), Colors(FaceTile(*_display, 1))->end()}};

    _display->Update(OSG_UPDATE_COLOR);

    // Tile 0 holds columns 0 … 512, tile 1 columns 512 … 599; both hold every row.
    const unsigned firstColumn[2] = {0, 512}, lastColumn[2] = {512, kColumns - 1};
    unsigned written = 0;
    for (unsigned tile = 0; tile < 2; ++tile)
    {
        const osg::Vec4Array& tileColours = *Colors(FaceTile(*_display, tile));
        const unsigned tileWidth = lastColumn[tile] - firstColumn[tile] + 1;
        ASSERT_EQ(tileColours.size(), std::size_t(kRows) * tileWidth);
        for (unsigned r = 0; r < kRows; ++r)
            for (unsigned column = firstColumn[tile]; column <= lastColumn[tile]; ++column)
            {
                // A tile's array counts from its own first column: row 2, column 520 in tile 1 is
                // entry 2·88 + 8 = 184.
                const std::size_t entry = std::size_t(r) * tileWidth + (column - firstColumn[tile]);
                const bool inside = column >= c.minx && column <= c.maxx && r >= c.miny && r <= c.maxy;
                // Inside the rectangle the expected colour is looked up by the node's place in the
                // whole rectangle, never by its place in the tile or in the clipped part.
                const osg::Vec4f expected =
                    inside ? RectangleColour((r - c.miny) * width + (column - c.minx)) : before[tile][entry];
                // An assertion rather than an expectation: the two tiles hold 50 · 601 = 30050
                // entries, and one wrong stride would otherwise report thousands of failures.
                ASSERT_EQ(tileColours[entry], expected) << "tile " << tile << ", row " << r << ", column " << column;
                written += inside ? 1 : 0;
            }
    }
    // Guards the test itself. With a rectangle that missed the lattice, the loops would only
    // compare old colours with old colours and pass.
    EXPECT_GT(written, 0u);
}

// The first case loses one column, the second rows 50 … 60, and the third runs past both edges
// while crossing column 512. There rows 40 … 49 remain, with 13 columns in tile 0 and 88 in tile
// 1, which makes 1010 entries.
INSTANTIATE_TEST_SUITE_P(Rectangles, FaceColorPastTheEdge,
                         ::testing::Values(PastTheEdgeCase{"columns_590_to_600", 590, 600, 0, 3},
                                           PastTheEdgeCase{"rows_45_to_60", 0, 3, 45, 60},
                                           PastTheEdgeCase{"both_across_the_tile_edge", 500, 700, 40, 80}),
                         [](const ::testing::TestParamInfo<PastTheEdgeCase>& info) { return std::string(info.param.name); });

// No dirty record is set on the freshly built lattice, so the update has nothing to copy and node
// 0 keeps its red of 0.
TEST_F(FaceColorUpdate, NothingDirtyChangesNothing)
{
    _display->Update(OSG_UPDATE_COLOR);
    EXPECT_EQ(DirtyEntries(FaceTile(*_display, 0)), 0u);
    EXPECT_FLOAT_EQ((*Colors(FaceTile(*_display, 0)))[0].r(), 0.0f);
}

TEST_F(FaceColorUpdate, HighlightShowsNoHighlightColour)
{
    SetDirty(0, 1, 0, 1);
    // Highlight carries out the pending colour change of the 2 × 2 rectangle, but the colour
    // passed in must not appear in the face or in the points.
    _display->Highlight(osg::Vec4(1, 0, 0, 1));
    EXPECT_EQ(DirtyEntries(FaceTile(*_display, 0)), 4u);
    EXPECT_NE((*Colors(FaceTile(*_display, 0)))[2].r(), 1.0f);
    EXPECT_NE((*Colors(VertexGeometry(*_display)))[0], osg::Vec4f(1, 0, 0, 1));
}

// ---- Rebuilds and replaced layers (update types 0, 2, 3, 8) --------------------------------

class LatticeUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _lattice = MakeLattice(3, 3, 0.0, 0.0, 20.0, 20.0);
        TsPeriodicLattice& data = _lattice->Data();
        // Layer 0 is marked and gets a label for each of its five lines; layer 1 is unmarked and
        // starts without labels. The tests below depend on this difference.
        data.SetLayer(0, 1.0, true, HorizontalLines(5));
        data.SetLayer(1, 2.0, false, HorizontalLines(4));
        data.SetFaults({{{0, 0}, {5, 5}}}, {false});
        data.SetControlPoints({ControlPoint2d(Point2D(3, 4), 12.5f, 0.25f, "W1")});
        // One decimal place gives the well text 12.5(0.2) for the values 12.5 and 0.25, and the
        // isopleth label 1.0.
        data.SetDecimalNumber(1);
        _display = BuildDisplay(*_lattice);
        // Clears what the setup itself marked as changed. Without this, an update would also
        // process the initial layers and wells, and a test could not tell its own change from
        // them.
        data.ClearDirty();
        // The matrix is deliberately not the identity, so that a reset by a rebuild can be seen.
        _transform = new osg::MatrixTransform(osg::Matrix::translate(5, 6, 7));
        _transform->addChild(_display.get());
        _display->SetTransform(_transform.get());
    }

    std::unique_ptr<VLPeriodicLattice> _lattice;
    osg::ref_ptr<COSGPeriodicLattice> _display;
    osg::ref_ptr<osg::MatrixTransform> _transform;
};

TEST_F(LatticeUpdate, GeometryRebuildsWithOneSwitchAndResetsTheTransform)
{
    // The reference keeps the old switch alive. Otherwise the new one could be given the same
    // address and the comparison below would fail by chance.
    osg::ref_ptr<osg::Switch> before = _display->GetLayerSwitch();
    // A layer hidden by hand comes back shown, because the rebuild makes a new switch and does not
    // carry over the old values.
    before->setValue(COSGPeriodicLattice::FAULT_LAYER, false);
    _display->Update(OSG_UPDATE_GEOMETRY);
    ASSERT_EQ(_display->getNumChildren(), 1u);
    EXPECT_NE(_display->GetLayerSwitch(), before.get());
    EXPECT_TRUE(_transform->getMatrix().isIdentity());
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_TRUE(_display->GetLayerSwitch()->getValue(i));
}

TEST_F(LatticeUpdate, AllRebuildsThenAppliesTheHostFlags)
{
    // The same rebuild as for the geometry type, but followed by the host's flags: these two
    // layers end up hidden, where the geometry type would show them.
    _lattice->SetShowVertex(false);
    _lattice->SetShowBound(false);
    _display->Update(OSG_UPDATE_ALL);
    EXPECT_TRUE(_transform->getMatrix().isIdentity());
    osg::Switch* layers = _display->GetLayerSwitch();
    EXPECT_FALSE(layers->getValue(COSGPeriodicLattice::VERTEX_LAYER));
    EXPECT_FALSE(layers->getValue(COSGPeriodicLattice::BOUNDARY_LAYER));
    EXPECT_TRUE(layers->getValue(COSGPeriodicLattice::ISOPLETH_LAYER));
}

TEST_F(LatticeUpdate, IsoplethReplacesOnlyTheIsoplethLayerKeepingItHidden)
{
    const std::vector<osg::ref_ptr<osg::Node>> before = LayerNodes(*_display);
    // Hidden on the switch, not through a host flag, so the state survives only if the update
    // keeps the switch's own value when it exchanges the child.
    _display->GetLayerSwitch()->setValue(COSGPeriodicLattice::ISOPLETH_LAYER, false);
    _lattice->Data().SetLayer(1, 2.0, false, HorizontalLines(2));
    // A pending face colour goes along with the isopleth change, since this update type must also
    // write the face colours into the existing tile.
    _lattice->Data().SetDirtyColorData(0, 0, 0, 0, Uniform(1, kDirty));
    _display->Update(OSG_UPDATE_ISOPLETH);

    const std::vector<osg::ref_ptr<osg::Node>> after = LayerNodes(*_display);
    for (unsigned i = 0; i < 7; ++i)
    {
        if (i != COSGPeriodicLattice::ISOPLETH_LAYER)
        {
            EXPECT_EQ(after[i], before[i]) << "layer " << i;
        }
    }
    EXPECT_NE(after[COSGPeriodicLattice::ISOPLETH_LAYER], before[COSGPeriodicLattice::ISOPLETH_LAYER]);
    EXPECT_FALSE(_display->GetLayerSwitch()->getValue(COSGPeriodicLattice::ISOPLETH_LAYER));
    // Built from exactly the layers listed now: layer 1 alone.
    ASSERT_EQ(LayerGroup(*_display, COSGPeriodicLattice::ISOPLETH_LAYER)->getNumChildren(), 1u);
    // Two lines of two points each make four vertices. The four lines from the setup would have
    // given eight.
    EXPECT_EQ(Vertices(FirstGeometry(IsoplethGroup(*_display, 0)->getChild(0)))->size(), 4u);
    EXPECT_EQ((*Colors(FaceTile(*_display, 0)))[0], kDirty);
}

TEST_F(LatticeUpdate, FaultReplacesOnlyTheFaultLayerKeepingItHidden)
{
    const std::vector<osg::ref_ptr<osg::Node>> before = LayerNodes(*_display);
    _display->GetLayerSwitch()->setValue(COSGPeriodicLattice::FAULT_LAYER, false);
    // One fault becomes two, so the child count below shows that the layer was rebuilt from the
    // new data and not just kept.
    _lattice->Data().SetFaults({{{0, 0}, {5, 5}}, {{1, 1}, {2, 2}}}, {false, false});
    _display->Update(OSG_UPDATE_FAULT);

    const std::vector<osg::ref_ptr<osg::Node>> after = LayerNodes(*_display);
    for (unsigned i = 0; i < 7; ++i)
    {
        if (i != COSGPeriodicLattice::FAULT_LAYER)
        {
            EXPECT_EQ(after[i], before[i]) << "layer " << i;
        }
    }
    EXPECT_EQ(LayerGroup(*_display, COSGPeriodicLattice::FAULT_LAYER)->getNumChildren(), 2u);
    EXPECT_FALSE(_display->GetLayerSwitch()->getValue(COSGPeriodicLattice::FAULT_LAYER));
}

// ---- Visibility (update type 4) ----------------------------------------------------------

TEST_F(LatticeUpdate, HiddenHostHidesOnlyTheFace)
{
    _lattice->SetVisibility(false);
    _lattice->SetShowVertex(true);
    _lattice->SetShowOtherLines(false);
    _display->Update(OSG_UPDATE_VISIBILITY);
    osg::Switch* layers = _display->GetLayerSwitch();
    // Two entries are false for different reasons: the face because the host is hidden, the other
    // lines because their own flag is off. The points stay shown although the host is hidden,
    // since their flag decides alone.
    const bool expected[7] = {false, true, true, true, true, false, true};
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(layers->getValue(i), expected[i]) << "layer " << i;
}

// ---- The incremental update (type 5) ------------------------------------------------------

TEST_F(LatticeUpdate, IncrementalReusesNodesAndRewritesDirtyLayers)
{
    const std::vector<osg::ref_ptr<osg::Node>> before = LayerNodes(*_display);
    // The geometry and the first label are remembered by address, since this update has to refill
    // existing objects instead of making new ones.
    osg::Geometry* lines = FirstGeometry(IsoplethGroup(*_display, 0)->getChild(0));
    osgText::Text* label0 = Label(*_display, 0, 0);
    TsPolylines moved = HorizontalLines(3);
    for (TsPolyline& line : moved)
        for (Point2D& point : line)
            point.y() += 100.0;
    _lattice->Data().SetLayer(0, 1.0, true, moved);

    _display->Update(OSG_UPDATE_POLYGON_MODE);

    EXPECT_EQ(LayerNodes(*_display), before);
    EXPECT_EQ(FirstGeometry(IsoplethGroup(*_display, 0)->getChild(0)), lines);
    EXPECT_EQ(Vertices(lines)->size(), 6u);
    // The draw count has to shrink with the array. Had it stayed at the 10 vertices of the old
    // five lines, drawing would read past the 6 that are left.
    EXPECT_EQ(static_cast<osg::DrawArrays*>(lines->getPrimitiveSet(0))->getCount(), 6);
    ExpectVec(Vertices(lines)->front(), 0, 100, 0);
    // Five labels fell to three: labels 3 and 4 go, 0 … 2 move onto the new lines.
    ASSERT_EQ(LabelGeode(*_display, 0)->getNumDrawables(), 3u);
    EXPECT_EQ(Label(*_display, 0, 0), label0);
    for (unsigned k = 0; k < 3; ++k)
        ExpectVec(Label(*_display, 0, k)->getPosition(), 5.0f, 100.0f + k, 0.0f);
}

TEST_F(LatticeUpdate, IncrementalAppendsLabelsForNewLines)
{
    // First shrinks layer 0 from five lines to two, so that the second update below has to add
    // labels again.
    _lattice->Data().SetLayer(0, 1.0, true, HorizontalLines(2));
    _display->Update(OSG_UPDATE_POLYGON_MODE);
    ASSERT_EQ(LabelGeode(*_display, 0)->getNumDrawables(), 2u);
    osgText::Text* kept = Label(*_display, 0, 1);

    // Clears the record of the first change, so that the second update works from its own data
    // alone.
    _lattice->Data().ClearDirty();
    _lattice->Data().SetLayer(0, 1.0, true, HorizontalLines(4));
    _display->Update(OSG_UPDATE_POLYGON_MODE);
    ASSERT_EQ(LabelGeode(*_display, 0)->getNumDrawables(), 4u);
    EXPECT_EQ(Label(*_display, 0, 1), kept);
    // The new line runs from (0, 3) to (10, 3), so its label belongs at the middle, (5, 3). The
    // text must have the same form as labels made by a full build.
    ExpectVec(Label(*_display, 0, 3)->getPosition(), 5.0f, 3.0f, 0.0f);
    EXPECT_EQ(TextOf(Label(*_display, 0, 3)), "1.0\n ");
}

TEST_F(LatticeUpdate, IncrementalLeavesLabelsOfAnUnmarkedLayer)
{
    // Layer 1 is unmarked; give it four labels of its own, then move its lines.
    osg::Geode* labels = LabelGeode(*_display, 1);
    // As many labels as lines are added, so an update that ignored the missing mark would find a
    // label for each line and move it. The count alone would not reveal that; the positions do.
    for (unsigned k = 0; k < 4; ++k)
        labels->addDrawable(COSGPeriodicLattice::CreateIsoplethLabel(osg::Vec3f(1, 2, 3), osg::Vec3f(1, 0, 0), 2.0f));
    TsPolylines moved = HorizontalLines(4);
    moved[0][0].x() = -50.0;
    _lattice->Data().SetLayer(1, 2.0, false, moved);
    _display->Update(OSG_UPDATE_POLYGON_MODE);
    ASSERT_EQ(labels->getNumDrawables(), 4u);
    for (unsigned k = 0; k < 4; ++k)
        ExpectVec(Label(*_display, 1, k)->getPosition(), 1, 2, 3);
}

TEST_F(LatticeUpdate, IncrementalRewritesDirtyWellTextsAndMovesThem)
{
    ControlPoint2d* well = _lattice->Data().GetControlPoint(0);
    // Changing the value or position through the lattice's own point marks the well as dirty, and
    // the update picks wells by that mark.
    well->SetZVal(1.5e8f);
    well->SetPos(Point2D(30, 40));
    _display->Update(OSG_UPDATE_POLYGON_MODE);

    // Fixed notation here, also above 1e8.
    EXPECT_EQ(TextOf(WellText(*_display, 0)), " 150000000.0(0.2)\n W1");
    // The position is held twice, in the text and in the transform above it, and both must follow
    // the well.
    ExpectVec(WellText(*_display, 0)->getPosition(), 30, 40, 0.1f);
    auto* place = dynamic_cast<osg::AutoTransform*>(WellGroup(*_display, 0)->getChild(0));
    ASSERT_NE(place, nullptr);
    ExpectVec(place->getPosition(), 30, 40, 0.1f);
    // The update clears the mark once the well is rewritten, so the next update leaves this well
    // alone unless it changes again.
    EXPECT_FALSE(_lattice->GetData()->GetControlPointData()[0].IsDirty());
}

TEST_F(LatticeUpdate, IncrementalLeavesCleanWellsAlone)
{
    _lattice->Data().GetControlPoint(0)->SetZVal(99.0f);
    // Clearing the mark after the change leaves data and display different on purpose. The old
    // text must stay, which shows that the mark decides and not a comparison of values.
    _lattice->GetData()->ClearWellPointsDirty();
    _display->Update(OSG_UPDATE_POLYGON_MODE);
    EXPECT_EQ(TextOf(WellText(*_display, 0)), " 12.5(0.2)\n W1");
}

// ---- Vertex colours and well style (update types 6, 7) -------------------------------------

struct VertexColorCase
{
    // The number of floats handed over, and the number of nodes expected to change: values / 4
    // rounded down, but at most the 9 nodes of the lattice.
    std::size_t values;
    unsigned changed;
};

class VertexColorUpdate : public LatticeUpdate, public ::testing::WithParamInterface<VertexColorCase>
{
};

TEST_P(VertexColorUpdate, TakesTheEntriesPresent)
{
    const VertexColorCase& c = GetParam();
    std::vector<float> colors = Uniform(9, kDirty);
    // For 80 values the vector is padded with zeros behind the first 36, so the nine nodes still
    // read kDirty and the surplus must be ignored.
    colors.resize(c.values);
    _lattice->Data().SetColorData2(colors);
    osg::Geometry* points = VertexGeometry(*_display);
    _display->Update(OSG_UPDATE_VERTEX_COLOR);
    // The geometry must be the same object: colours are replaced in it and the layer is not
    // rebuilt.
    ASSERT_EQ(VertexGeometry(*_display), points);
    unsigned changed = 0;
    for (const osg::Vec4f& color : *Colors(points))
        changed += color == kDirty ? 1u : 0u;
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(Colors(points)->size(), 9u);
    EXPECT_EQ(DirtyEntries(FaceTile(*_display, 0)), 0u);
}

// 35 values hold 8 complete colours, so the ninth node keeps its old one instead of taking three
// channels. No values at all change nothing. A build would leave the layer empty for such short
// data, whereas this update takes what is there.
INSTANTIATE_TEST_SUITE_P(Sizes, VertexColorUpdate,
                         ::testing::Values(VertexColorCase{36, 9}, VertexColorCase{35, 8}, VertexColorCase{8, 2},
                                           VertexColorCase{0, 0}, VertexColorCase{80, 9}),
                         [](const ::testing::TestParamInfo<VertexColorCase>& info) {
                             return "Values" + std::to_string(info.param.values);
                         });

TEST_F(LatticeUpdate, WellStyleRecoloursCrossAndText)
{
    _lattice->SetWellColor(Point3D(0.1, 0.2, 0.3));
    _lattice->SetWellTxtSize(20.0f);
    _display->Update(OSG_UPDATE_WELL_STYLE);
    // The well's first child is the transform that places it, and the cross is the first child of
    // that. The style has three channels, so alpha is expected to be 1 in both cross and text.
    osg::Group* place = WellGroup(*_display, 0)->getChild(0)->asGroup();
    ExpectColor((*Colors(FirstGeometry(place->getChild(0))))[0], osg::Vec4f(0.1f, 0.2f, 0.3f, 1));
    ExpectColor(WellText(*_display, 0)->getColor(), osg::Vec4f(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(WellText(*_display, 0)->getCharacterHeight(), 20.0f);
}

// ---- Without a layer switch ------------------------------------------------------------

TEST(LatticeUpdateUnbuilt, EveryUpdateBeforeABuildDoesNothing)
{
    auto lattice = MakeLattice(2, 2);
    // A valid dirty record is waiting, so the colour update has something to write and must still
    // do nothing while there is no tile to write to.
    lattice->Data().SetDirtyColorData(0, 0, 0, 0, Uniform(1, kDirty));
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice(lattice.get());
    // One display serves the whole list, so a type that created a switch would be noticed at once.
    // The geometry and full updates are not listed, because they build a switch themselves on a
    // built lattice.
    for (EOSGUpdateType type : {OSG_UPDATE_COLOR, OSG_UPDATE_ISOPLETH, OSG_UPDATE_VISIBILITY, OSG_UPDATE_POLYGON_MODE,
                                OSG_UPDATE_VERTEX_COLOR, OSG_UPDATE_WELL_STYLE, OSG_UPDATE_FAULT})
    {
        EXPECT_EQ(display->Update(type), 0);
        EXPECT_EQ(display->GetLayerSwitch(), nullptr);
        EXPECT_EQ(display->getNumChildren(), 0u);
    }
}
