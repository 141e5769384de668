// The lattice display's structure: construction, the seven layers, face tiles, the node rule and
// the vertex layer, with the inputs that must not break them.

#include <osg/PrimitiveSet>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <cmath>

#include "LatticeTestSupport.h"
#include "support/CaseNames.h"

using namespace LatticeTest;

namespace
{
// Checks what a COSGPeriodicLattice display holds once it is built from a VLPeriodicLattice: its
// layer nodes, vertex positions, colours, strip indices, bounding sphere and line hits. Typically
// a test makes a lattice with known corners, alters its data before the build where the case needs
// it, and reads the geometry back through the shared helpers. The parameterised suites run one
// body over a table of sizes. The expected numbers rest on row-major node order and on tiles of at
// most 513 × 513 nodes that start at multiples of 512.
class NotALattice : public CKWObject
{
public:
    NotALattice() : CKWObject(3, KW_OBJECT_POLYLINE) {}
};

// A tile has one primitive set per pair of neighbouring rows, so the result is its node rows minus
// one. A null geometry counts as 0, which makes a missing tile a failed comparison here instead of
// a null dereference.
unsigned StripCount(osg::Geometry* geometry)
{
    return geometry ? geometry->getNumPrimitiveSets() : 0;
}
} // namespace

// A host object of another kind leaves the display without a lattice, and the refusal has to carry
// through the later calls: the refresh returns -1, and Build returns null without adding a child.
TEST(LatticeConstruction, ObjectThatIsNoLatticeIsRefused)
{
    NotALattice object;
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice(&object);
    EXPECT_EQ(display->GetLattice(), nullptr);
    EXPECT_EQ(display->UpdateFromObject(&object), -1);
    EXPECT_EQ(display->Build(), nullptr);
    EXPECT_EQ(display->GetLayerSwitch(), nullptr);
    EXPECT_EQ(display->getNumChildren(), 0u);
}

// Both refused inputs, an object of another kind and a null pointer, are tried on a display that
// already has a lattice. The -1 must come without dropping the old pointer, and the final 0 shows
// that a proper lattice is still accepted afterwards.
TEST(LatticeConstruction, FailedRefreshKeepsThePreviousLattice)
{
    auto lattice = MakeLattice(2, 2);
    NotALattice other;
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice(lattice.get());
    EXPECT_EQ(display->UpdateFromObject(&other), -1);
    EXPECT_EQ(display->UpdateFromObject(nullptr), -1);
    EXPECT_EQ(display->GetLattice(), lattice.get());
    EXPECT_EQ(display->UpdateFromObject(lattice.get()), 0);
}

TEST(LatticeBuild, SevenLayersOfTheirKindsAllShown)
{
    auto lattice = MakeLattice(3, 4);
    // Two host flags are off before the build, so the loop below can tell a switch that ignores
    // them from one that copies them.
    lattice->SetShowVertex(false);
    lattice->SetShowFault(false);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);

    osg::Switch* layers = display->GetLayerSwitch();
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(display->getNumChildren(), 1u);
    EXPECT_EQ(display->getChild(0), layers);
    ASSERT_EQ(layers->getNumChildren(), 7u);
    for (unsigned i = 0; i < 7; ++i)
    {
        EXPECT_TRUE(layers->getValue(i)) << "layer " << i << " starts shown whatever the host flags say";
        EXPECT_NE(layers->getChild(i)->asGroup(), nullptr);
    }
    // This layer is itself a switch, so its children can be shown or hidden singly within it. A
    // plain group would pass the loop above, hence the separate check.
    EXPECT_NE(dynamic_cast<osg::Switch*>(layers->getChild(COSGPeriodicLattice::ISOPLETH_LAYER)), nullptr);
    // 3 × 4 nodes fit into one tile, hence a single child.
    EXPECT_EQ(LayerGroup(*display, COSGPeriodicLattice::FACE_LAYER)->getNumChildren(), 1u);
    EXPECT_EQ(LayerGroup(*display, COSGPeriodicLattice::VERTEX_LAYER)->getNumChildren(), 1u);
}

