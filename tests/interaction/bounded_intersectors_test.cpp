// The bounded intersectors of the hover pass against the scene-graph library's own on the sample
// lattice: the same hits, field by field, for random boxes and points of an 800 × 600 window in a
// top view and in a turned perspective view, with the vertex layer hidden and shown, and after the
// lattice changed under bounds that had already described it.

#include <gtest/gtest.h>

#include <osg/Camera>
#include <osgUtil/IntersectionVisitor>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interaction/BoundedLineSegmentIntersector.h"
#include "interaction/BoundedPolytopeIntersector.h"
#include "scene/OSGPeriodicLattice.h"
#include "interaction/PrimitiveBounds.h"
#include "SampleLattice.h"
#include "VLPeriodicLattice.h"

namespace
{

using osgUtil::Intersector;
using osgUtil::LineSegmentIntersector;
using osgUtil::PolytopeIntersector;

const int WIDTH = 800;
const int HEIGHT = 600;
const unsigned POINTS_AND_LINES = PolytopeIntersector::POINT_PRIMITIVES | PolytopeIntersector::LINE_PRIMITIVES;

/// The sample lattice, 600 × 600 nodes over 1000 × 1000 (2 × 2 face tiles, the last ones narrow),
/// as a host loads it: built, then its layer flags applied (vertex layer hidden).
struct SampleScene
{
    explicit SampleScene(bool showVertices) : lattice(new VLPeriodicLattice(1))
    {
        SampleLatticeOptions options;
        options.rows = options.columns = 600;
        options.isoplethLayers = 40;
        options.wells = 20;
        MakeSampleLattice(*lattice, options);
        lattice->SetShowVertex(showVertices);
        display = new COSGPeriodicLattice(lattice.get());
        display->UpdateFromObject(lattice.get());
        display->Build();
        display->Update(OSG_UPDATE_VISIBILITY);
    }

    std::unique_ptr<VLPeriodicLattice> lattice;
    osg::ref_ptr<COSGPeriodicLattice> display;
};

/// A camera over the scene: from +z orthographic, or turned and in perspective so that the rays
/// run slanted through the surface.
osg::ref_ptr<osg::Camera> MakeCamera(osg::Node* scene, bool turned)
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setViewport(0, 0, WIDTH, HEIGHT);
    if (turned)
    {
        camera->setProjectionMatrixAsPerspective(40.0, double(WIDTH) / HEIGHT, 10.0, 6000.0);
        camera->setViewMatrixAsLookAt(osg::Vec3d(1050, -250, 550), osg::Vec3d(500, 450, 0), osg::Vec3d(0, 0, 1));
    }
    else
    {
        camera->setProjectionMatrixAsOrtho(-700, 700, -525, 525, 1.0, 4000.0);
        camera->setViewMatrixAsLookAt(osg::Vec3d(500, 500, 2000), osg::Vec3d(500, 500, 0), osg::Vec3d(0, 1, 0));
    }
    camera->addChild(scene);
    return camera;
}

void Visit(osg::Camera& camera, Intersector* intersector)
{
    osgUtil::IntersectionVisitor visitor(intersector);
    camera.accept(visitor);
}

bool SameMatrix(const osg::RefMatrix* a, const osg::RefMatrix* b)
{
    return (!a && !b) || (a && b && *a == *b);
}

/// A box of the window around (x, y) with half-sides h, as the hover pass makes it.
struct Box
{
    double x, y, h;
    std::string Name() const
    {
        std::ostringstream name;
        name << "box (" << x << ", " << y << ") half side " << h;
        return name.str();
    }
};

