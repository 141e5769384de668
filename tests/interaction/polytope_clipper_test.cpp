// The primitive clipper on its own: points, segments, triangles and quads against the unit cube.

#include <gtest/gtest.h>

#include <osg/Polytope>

#include "interaction/PolytopePrimitiveIntersector.h"

namespace
{

using PolytopeIntersectorUtils::PolytopePrimitiveIntersector;

/// The cube 0..1 on every axis; the reference plane is z = 0 facing up.
class PolytopeClipperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A plane (a, b, c, d) keeps the side where ax + by + cz + d >= 0, so this one keeps x >=
        // 0 and the next, 1 - x >= 0, keeps x <= 1. The order matters: this first plane has bit 0
        // in the polytope's mask.
        cube.add(osg::Plane(1, 0, 0, 0));
        cube.add(osg::Plane(-1, 0, 0, 1));
        cube.add(osg::Plane(0, 1, 0, 0));
        cube.add(osg::Plane(0, -1, 0, 1));
        cube.add(osg::Plane(0, 0, -1, 1));
        cube.add(osg::Plane(0, 0, 1, 0));
        // Distances are measured from this plane, so every expected distance in these tests is
        // simply a z value.
        clipper.setPolytope(cube, osg::Plane(0, 0, 1, 0));
    }

    const PolytopePrimitiveIntersector::Intersections& Hits() const { return clipper.getIntersections(); }

    osg::Polytope cube;
    PolytopePrimitiveIntersector clipper;
};

TEST_F(PolytopeClipperTest, PointsInsideAreHitAndOutsideAreNot)
{
    clipper(osg::Vec3d(2, 0.5, 0.5), false);
    clipper(osg::Vec3d(0.5, 0.5, 0.25), false);

    ASSERT_EQ(Hits().size(), 1u);
    // The index counts the primitives passed in, not the hits: the point outside took 0.
    EXPECT_EQ(Hits()[0].index, 1u);
    EXPECT_EQ(Hits()[0].numPoints, 1u);
    EXPECT_DOUBLE_EQ(Hits()[0].distance, 0.25);
    EXPECT_DOUBLE_EQ(Hits()[0].maxDistance, 0.25);
}

TEST_F(PolytopeClipperTest, SegmentInsideKeepsBothEndsAndItsMiddle)
{
    clipper(osg::Vec3d(0.2, 0.5, 0.2), osg::Vec3d(0.8, 0.5, 0.6), false);

    ASSERT_EQ(Hits().size(), 1u);
    const auto& hit = Hits()[0];
    ASSERT_EQ(hit.numPoints, 2u);
    EXPECT_EQ(hit.points[0], osg::Vec3(0.2f, 0.5f, 0.2f));
    EXPECT_EQ(hit.points[1], osg::Vec3(0.8f, 0.5f, 0.6f));
    // The distance belongs to the middle of the kept points, (0.2 + 0.6) / 2 = 0.4, while
    // maxDistance is that of the farthest one, 0.6.
    EXPECT_NEAR(hit.distance, 0.4, 1e-6);
    EXPECT_NEAR(hit.maxDistance, 0.6, 1e-6);
}

TEST_F(PolytopeClipperTest, SegmentCrossingOneFaceIsCutThere)
{
    clipper(osg::Vec3d(-1, 0.5, 0.5), osg::Vec3d(0.5, 0.5, 0.5), false);

    ASSERT_EQ(Hits().size(), 1u);
    const auto& hit = Hits()[0];
    ASSERT_EQ(hit.numPoints, 2u);
    // The end outside is replaced by the cut with x = 0 and keeps its place as the first point;
    // the end inside passes through unchanged.
    EXPECT_NEAR(hit.points[0].x(), 0.0f, 1e-6);
    EXPECT_EQ(hit.points[1], osg::Vec3(0.5f, 0.5f, 0.5f));
}

TEST_F(PolytopeClipperTest, SegmentsOutsideAreNotHit)
{
    // Wholly behind one face, and passing beside the cube across two faces' outsides.
    clipper(osg::Vec3d(-1, 0.5, 0.5), osg::Vec3d(-0.5, 0.2, 0.2), false);
    // No single face rejects this segment. It leaves y <= 1 at a quarter of its length, where x is
    // -0.625, and reaches x >= 0 only at two thirds, where y is about 1.83. Only both limits
    // together leave nothing.
    clipper(osg::Vec3d(-1, 0.5, 0.5), osg::Vec3d(0.5, 2.5, 0.5), false);

    EXPECT_TRUE(Hits().empty());
    // Misses are counted like hits.
    EXPECT_EQ(clipper.getIndex(), 2u);
}