TEST(LatticeBuild, RebuildReplacesTheLayerSwitch)
{
    auto lattice = MakeLattice(3, 3);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    osg::Switch* first = display->GetLayerSwitch();
    // Build returns the display itself. A second call has to take the old switch out before it
    // adds the new one, or the display would have two children and draw the lattice twice.
    EXPECT_EQ(display->Build(), display.get());
    EXPECT_EQ(display->getNumChildren(), 1u);
    EXPECT_NE(display->GetLayerSwitch(), first);
    EXPECT_EQ(display->getChild(0), display->GetLayerSwitch());
}

TEST(LatticeBuild, DrawingSettingsOfTheFaceAndVertexGeometries)
{
    auto lattice = MakeLattice(3, 3);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    for (osg::Geometry* geometry : {FaceTile(*display, 0), VertexGeometry(*display)})
    {
        ASSERT_NE(geometry, nullptr);
        EXPECT_TRUE(geometry->getUseVertexBufferObjects());
        // Later updates rewrite the arrays in place. A display list would go on drawing the values
        // it was compiled with, and the DYNAMIC variance tells OSG that the data may change
        // between frames.
        EXPECT_FALSE(geometry->getUseDisplayList());
        EXPECT_EQ(geometry->getDataVariance(), osg::Object::DYNAMIC);
        ASSERT_NE(geometry->getStateSet(), nullptr);
        // Lighting would alter the node colours on their way to the screen; with it off they are
        // drawn as stored.
        EXPECT_EQ(geometry->getStateSet()->getMode(GL_LIGHTING), osg::StateAttribute::OFF);
        EXPECT_EQ(geometry->getColorArray()->getBinding(), osg::Array::BIND_PER_VERTEX);
    }
    osg::Geometry* tile = FaceTile(*display, 0);
    ASSERT_NE(tile->getNormalArray(), nullptr);
    // The face is flat, so one normal serves the whole tile, while the colours need an entry per
    // node.
    EXPECT_EQ(tile->getNormalArray()->getBinding(), osg::Array::BIND_OVERALL);
}

// Tile layout: counts and node ranges of the first and last tile.
struct TilingCase
{
    // Rows and columns count nodes, not cells. The strip counts follow from the tile's own rows: n
    // node rows give n - 1 strips.
    unsigned rows, columns;
    unsigned tiles;
    unsigned firstRows, firstColumns, firstStrips;
    unsigned lastRows, lastColumns, lastStrips;
};

class LatticeTiling : public ::testing::TestWithParam<TilingCase>
{
};

TEST_P(LatticeTiling, TilesShareTheirEdgeNodes)
{
    const TilingCase& c = GetParam();
    auto lattice = MakeLattice(c.rows, c.columns);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    osg::Group* face = LayerGroup(*display, COSGPeriodicLattice::FACE_LAYER);
    // This has to be an assertion, because the tile count is used below as the index of the last
    // tile.
    ASSERT_EQ(face->getNumChildren(), c.tiles);

    osg::Geometry* first = FaceTile(*display, 0);
    osg::Geometry* last = FaceTile(*display, c.tiles - 1);
    EXPECT_EQ(Vertices(first)->size(), std::size_t(c.firstRows) * c.firstColumns);
    EXPECT_EQ(Colors(first)->size(), std::size_t(c.firstRows) * c.firstColumns);
    EXPECT_EQ(StripCount(first), c.firstStrips);
    EXPECT_EQ(Vertices(last)->size(), std::size_t(c.lastRows) * c.lastColumns);
    EXPECT_EQ(StripCount(last), c.lastStrips);
}

// A tile spans up to 512 cells, so 512 nodes still fit into one. With 513 rows the first tile
// takes rows 0 … 512 and a second starts at row 512, which is also the last: it holds 1 × 100
// nodes and no strip. With 513 columns the second tile is one node wide but keeps its 99 strips.
INSTANTIATE_TEST_SUITE_P(Sizes, LatticeTiling,
                         ::testing::Values(TilingCase{2, 2, 1, 2, 2, 1, 2, 2, 1},
                                           TilingCase{512, 512, 1, 512, 512, 511, 512, 512, 511},
                                           TilingCase{513, 100, 2, 513, 100, 512, 1, 100, 0},
                                           TilingCase{100, 513, 2, 100, 513, 99, 100, 1, 99},
                                           TilingCase{1, 5, 1, 1, 5, 0, 1, 5, 0}),
                         [](const ::testing::TestParamInfo<TilingCase>& info) {
                             return GrafelTest::SizeName(info.param.rows, info.param.columns);
                         });

