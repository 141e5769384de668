// The Grafel intersectors on hand-made geometry in MODEL coordinates: the polytope intersector,
// the dynamic pick-up intersector, the line intersector and the simple polytope intersector.

#include <gtest/gtest.h>

#include <osg/MatrixTransform>
#include <osgUtil/IntersectionVisitor>

#include <cstdint>

#include "interaction/KWDynamicPickUpIntersector.h"
#include "interaction/KWLineIntersector.h"
#include "interaction/KWPolytopeIntersector.h"
#include "interaction/KWSimplePolytopeIntersector.h"
#include "PickTestSupport.h"
#include "support/CaseNames.h"

namespace
{

using osgUtil::Intersector;
using PickTest::MakeGeode;
using PickTest::MakeGeometry;

/// The box 0..1 in x and y, open towards +z, with its front face at z = 0 (MODEL coordinates).
template <class T>
osg::ref_ptr<T> MakeBoxIntersector()
{
    // The four numbers are the lower x and y, then the upper x and y. MODEL coordinates let the
    // tests run without a camera or viewport.
    return new T(Intersector::MODEL, 0.0, 0.0, 1.0, 1.0);
}

// Hits gather in the intersector, not in the visitor, so a second call with the same intersector
// adds to the earlier result unless reset() is called between them.
void Visit(osg::Node* scene, Intersector* intersector)
{
    osgUtil::IntersectionVisitor visitor(intersector);
    scene->accept(visitor);
}

// ---- KWPolytopeIntersector -------------------------------------------------------------

struct FrontPlaneCase
{
    Intersector::CoordinateFrame frame;
    // The constant term of the expected front plane z + w = 0.
    double w;
};

class PolytopeFrontPlane : public ::testing::TestWithParam<FrontPlaneCase>
{
};

TEST_P(PolytopeFrontPlane, RectangleBoxHasFivePlanesAndSortsByTheFront)
{
    osg::ref_ptr<osgUtil::KWPolytopeIntersector> intersector =
        new osgUtil::KWPolytopeIntersector(GetParam().frame, -2.0, -3.0, 4.0, 5.0);
    const osg::Polytope::PlaneList& planes = intersector->getPolytope().getPlaneList();
    ASSERT_EQ(planes.size(), 5u);
    // A point is inside when every plane gives a value of zero or more. The rectangle from (-2,
    // -3) to (4, 5) thus becomes x + 2, 4 - x, y + 3 and 5 - y, in this order.
    EXPECT_EQ(planes[0], osg::Plane(1, 0, 0, 2));
    EXPECT_EQ(planes[1], osg::Plane(-1, 0, 0, 4));
    EXPECT_EQ(planes[2], osg::Plane(0, 1, 0, 3));
    EXPECT_EQ(planes[3], osg::Plane(0, -1, 0, 5));
    // Projection space starts at z = -1, so its front plane is z + 1 = 0; the other frames start
    // at z = 0. There is no back plane, which leaves the box open in depth.
    EXPECT_EQ(planes[4], osg::Plane(0, 0, 1, GetParam().w));
    // Hit distances are measured from the reference plane, so it has to be the front one for hits
    // to sort from front to back.
    EXPECT_EQ(intersector->getReferencePlane(), planes[4]);
    // 7 is 1 + 2 + 4: points, lines and surfaces are all tested.
    EXPECT_EQ(intersector->getDimensionMask(), 7u);
    EXPECT_EQ(intersector->getIntersectionLimit(), Intersector::NO_LIMIT);
}

INSTANTIATE_TEST_SUITE_P(Frames, PolytopeFrontPlane,
                         ::testing::Values(FrontPlaneCase{Intersector::PROJECTION, 1.0},
                                           FrontPlaneCase{Intersector::WINDOW, 0.0},
                                           FrontPlaneCase{Intersector::VIEW, 0.0},
                                           FrontPlaneCase{Intersector::MODEL, 0.0}),
                         [](const ::testing::TestParamInfo<FrontPlaneCase>& info) -> std::string {
                             // The returned text becomes part of the test name, so it must be
                             // unique within the suite and hold only letters, digits or
                             // underscores.
                             switch (info.param.frame)
                             {
                             case Intersector::WINDOW: return "Window";
                             case Intersector::PROJECTION: return "Projection";
                             case Intersector::VIEW: return "View";
                             case Intersector::MODEL: return "Model";
                             }
                             return "Unknown";
                         });

class PolytopeLimit : public ::testing::TestWithParam<Intersector::IntersectionLimit>
{
};

TEST_P(PolytopeLimit, DrawableGivesOneHitFromItsFirstPrimitiveInside)
{
    // Point 0 is outside and points 1 and 2 are inside. Point 2 is nearer, at z = 1, yet point 1
    // is expected: the order of the primitives decides within a drawable, not the depth, and this
    // holds under all four limits.
    auto geode = MakeGeode({MakeGeometry(GL_POINTS, {{5, 5, 1}, {0.5f, 0.5f, 2}, {0.25f, 0.25f, 1}})});
    auto intersector = MakeBoxIntersector<osgUtil::KWPolytopeIntersector>();
    intersector->setIntersectionLimit(GetParam());

    Visit(geode.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    const auto& hit = *intersector->getIntersections().begin();
    EXPECT_EQ(hit.primitiveIndex, 1u);
    EXPECT_EQ(hit.numIntersectionPoints, 1u);
    EXPECT_EQ(hit.localIntersectionPoint, osg::Vec3(0.5f, 0.5f, 2));
    // The front plane is z = 0, so the distance equals the point's z of 2.
    EXPECT_DOUBLE_EQ(hit.distance, 2.0);
    EXPECT_EQ(hit.drawable.get(), geode->getDrawable(0));
    EXPECT_EQ(hit.nodePath.back(), geode.get());
}

INSTANTIATE_TEST_SUITE_P(Limits, PolytopeLimit,
                         ::testing::Values(Intersector::NO_LIMIT, Intersector::LIMIT_ONE_PER_DRAWABLE,
                                           Intersector::LIMIT_NEAREST, Intersector::LIMIT_ONE),
                         [](const ::testing::TestParamInfo<Intersector::IntersectionLimit>& info) -> std::string {
                             switch (info.param)
                             {
                             case Intersector::NO_LIMIT: return "NoLimit";
                             case Intersector::LIMIT_ONE_PER_DRAWABLE: return "OnePerDrawable";
                             case Intersector::LIMIT_ONE: return "One";
                             case Intersector::LIMIT_NEAREST: return "Nearest";
                             }
                             return "Unknown";
                         });

TEST(KWPolytopeIntersector, SegmentInsideHitsAtItsMiddle)
{
    // Both ends lie inside, so nothing is cut off and they are the two intersection points. Their
    // mean, (0.5, 0.5, 2), is the reported position.
    auto geode = MakeGeode({MakeGeometry(GL_LINES, {{0.2f, 0.5f, 1}, {0.8f, 0.5f, 3}})});
    auto intersector = MakeBoxIntersector<osgUtil::KWPolytopeIntersector>();
    Visit(geode.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    const auto& hit = *intersector->getIntersections().begin();
    EXPECT_EQ(hit.numIntersectionPoints, 2u);
    EXPECT_NEAR((hit.localIntersectionPoint - osg::Vec3(0.5f, 0.5f, 2)).length(), 0.0f, 1e-6f);
}

/// Reports a bound far away from the drawable's vertices.
struct FarBound : public osg::Drawable::ComputeBoundingBoxCallback
{
    osg::BoundingBox computeBound(const osg::Drawable&) const override
    {
        // The box 0..1 ends well short of 100, so this bound lies entirely outside although the
        // geometry's only point is inside.
        return osg::BoundingBox(100, 100, 100, 101, 101, 101);
    }
};

TEST(KWPolytopeIntersector, DrawableWhoseBoundIsOutsideIsNotClipped)
{
    auto geometry = MakeGeometry(GL_POINTS, {{0.5f, 0.5f, 1}});
    geometry->setComputeBoundingBoxCallback(new FarBound);
    auto geode = MakeGeode({geometry});
    // The visitor still reaches the drawable: culling is off on the way down.
    geode->setCullingActive(false);
    auto intersector = MakeBoxIntersector<osgUtil::KWPolytopeIntersector>();
    osgUtil::IntersectionVisitor visitor(intersector.get());
    // Calling intersect directly on the drawable puts the intersector's own bound check to the
    // test. The point at (0.5, 0.5, 1) would be a hit if it were clipped, so an empty result
    // proves that the bound was looked at first.
    intersector->intersect(visitor, geometry.get());

    EXPECT_FALSE(intersector->containsIntersections());
}

TEST(KWPolytopeIntersector, EqualHitsOnDifferentDrawablesAreBothKeptAndRepeatsStoredOnce)
{
    // The two drawables hold the same point at the same distance. The ordering of the hit set must
    // also tell drawables apart, or the second hit would be dropped as a duplicate.
    auto geode = MakeGeode({MakeGeometry(GL_POINTS, {{0.5f, 0.5f, 1}}), MakeGeometry(GL_POINTS, {{0.5f, 0.5f, 1}})});
    auto intersector = MakeBoxIntersector<osgUtil::KWPolytopeIntersector>();

    Visit(geode.get(), intersector.get());
    // The second visit finds the same two hits again; the set rejects them, so the size stays 2
    // instead of growing to 4.
    Visit(geode.get(), intersector.get());

    EXPECT_EQ(intersector->getIntersections().size(), 2u);
}

TEST(KWPolytopeIntersector, ClonesBelowATransformClipInLocalCoordinates)
{
    // Shifted by 10, the local x of -9.5 lands at 0.5 inside the box, while the local 0.5 lands at
    // 10.5 outside. Clipping without the transform would pick the second point instead.
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(osg::Matrix::translate(10, 0, 0));
    transform->addChild(MakeGeode({MakeGeometry(GL_POINTS, {{-9.5f, 0.5f, 1}, {0.5f, 0.5f, 1}})}));
    auto intersector = MakeBoxIntersector<osgUtil::KWPolytopeIntersector>();

    Visit(transform.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    const auto& hit = *intersector->getIntersections().begin();
    EXPECT_EQ(hit.primitiveIndex, 0u);
    // The point is given in the drawable's local coordinates; a caller needs the hit's matrix to
    // get the world position (0.5, 0.5, 1).
    EXPECT_EQ(hit.localIntersectionPoint, osg::Vec3(-9.5f, 0.5f, 1));
    ASSERT_TRUE(hit.matrix.valid());
    EXPECT_EQ(hit.matrix->getTrans(), osg::Vec3d(10, 0, 0));
    EXPECT_NEAR(hit.distance, 1.0, 1e-9);
}

TEST(KWPolytopeIntersector, ResetForgetsTheHits)
{
    auto geode = MakeGeode({MakeGeometry(GL_POINTS, {{0.5f, 0.5f, 1}})});
    auto intersector = MakeBoxIntersector<osgUtil::KWPolytopeIntersector>();
    Visit(geode.get(), intersector.get());
    intersector->reset();
    EXPECT_FALSE(intersector->containsIntersections());
}

TEST(KWPolytopeIntersector, LinePrimitivesAreLinesAndQuads)
{
    // The vertices are the same in each case, so the primitive mode alone decides. Quads count as
    // lines here, but triangles and polygons do not.
    const struct
    {
        GLenum mode;
        bool lines;
    } cases[] = {{GL_POINTS, false}, {GL_LINES, true},      {GL_LINE_LOOP, true}, {GL_LINE_STRIP, true},
                 {GL_QUADS, true},   {GL_TRIANGLES, false}, {GL_POLYGON, false}};
    for (const auto& c : cases)
    {
        auto geometry = MakeGeometry(c.mode, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        EXPECT_EQ(osgUtil::KWPolytopeIntersector::hasLinePrimitives(geometry.get()), c.lines) << c.mode;
    }
}

// ---- KWDynamicPickUpIntersector --------------------------------------------------------

TEST(KWDynamicPickUpIntersector, PolylineIsHitAtTheFirstSegmentMeetingTheBox)
{
    // The chain enters the box between its third and fourth vertex.
    auto geode = MakeGeode(
        {MakeGeometry(GL_LINE_STRIP, {{-3, 0.5f, 1}, {-2, 0.5f, 1}, {-1, 0.5f, 1}, {0.5f, 0.5f, 1}, {2, 0.5f, 1}})});
    auto intersector = MakeBoxIntersector<osgUtil::KWDynamicPickUpIntersector>();
    Visit(geode.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    const auto& hit = *intersector->getIntersections().begin();
    // The index names the end vertex of the segment that was hit, here the one from vertex 2 to
    // vertex 3. The next segment also crosses the box, but the search stops at the first match.
    EXPECT_EQ(hit.primitiveIndex, 3u);
    ASSERT_EQ(hit.numIntersectionPoints, 2u);
    // The segment runs from x = -1 to 0.5 and is cut at the box side x = 0. Its other end is
    // already inside and is kept unchanged.
    EXPECT_NEAR(hit.intersectionPoints[0].x(), 0.0f, 1e-6f);
    EXPECT_EQ(hit.intersectionPoints[1], osg::Vec3(0.5f, 0.5f, 1));
}

TEST(KWDynamicPickUpIntersector, FirstSegmentInsideHasIndexZero)
{
    auto geode = MakeGeode({MakeGeometry(GL_LINE_STRIP, {{0.2f, 0.5f, 1}, {0.8f, 0.5f, 1}, {5, 5, 1}})});
    auto intersector = MakeBoxIntersector<osgUtil::KWDynamicPickUpIntersector>();
    Visit(geode.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    // The first segment is the exception to the end-vertex numbering: it reports 0, not 1. An
    // index of 1 is therefore not to be expected for it.
    EXPECT_EQ(intersector->getIntersections().begin()->primitiveIndex, 0u);
}

TEST(KWDynamicPickUpIntersector, SeparateLinePairsAreReadAsOneChain)
{
    // Neither drawn pair meets the box; the undrawn joint from (-1, 0.5) to (2, 0.5) does.
    auto geode = MakeGeode({MakeGeometry(GL_LINES, {{-3, 0.5f, 1}, {-1, 0.5f, 1}, {2, 0.5f, 1}, {3, 0.5f, 1}})});
    auto intersector = MakeBoxIntersector<osgUtil::KWDynamicPickUpIntersector>();
    Visit(geode.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    // The joint runs from vertex 1 to vertex 2, so its end vertex gives the index 2. Callers can
    // get a hit in the gap between two separate lines.
    EXPECT_EQ(intersector->getIntersections().begin()->primitiveIndex, 2u);
}

TEST(KWDynamicPickUpIntersector, GeometriesItCannotReadGiveNoHit)
{
    // These two vertices would form a segment inside the box, but they are stored in double
    // precision, and the intersector reads only float vertices.
    osg::ref_ptr<osg::Geometry> doubles = new osg::Geometry;
    osg::ref_ptr<osg::Vec3dArray> vertices = new osg::Vec3dArray;
    vertices->push_back(osg::Vec3d(0.2, 0.5, 1));
    vertices->push_back(osg::Vec3d(0.8, 0.5, 1));
    doubles->setVertexArray(vertices.get());
    doubles->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 2));
    // A single vertex lies inside the box but forms no segment, so there is nothing to test.
    auto single = MakeGeometry(GL_POINTS, {{0.5f, 0.5f, 1}});

    auto geode = MakeGeode({doubles, single});
    auto intersector = MakeBoxIntersector<osgUtil::KWDynamicPickUpIntersector>();
    Visit(geode.get(), intersector.get());

    EXPECT_FALSE(intersector->containsIntersections());
}

TEST(KWDynamicPickUpIntersector, LineFilterSkipsGeometriesWithoutLines)
{
    auto geode = MakeGeode({MakeGeometry(GL_TRIANGLES, {{0.2f, 0.5f, 1}, {0.8f, 0.5f, 1}, {0.5f, 0.8f, 1}})});
    for (bool filter : {false, true})
    {
        // A fresh intersector for each round keeps the hit found without the filter from leaking
        // into the round with it.
        auto intersector = MakeBoxIntersector<osgUtil::KWDynamicPickUpIntersector>();
        intersector->setLineFilter(filter);
        Visit(geode.get(), intersector.get());
        // Without the filter the triangle's vertices are read as a chain, whose first segment is
        // inside; with the filter the geometry is skipped before its vertices are examined.
        EXPECT_EQ(intersector->containsIntersections(), !filter) << filter;
    }
}

TEST(KWDynamicPickUpIntersector, ClonesBelowATransformKeepTheirClass)
{
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(osg::Matrix::translate(10, 0, 0));
    // The local x values -9.8 and -9.2 become 0.2 and 0.8 after the shift, so the whole segment is
    // inside the box.
    transform->addChild(MakeGeode({MakeGeometry(GL_LINES, {{-9.8f, 0.5f, 1}, {-9.2f, 0.5f, 1}})}));
    auto intersector = MakeBoxIntersector<osgUtil::KWDynamicPickUpIntersector>();
    intersector->setLineFilter(true);
    Visit(transform.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    // Two points show that the clone still clips segments, and that a line geometry passes the
    // filter that was set on the original.
    EXPECT_EQ(intersector->getIntersections().begin()->numIntersectionPoints, 2u);
}

// ---- KWLineIntersector -----------------------------------------------------------------

/// The pick line along z through (0, 0).
osg::ref_ptr<KWLineIntersector> MakeZLine()
{
    return new KWLineIntersector(osg::Vec3f(0, 0, -10), osg::Vec3f(0, 0, 10));
}

TEST(KWLineIntersector, LineDistanceOfSkewParallelAndDegenerateLines)
{
    const osg::Vec3d s(0, 0, -1), e(0, 0, 1);
    // The second line runs along y at x = 3, so the shortest gap to the z axis is 3.
    EXPECT_DOUBLE_EQ(KWLineIntersector::computeLineDistance(s, e, {3, -1, 5}, {3, 1, 5}), 3.0);
    // Parallel lines give the fixed value 1 instead of their real gap of 0.01, as does a pair
    // whose two points coincide. With the default tolerance of 0.05 both count as misses.
    EXPECT_DOUBLE_EQ(KWLineIntersector::computeLineDistance(s, e, {0.01, 0, 0}, {0.01, 0, 4}), 1.0);
    EXPECT_DOUBLE_EQ(KWLineIntersector::computeLineDistance(s, e, {0.01, 0, 0}, {0.01, 0, 0}), 1.0);
}

TEST(KWLineIntersector, PairWhoseExtendedLinePassesCloseIsAHitFarFromThePickSegment)
{
    // The pair lies far off to the side, but its line runs within 0.03 of the pick line. With
    // culling off the visit reaches it although its bound misses the pick segment.
    auto geometry = MakeGeometry(GL_LINE_STRIP, {{50, 0.03f, 0}, {60, 0.03f, 0}, {70, 5, 0}});
    geometry->setCullingActive(false);
    auto geode = MakeGeode({geometry});
    geode->setCullingActive(false);
    auto intersector = MakeZLine();
    Visit(geode.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    const auto& hit = *intersector->getIntersections().begin();
    // The ratio of a hit holds the distance between the two lines, not a position along the pick
    // segment, so sorting by it puts the closest line first.
    EXPECT_NEAR(hit.ratio, 0.03, 1e-6);
    // The expected value goes through a float vector first, so that it carries the same rounding
    // of 0.03 as the stored vertex.
    EXPECT_EQ(hit.localIntersectionPoint, osg::Vec3d(osg::Vec3(50, 0.03f, 0)));
    int32_t first = 0, last = 0;
    intersector->getHitIndexRange(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST(KWLineIntersector, FirstVertexWithinToleranceDecides)
{
    // Pair (0, 1) runs 2 from the pick line; the pair from vertex 1 to vertex 2 passes within 0.005.
    auto geode = MakeGeode({MakeGeometry(GL_LINE_STRIP, {{-1, 2, 0}, {1, 2, 0}, {-1, -1.98f, 0}, {5, 5, 5}})});
    // The second pair falls from (1, 2) to (-1, -1.98) and crosses x = 0 at y = 0.01. Because the
    // line is steep, its perpendicular distance is only about 0.0045, well within the tolerance of
    // 0.05.
    auto intersector = MakeZLine();
    Visit(geode.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    EXPECT_EQ(intersector->getIntersections().begin()->localIntersectionPoint, osg::Vec3d(osg::Vec3(-1, -1.98f, 0)));
    int32_t first = 0, last = 0;
    intersector->getHitIndexRange(first, last);
    // A hit on the opening pair reports vertex 0, but a hit on the pair from vertex 1 to vertex 2
    // reports its end vertex, 2. Both ends of the range are that same vertex.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
}

TEST(KWLineIntersector, ParallelEqualOrFarPairsAndTrianglesAreNoHits)
{
    auto geode = MakeGeode({
        MakeGeometry(GL_LINES, {{0.01f, 0, 0}, {0.01f, 0, 3}}),  // parallel to the pick line
        MakeGeometry(GL_LINES, {{0, 0, 1}, {0, 0, 1}}),          // one point twice
        MakeGeometry(GL_LINES, {{-1, 1, 0}, {1, 1, 0}}),         // a distance of 1
        MakeGeometry(GL_TRIANGLES, {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
    });
    auto intersector = MakeZLine();
    Visit(geode.get(), intersector.get());

    // One edge of the triangle crosses the pick line exactly, so its absence from the hits shows
    // that triangles are not read at all.
    EXPECT_FALSE(intersector->containsIntersections());
    int32_t first = 0, last = 0;
    intersector->getHitIndexRange(first, last);
    // -1 marks that no vertex was hit, which keeps the result distinct from a hit at vertex 0.
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

TEST(KWLineIntersector, ToleranceIsAdjustable)
{
    auto geode = MakeGeode({MakeGeometry(GL_LINES, {{-1, 0.5f, 0}, {1, 0.5f, 0}})});
    auto intersector = MakeZLine();
    EXPECT_FLOAT_EQ(intersector->getTolerance(), 0.05f);
    // The line passes 0.5 from the pick line: a miss at the default 0.05, a hit at 0.6. The
    // tolerance has to be set before the visit, since hits are decided during it.
    intersector->setTolerance(0.6f);
    Visit(geode.get(), intersector.get());
    EXPECT_TRUE(intersector->containsIntersections());
}

TEST(KWLineIntersector, HitsBelowATransformGoToTheCallerButIndicesStayWithTheClone)
{
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(osg::Matrix::translate(0, 5, 0));
    // The shift by 5 brings the local y of -5 to 0, so the line crosses the pick line and the
    // distance is 0.
    transform->addChild(MakeGeode({MakeGeometry(GL_LINES, {{-1, -5, 0}, {1, -5, 0}})}));
    auto intersector = MakeZLine();
    Visit(transform.get(), intersector.get());

    ASSERT_EQ(intersector->getIntersections().size(), 1u);
    EXPECT_NEAR(intersector->getIntersections().begin()->ratio, 0.0, 1e-6);
    int32_t first = 0, last = 0;
    // The clone made for the transform did the search and kept the vertex range, so the caller's
    // intersector still reports -1 despite the hit. Do not use the range to decide whether
    // something was hit.
    intersector->getHitIndexRange(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

// ---- KWSimplePolytopeIntersector -------------------------------------------------------

TEST(KWSimplePolytopeIntersector, DrawableWhoseBoundMeetsTheBoxIsAHitWithoutPoints)
{
    // A triangle around the box's side whose primitives stay outside; its bound covers the box.
    auto geode = MakeGeode({MakeGeometry(GL_TRIANGLES, {{-2, -2, 1}, {-1, -2, 1}, {-2, 3, 1}})});
    auto simple = MakeBoxIntersector<osgUtil::KWSimplePolytopeIntersector>();
    auto clipping = MakeBoxIntersector<osgUtil::KWPolytopeIntersector>();
    // Both intersectors visit the same geode, so the different results come from how each treats
    // the drawable: one accepts it by its bound, the other needs a primitive inside the box.
    Visit(geode.get(), simple.get());
    Visit(geode.get(), clipping.get());

    ASSERT_EQ(simple->getIntersections().size(), 1u);
    const auto& hit = *simple->getIntersections().begin();
    EXPECT_EQ(hit.numIntersectionPoints, 0u);
    // Without clipping there is no point to measure, so the distance stays 0 and such hits cannot
    // be ranked by depth.
    EXPECT_EQ(hit.distance, 0.0);
    EXPECT_EQ(hit.drawable.get(), geode->getDrawable(0));
    EXPECT_FALSE(clipping->containsIntersections());
}

TEST(KWSimplePolytopeIntersector, DrawableWhoseBoundIsOutsideIsNoHit)
{
    // The point at (5, 5) is beyond the upper sides at x = 1 and y = 1, and so is its bound.
    auto geode = MakeGeode({MakeGeometry(GL_POINTS, {{5, 5, 1}})});
    auto simple = MakeBoxIntersector<osgUtil::KWSimplePolytopeIntersector>();
    Visit(geode.get(), simple.get());
    EXPECT_FALSE(simple->containsIntersections());
}

} // namespace