TEST_F(PolytopeClipperTest, TriangleLargerThanTheCubeIsHitThroughTheCubeEdges)
{
    // No corner and no edge of this triangle is inside; the cube's vertical edges pierce it.
    clipper(osg::Vec3d(-10, -10, 0.5), osg::Vec3d(30, -10, 0.5), osg::Vec3d(-10, 30, 0.5), false);

    ASSERT_EQ(Hits().size(), 1u);
    const auto& hit = Hits()[0];
    // The number of points is left open; what matters is that some exist and all lie in the
    // triangle's plane.
    EXPECT_GT(hit.numPoints, 0u);
    for (unsigned i = 0; i < hit.numPoints; ++i)
        EXPECT_NEAR(hit.points[i].z(), 0.5f, 1e-5) << i;
    EXPECT_NEAR(hit.distance, 0.5, 1e-5);
}

TEST_F(PolytopeClipperTest, TriangleBesideTheCubeIsNotHit)
{
    clipper(osg::Vec3d(2, 2, 0.5), osg::Vec3d(3, 2, 0.5), osg::Vec3d(2, 3, 0.5), false);
    EXPECT_TRUE(Hits().empty());
}

TEST_F(PolytopeClipperTest, QuadCountsAsOnePrimitive)
{
    clipper(osg::Vec3d(0.1, 0.1, 0.5), osg::Vec3d(0.9, 0.1, 0.5), osg::Vec3d(0.9, 0.9, 0.5),
            osg::Vec3d(0.1, 0.9, 0.5), false);
    clipper(osg::Vec3d(0.5, 0.5, 0.5), false);

    EXPECT_EQ(clipper.getIndex(), 2u);
    // A quad may leave more than one hit, so only the first and last are examined: those of the
    // quad share index 0, and the point comes next with 1.
    ASSERT_GE(Hits().size(), 2u);
    EXPECT_EQ(Hits().front().index, 0u);
    EXPECT_EQ(Hits().back().index, 1u);
}

TEST_F(PolytopeClipperTest, QuadWithTrianglesOffOnlyAdvancesTheIndex)
{
    // Bit 1 lets points through and bit 2 segments. Triangles are left out, and quads go with
    // them.
    clipper.setDimensionMask(1 | 2);
    clipper(osg::Vec3d(0.1, 0.1, 0.5), osg::Vec3d(0.9, 0.1, 0.5), osg::Vec3d(0.9, 0.9, 0.5),
            osg::Vec3d(0.1, 0.9, 0.5), false);
    clipper(osg::Vec3d(0.5, 0.5, 0.5), false);

    EXPECT_EQ(clipper.getIndex(), 2u);
    ASSERT_EQ(Hits().size(), 1u);
    // The skipped quad still took index 0. Otherwise later hits would be assigned to the wrong
    // primitive.
    EXPECT_EQ(Hits()[0].index, 1u);
}

TEST_F(PolytopeClipperTest, MaskedKindsAreCountedButNotClipped)
{
    // Only points are left on, so a segment and a triangle inside the cube give no hit.
    clipper.setDimensionMask(1);
    clipper(osg::Vec3d(0.2, 0.2, 0.2), osg::Vec3d(0.8, 0.8, 0.8), false);
    clipper(osg::Vec3d(0.1, 0.1, 0.5), osg::Vec3d(0.9, 0.1, 0.5), osg::Vec3d(0.5, 0.9, 0.5), false);

    EXPECT_TRUE(Hits().empty());
    EXPECT_EQ(clipper.getIndex(), 2u);
}

TEST_F(PolytopeClipperTest, LimitOneKeepsOnlyTheFirstHitButCountsOn)
{
    clipper.setLimitOneIntersection(true);
    clipper(osg::Vec3d(0.5, 0.5, 0.5), false);
    clipper(osg::Vec3d(0.6, 0.6, 0.6), false);

    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Hits()[0].index, 0u);
    // The limit stops the collecting, not the counting.
    EXPECT_EQ(clipper.getIndex(), 2u);
}

TEST_F(PolytopeClipperTest, InactivePlanesAreIgnored)
{
    // Only the x >= 0 plane active: a point far beyond the other faces is inside.
    cube.getCurrentMask() = 1;
    // SetUp passed the cube with all six planes active, so the changed mask needs a new call. With
    // every plane active the point would fail at x <= 1, since 1 - 5 is negative.
    clipper.setPolytope(cube, osg::Plane(0, 0, 1, 0));
    clipper(osg::Vec3d(5, 5, 5), false);
    EXPECT_EQ(Hits().size(), 1u);
}

TEST_F(PolytopeClipperTest, PolytopeLinesJoinEveryNonParallelPairOfFaces)
{
    // Each of the cube's 12 edges, once.
    const auto& lines = clipper.getPolytopeLines();
    // Six faces make 15 pairs. The three pairs of opposite faces are parallel and have no common
    // line, which leaves 12.
    EXPECT_EQ(lines.size(), 12u);
    for (const auto& line : lines)
    {
        // A line's mask has one bit for each face it lies in, so counting the bits must give two.
        unsigned bits = 0;
        for (unsigned m = line.mask; m; m >>= 1)
            bits += m & 1;
        EXPECT_EQ(bits, 2u);
    }
}

} // namespace