TEST(LatticeTiling, ThousandByThousandGivesFourTilesInRowMajorOrder)
{
    // 1000 nodes over 0 … 999 give a spacing of 999 / 999 = 1, which lets the test read row and
    // column straight from a position.
    auto lattice = MakeLattice(1000, 1000, 0.0, 0.0, 999.0, 999.0);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    ASSERT_EQ(LayerGroup(*display, COSGPeriodicLattice::FACE_LAYER)->getNumChildren(), 4u);

    // On a grid of unit spacing a vertex's position is its (column, row).
    struct Expected
    {
        unsigned tile, r0, c0, nRows, nCols;
    };
    // The second tile in either direction starts at node 512 and ends at node 999, which makes
    // 1000 - 512 = 488 nodes. Tile 3 begins at node 512·1000 + 512 = 512512, so its first red
    // value is 512.512; the colour array holds plain floats, so a value above 1 is kept as it is.
    for (const Expected& e : {Expected{0, 0, 0, 513, 513}, Expected{1, 0, 512, 513, 488},
                              Expected{2, 512, 0, 488, 513}, Expected{3, 512, 512, 488, 488}})
    {
        SCOPED_TRACE(e.tile);
        osg::Geometry* tile = FaceTile(*display, e.tile);
        osg::Vec3Array* vertices = Vertices(tile);
        ASSERT_EQ(vertices->size(), std::size_t(e.nRows) * e.nCols);
        ExpectVec(vertices->front(), float(e.c0), float(e.r0), -1.0f);
        ExpectVec(vertices->back(), float(e.c0 + e.nCols - 1), float(e.r0 + e.nRows - 1), -1.0f);
        EXPECT_EQ(StripCount(tile), e.nRows - 1);
        // The colour of the tile's first node is that of node r0·C + c0.
        EXPECT_FLOAT_EQ(Colors(tile)->front().r(), float(e.r0 * 1000 + e.c0) / 1000.0f);
    }
}

TEST(LatticeFace, QuadStripsIndexTwoNeighbouringRows)
{
    auto lattice = MakeLattice(3, 4);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    osg::Geometry* tile = FaceTile(*display, 0);
    ASSERT_EQ(StripCount(tile), 2u);
    // The indices are 32 bits wide. A full tile has 513 · 513 = 263169 nodes, more than a 16-bit
    // index can address.
    auto* strip = dynamic_cast<osg::DrawElementsUInt*>(tile->getPrimitiveSet(1));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getMode(), GLenum(GL_QUAD_STRIP));
    // Strip 1 joins rows 1 and 2 of a tile four nodes wide. Row 1 starts at index 4 and row 2 at
    // index 8, and the strip alternates between them column by column: 4, 8, then 5, 9, up to 7,
    // 11.
    const std::vector<GLuint> expected{4, 8, 5, 9, 6, 10, 7, 11};
    EXPECT_EQ(std::vector<GLuint>(strip->begin(), strip->end()), expected);
}

TEST(LatticeFace, NodeRuleAtTheCorners)
{
    // Five columns over x -10 … 30 are 10 apart, and three rows over y 20 … 60 are 20 apart. Node
    // 7 is row 7 / 5 = 1, column 7 % 5 = 2, so it lies at (-10 + 2·10, 20 + 1·20) = (10, 40).
    auto lattice = MakeLattice(3, 5, -10.0, 20.0, 30.0, 60.0);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    osg::Vec3Array* face = Vertices(FaceTile(*display, 0));
    osg::Vec3Array* points = Vertices(VertexGeometry(*display));
    ASSERT_EQ(face->size(), 15u);
    ASSERT_EQ(points->size(), 15u);
    ExpectVec((*face)[0], -10.0f, 20.0f, -1.0f);
    ExpectVec((*face)[4], 30.0f, 20.0f, -1.0f);
    ExpectVec((*face)[10], -10.0f, 60.0f, -1.0f);
    ExpectVec((*face)[14], 30.0f, 60.0f, -1.0f);
    ExpectVec((*face)[7], 10.0f, 40.0f, -1.0f);
    // The points share x and y with the face but lie at z = 1 instead of -1, so the two layers do
    // not coincide in depth.
    ExpectVec((*points)[14], 30.0f, 60.0f, 1.0f);
    // Colours follow the node index.
    EXPECT_FLOAT_EQ((*Colors(FaceTile(*display, 0)))[7].r(), 0.007f);
    // The test colours give node k a red of k / 1000, so node 7 has 0.007 in both layers.
    EXPECT_FLOAT_EQ((*Colors(VertexGeometry(*display)))[7].r(), 0.007f);
}