/// Polytope hits of the plain and the bounded intersector for the box, compared in order.
/// Returns the number of hits.
std::size_t ExpectSamePolytopeHits(osg::Camera& camera, const Box& box, unsigned mask, Grafel::PrimitiveBounds* bounds)
{
    SCOPED_TRACE(box.Name() + (mask == POINTS_AND_LINES ? ", points and lines" : ", all primitives"));
    osg::ref_ptr<PolytopeIntersector> plain =
        new PolytopeIntersector(Intersector::WINDOW, box.x - box.h, box.y - box.h, box.x + box.h, box.y + box.h);
    osg::ref_ptr<PolytopeIntersector> bounded = new osgUtil::BoundedPolytopeIntersector(
        Intersector::WINDOW, box.x - box.h, box.y - box.h, box.x + box.h, box.y + box.h, bounds);
    plain->setPrimitiveMask(mask);
    bounded->setPrimitiveMask(mask);
    Visit(camera, plain.get());
    Visit(camera, bounded.get());

    const PolytopeIntersector::Intersections& expected = plain->getIntersections();
    const PolytopeIntersector::Intersections& actual = bounded->getIntersections();
    EXPECT_EQ(actual.size(), expected.size());
    for (auto e = expected.begin(), a = actual.begin(); e != expected.end() && a != actual.end(); ++e, ++a)
    {
        EXPECT_EQ(a->distance, e->distance);
        EXPECT_EQ(a->maxDistance, e->maxDistance);
        EXPECT_EQ(a->primitiveIndex, e->primitiveIndex);
        EXPECT_EQ(a->nodePath, e->nodePath);
        EXPECT_EQ(a->drawable, e->drawable);
        EXPECT_TRUE(SameMatrix(a->matrix.get(), e->matrix.get()));
        EXPECT_EQ(a->localIntersectionPoint, e->localIntersectionPoint);
        EXPECT_EQ(a->numIntersectionPoints, e->numIntersectionPoints);
        for (unsigned i = 0; i < e->numIntersectionPoints && i < a->numIntersectionPoints; ++i)
            EXPECT_EQ(a->intersectionPoints[i], e->intersectionPoints[i]);
    }
    return expected.size();
}

/// Ray hits of the plain and the bounded intersector through the window point, compared in order.
std::size_t ExpectSameRayHits(osg::Camera& camera, double x, double y, Grafel::PrimitiveBounds* bounds)
{
    const Box point{x, y, 0.0};
    SCOPED_TRACE(point.Name() + ", ray");
    osg::ref_ptr<LineSegmentIntersector> plain = new LineSegmentIntersector(Intersector::WINDOW, x, y);
    osg::ref_ptr<LineSegmentIntersector> bounded = new osgUtil::BoundedLineSegmentIntersector(Intersector::WINDOW, x, y, bounds);
    Visit(camera, plain.get());
    Visit(camera, bounded.get());

    const LineSegmentIntersector::Intersections& expected = plain->getIntersections();
    const LineSegmentIntersector::Intersections& actual = bounded->getIntersections();
    EXPECT_EQ(actual.size(), expected.size());
    for (auto e = expected.begin(), a = actual.begin(); e != expected.end() && a != actual.end(); ++e, ++a)
    {
        EXPECT_EQ(a->ratio, e->ratio);
        EXPECT_EQ(a->primitiveIndex, e->primitiveIndex);
        EXPECT_EQ(a->nodePath, e->nodePath);
        EXPECT_EQ(a->drawable, e->drawable);
        EXPECT_TRUE(SameMatrix(a->matrix.get(), e->matrix.get()));
        EXPECT_EQ(a->localIntersectionPoint, e->localIntersectionPoint);
        EXPECT_EQ(a->localIntersectionNormal, e->localIntersectionNormal);
        EXPECT_EQ(a->indexList, e->indexList);
        EXPECT_EQ(a->ratioList, e->ratioList);
    }
    return expected.size();
}

/// Hover-sized and larger boxes at random places of the window, whole pixels and between them.
std::vector<Box> RandomBoxes(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(0.0, WIDTH), y(0.0, HEIGHT);
    const double halfSides[] = {5.0, 5.0, 1.0, 40.0};
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i)
    {
        Box box{x(random), y(random), halfSides[i % 4]};
        if (i % 3 == 0)
        {
            box.x = double(int(box.x));
            box.y = double(int(box.y));
        }
        boxes.push_back(box);
    }
    return boxes;
}