// A single row or column divides by zero in the node rule; its nodes sit at the minimum corner
// along that axis instead of at NaN.
struct DegenerateCase
{
    unsigned rows, columns;
};

class LatticeDegenerate : public ::testing::TestWithParam<DegenerateCase>
{
};

TEST_P(LatticeDegenerate, SingleRowOrColumnHasFinitePositions)
{
    // The tile exists even for a single row, although it then has no strip, so its vertices can be
    // checked here.
    const DegenerateCase& c = GetParam();
    auto lattice = MakeLattice(c.rows, c.columns, 5.0, 7.0, 15.0, 27.0);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    for (osg::Vec3Array* vertices : {Vertices(FaceTile(*display, 0)), Vertices(VertexGeometry(*display))})
    {
        ASSERT_NE(vertices, nullptr);
        ASSERT_EQ(vertices->size(), std::size_t(c.rows) * c.columns);
        for (const osg::Vec3f& v : *vertices)
            EXPECT_TRUE(std::isfinite(v.x()) && std::isfinite(v.y()));
        // The last vertex is the node with the highest row and column. With one row that is row 0,
        // which must sit at the minimum y of 7; with more rows it must reach the maximum of 27.
        // The x check works the same way with 5 and 15.
        if (c.rows == 1)
            EXPECT_FLOAT_EQ(vertices->back().y(), 7.0f);
        else
            EXPECT_FLOAT_EQ(vertices->back().y(), 27.0f);
        if (c.columns == 1)
            EXPECT_FLOAT_EQ(vertices->back().x(), 5.0f);
        else
            EXPECT_FLOAT_EQ(vertices->back().x(), 15.0f);
    }
}

// The 1 × 1 shape takes both degenerate branches at once: its only node must lie at (5, 7).
INSTANTIATE_TEST_SUITE_P(Shapes, LatticeDegenerate,
                         ::testing::Values(DegenerateCase{1, 4}, DegenerateCase{4, 1}, DegenerateCase{1, 1}),
                         [](const ::testing::TestParamInfo<DegenerateCase>& info) {
                             return GrafelTest::SizeName(info.param.rows, info.param.columns);
                         });

TEST(LatticeBadInput, NoNodesGivesEmptyFaceAndVertexLayers)
{
    // No grid is set on this lattice. The seven layers must still exist, so that layer indices
    // stay valid, while the face and vertex groups have no children.
    VLPeriodicLattice lattice(3);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(lattice);
    ASSERT_NE(display->GetLayerSwitch(), nullptr);
    EXPECT_EQ(display->GetLayerSwitch()->getNumChildren(), 7u);
    EXPECT_EQ(LayerGroup(*display, COSGPeriodicLattice::FACE_LAYER)->getNumChildren(), 0u);
    EXPECT_EQ(LayerGroup(*display, COSGPeriodicLattice::VERTEX_LAYER)->getNumChildren(), 0u);
}

// Colour data of the wrong size: the face needs exactly 4·R·C values, the points at least that.
struct ShortColorCase
{
    // The deltas count single floats, not nodes, and are added to the 9 · 4 = 36 values that a 3 ×
    // 3 lattice needs.
    int faceDelta, vertexDelta;
    unsigned faceTiles, vertexGeodes;
};

class LatticeColorSize : public ::testing::TestWithParam<ShortColorCase>
{
};

TEST_P(LatticeColorSize, LayersWithoutAColourPerNodeStayEmpty)
{
    const ShortColorCase& c = GetParam();
    auto lattice = MakeLattice(3, 3);
    std::vector<float> face = IndexColors(9), points = IndexColors(9);
    // A negative delta is converted to the unsigned size type and wraps, but the sum wraps back:
    // 36 plus -1 gives 35. The delta must not go below -36, or the size would become huge.
    face.resize(face.size() + c.faceDelta, 0.5f);
    points.resize(points.size() + c.vertexDelta, 0.5f);
    lattice->Data().SetColorData(face);
    lattice->Data().SetColorData2(points);

    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    EXPECT_EQ(display->GetLayerSwitch()->getNumChildren(), 7u);
    EXPECT_EQ(LayerGroup(*display, COSGPeriodicLattice::FACE_LAYER)->getNumChildren(), c.faceTiles);
    EXPECT_EQ(LayerGroup(*display, COSGPeriodicLattice::VERTEX_LAYER)->getNumChildren(), c.vertexGeodes);
}

// One float too few or too many empties the face, while the points accept 40 values for 36 and
// refuse only a shortage. The delta of -36 leaves the point colours empty. In each row the other
// layer must still be built.
INSTANTIATE_TEST_SUITE_P(Sizes, LatticeColorSize,
                         ::testing::Values(ShortColorCase{-1, 0, 0, 1}, ShortColorCase{1, 0, 0, 1},
                                           ShortColorCase{0, -1, 1, 0}, ShortColorCase{0, -36, 1, 0},
                                           ShortColorCase{0, 4, 1, 1}),
                         [](const ::testing::TestParamInfo<ShortColorCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a delta such as -1 cannot appear with its sign.
                             return "Face" + GrafelTest::NumberName(info.param.faceDelta) + "Points" +
                                    GrafelTest::NumberName(info.param.vertexDelta);
                         });

TEST(LatticeBound, CoversTheFace)
{
    auto lattice = MakeLattice(4, 4, 100.0, 200.0, 300.0, 600.0);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    const osg::BoundingSphere bound = display->getBound();
    ASSERT_TRUE(bound.valid());
    // Two corners belong to the face at z = -1 and one to the point layer at z = 1. The factor
    // 1.0001 leaves room for float rounding when a corner lies right on the sphere.
    for (const osg::Vec3f& corner : {osg::Vec3f(100, 200, -1), osg::Vec3f(300, 600, -1), osg::Vec3f(100, 600, 1)})
        EXPECT_LE((corner - bound.center()).length(), bound.radius() * 1.0001f);
}

TEST(LatticeBound, FollowsARebuildOfADifferentGrid)
{
    auto lattice = MakeLattice(4, 4, 0.0, 0.0, 10.0, 10.0);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    // OSG caches a node's bound once it has been asked for. Asking before the rebuild makes sure
    // that a stale cached sphere would show up below.
    const float before = display->getBound().radius();
    lattice->Data().SetGrid(2, 2, Point2D(0, 0), Point2D(1000, 1000), {0, 1, 2, 3});
    display->Build();
    // The grid's side grows from 10 to 1000, a factor of 100, so asking for more than 10 leaves
    // ample margin for whatever else adds to the radius.
    EXPECT_GT(display->getBound().radius(), before * 10.0f);
}

TEST(LatticeIntersection, LineThroughTheLatticeHitsTheFace)
{
    auto lattice = MakeLattice(5, 5, 0.0, 0.0, 40.0, 40.0);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(display.get());

    // The segment runs straight down through z = -1. With nodes 10 apart, (13, 27) lies inside the
    // cell of columns 1 to 2 and rows 2 to 3, away from its edges, so the hit does not depend on
    // how shared edges are treated.
    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector =
        new osgUtil::LineSegmentIntersector(osg::Vec3d(13.0, 27.0, 50.0), osg::Vec3d(13.0, 27.0, -50.0));
    osgUtil::IntersectionVisitor visitor(intersector.get());
    root->accept(visitor);

    ASSERT_TRUE(intersector->containsIntersections());
    bool faceHit = false;
    // Other layers may be hit too, so the loop looks through the hits for one at the face's height
    // instead of taking the first.
    for (const auto& hit : intersector->getIntersections())
    {
        const osg::Vec3d point = hit.getWorldIntersectPoint();
        if (std::fabs(point.z() + 1.0) < 1e-4)
        {
            faceHit = true;
            EXPECT_NEAR(point.x(), 13.0, 1e-4);
            EXPECT_NEAR(point.y(), 27.0, 1e-4);
        }
    }
    EXPECT_TRUE(faceHit);
}