struct ViewCase
{
    const char* name;
    bool turned;
    bool vertices;
};

class BoundedIntersectorsOnTheSampleLattice : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P(BoundedIntersectorsOnTheSampleLattice, GiveThePlainHitsForRandomBoxesAndRays)
{
    SampleScene scene(GetParam().vertices);
    osg::ref_ptr<osg::Camera> camera = MakeCamera(scene.display.get(), GetParam().turned);
    osg::ref_ptr<Grafel::PrimitiveBounds> bounds = new Grafel::PrimitiveBounds;

    std::size_t polytopeHits = 0, rayHits = 0;
    const std::vector<Box> boxes = RandomBoxes(12, 24);
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        polytopeHits += ExpectSamePolytopeHits(*camera, boxes[i], POINTS_AND_LINES, bounds.get());
        rayHits += ExpectSameRayHits(*camera, boxes[i].x, boxes[i].y, bounds.get());
        // Every primitive kind, as the library's own pick does it: slow on the plain path.
        if (i % 6 == 0)
            polytopeHits += ExpectSamePolytopeHits(*camera, boxes[i], PolytopeIntersector::ALL_PRIMITIVES, bounds.get());
    }
    // The boxes met line work and the rays met the surface, through bounds that described the
    // large geometries: the comparison was not empty.
    EXPECT_GT(polytopeHits, 50u);
    EXPECT_GT(rayHits, 12u);
    EXPECT_GE(bounds->GetGeometryCount(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Views, BoundedIntersectorsOnTheSampleLattice,
                         ::testing::Values(ViewCase{"TopView", false, false}, ViewCase{"TurnedView", true, false},
                                           ViewCase{"TopViewWithVertices", false, true},
                                           ViewCase{"TurnedViewWithVertices", true, true}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(BoundedIntersectors, FollowTheLatticeWhenItChangesUnderKeptBounds)
{
    SampleScene scene(true);
    osg::ref_ptr<osg::Camera> camera = MakeCamera(scene.display.get(), false);
    osg::ref_ptr<Grafel::PrimitiveBounds> bounds = new Grafel::PrimitiveBounds;

    // Boxes and rays around the window point of lattice position (300, 300) (node 180, 180).
    const osg::Vec3d centre = osg::Vec3d(300, 300, 0) * camera->getViewMatrix() * camera->getProjectionMatrix() *
                              camera->getViewport()->computeWindowMatrix();
    std::vector<Box> boxes;
    for (int i = 0; i < 12; ++i)
        boxes.push_back(Box{centre.x() + 7.0 * (i % 4) - 10.0, centre.y() + 9.0 * (i / 4) - 9.0, i % 2 ? 5.0 : 12.0});
    auto compareAll = [&]() {
        for (const Box& box : boxes)
        {
            ExpectSamePolytopeHits(*camera, box, POINTS_AND_LINES, bounds.get());
            ExpectSameRayHits(*camera, box.x, box.y, bounds.get());
        }
    };
    compareAll();

    // A mound over nodes 150 … 209 moves the isopleths there; the incremental update rewrites
    // the isopleth layers' arrays in place, the same geometries with other vertices.
    std::vector<double> values;
    for (unsigned r = 150; r < 210; ++r)
        for (unsigned c = 150; c < 210; ++c)
            values.push_back(scene.lattice->GetData()->GetNodeValue(r, c) + 120.0);
    ASSERT_TRUE(scene.lattice->Data().SetNodeValues(150, 150, 60, 60, values));
    scene.display->Update(OSG_UPDATE_POLYGON_MODE);
    {
        SCOPED_TRACE("after the incremental update");
        compareAll();
    }

    // A rebuild makes new geometries, which may take the old ones' addresses.
    scene.display->Update(OSG_UPDATE_GEOMETRY);
    bounds->Prune();
    {
        SCOPED_TRACE("after a rebuild");
        compareAll();
    }
}

} // namespace
