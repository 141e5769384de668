// Pictures of objects written to files, plane cuts, short-ray hits and the polygon offsets that
// bring an object to the front, on a 3 × 3 lattice over [0, 100] × [0, 50] whose face lies at
// z = -1 and whose face colour is about (0, 128, 64).

#include <gtest/gtest.h>

#include <osg/Image>
#include <osg/PolygonOffset>
#include <osg/StateSet>
#include <osgDB/ReadFile>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KWOSGPostDrawCallback.h"
#include "scene/KWOSGObject.h"
#include "scene/LatticeTestSupport.h"
#include "support/TemporaryDirectory.h"
#include "support/ViewFixture.h"

namespace
{

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

/// The red, green and blue bytes of one pixel (row 0 at the bottom).
struct Rgb
{
    int r, g, b;
};

Rgb PixelAt(const osg::Image& image, int column, int row)
{
    const unsigned char* p = image.data(column, row);
    return {p[0], p[1], p[2]};
}

void ExpectNear(const Point3D& actual, const Point3D& expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

const Rgb FACE{1, 128, 64};
const Rgb WHITE{255, 255, 255};

void ExpectColour(const Rgb& actual, const Rgb& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 3);
    EXPECT_NEAR(actual.g, expected.g, 3);
    EXPECT_NEAR(actual.b, expected.b, 3);
}

/// A set-up view with the lattice pushed, and a second lattice that never was.
class SnapshotCommandsTest : public ViewFixture
{
protected:
    SnapshotCommandsTest()
        : lattice(LatticeTest::MakeLattice(3, 3, 0.0, 0.0, 100.0, 50.0))
        , neverPushed(LatticeTest::MakeLattice(3, 3, 0.0, 0.0, 100.0, 50.0))
    {
        neverPushed->SetVlKey(8);
    }

    void SetUp() override
    {
        ViewFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(view->UpdateObjectView(lattice.get(), OSG_UPDATE_ALL), 0);
        sceneObject = Internal()->FindOSGObject(lattice.get());
        ASSERT_NE(sceneObject, nullptr);
    }

    /// The polygon offset on the scene object's own state set, null when there is none.
    const osg::PolygonOffset* OffsetOf(CKWOSGObject* object) const
    {
        const osg::StateSet* state = object->getStateSet();
        return state ? dynamic_cast<const osg::PolygonOffset*>(state->getAttribute(osg::StateAttribute::POLYGONOFFSET))
                     : nullptr;
    }

    /// The picture of the given objects seen from +z, centred on the lattice, read back.
    osg::ref_ptr<osg::Image> Picture(const std::vector<CKWObject*>& objects, int width, int height,
                                     double extent = 30.0)
    {
        const std::string file = directory.File("picture.png");
        view->TakeObjectPicture(objects, file, Point3D(50, 25, -1), Point3D(0, 0, 1), Point3D(0, 1, 0), extent, width,
                                height);
        return FileExists(file) ? osgDB::readImageFile(file) : nullptr;
    }

    std::unique_ptr<VLPeriodicLattice> lattice;
    std::unique_ptr<VLPeriodicLattice> neverPushed;
    CKWOSGObject* sceneObject = nullptr;
    TemporaryDirectory directory;
};

// ---- Plane cuts ---------------------------------------------------------------------------

struct PlaneCase
{
    const char* name;
    double normal[3];
    double point[3];
    /// The coordinate that is constant along the cut (0 x, 1 y) and its value: the plane's,
    /// moved 0.001 along the unit normal.
    int fixedAxis;
    double fixedValue;
    /// The range the other of x and y spans.
    double from, to;
};

const PlaneCase PLANE_CASES[] = {
    {"across x", {1, 0, 0}, {30, 0, 0}, 0, 30.001, 0.0, 50.0},
    {"across x, long normal", {4, 0, 0}, {30, 7, 3}, 0, 30.001, 0.0, 50.0},
    {"across x, reversed normal", {-1, 0, 0}, {70, 0, 0}, 0, 69.999, 0.0, 50.0},
    {"across y", {0, 1, 0}, {0, 10, 0}, 1, 10.001, 0.0, 100.0},
};

TEST_F(SnapshotCommandsTest, APlaneAcrossTheFaceGivesOnePolylineAlongTheCut)
{
    for (const PlaneCase& c : PLANE_CASES)
    {
        SCOPED_TRACE(c.name);
        double normal[3] = {c.normal[0], c.normal[1], c.normal[2]};
        double point[3] = {c.point[0], c.point[1], c.point[2]};
        std::vector<std::vector<Point3D>> polylines;
        int count = -1;

        ASSERT_EQ(view->GetPlaneMeshIntersection(lattice.get(), normal, point, polylines, count), 1);
        ASSERT_EQ(count, 1);
        ASSERT_EQ(polylines.size(), 1u);
        const std::vector<Point3D>& line = polylines[0];
        ASSERT_GE(line.size(), 2u);
        double low = 1e9, high = -1e9;
        for (const Point3D& p : line)
        {
            const double fixed = c.fixedAxis == 0 ? p.x() : p.y();
            const double along = c.fixedAxis == 0 ? p.y() : p.x();
            EXPECT_NEAR(fixed, c.fixedValue, 1e-4);
            EXPECT_NEAR(p.z(), -1.0, 1e-6);
            low = std::min(low, along);
            high = std::max(high, along);
        }
        EXPECT_NEAR(low, c.from, 1e-4);
        EXPECT_NEAR(high, c.to, 1e-4);
    }
}

TEST_F(SnapshotCommandsTest, ACutAcrossTheCellsMeetsEveryRowEdgeAndDiagonal)
{
    // The cut at x = 30.001 crosses the row edges at y 0, 25 and 50, and the diagonals that
    // split the cells into triangles, from (0, 25) to (50, 0) and from (0, 50) to (50, 25), at
    // y 25 − 30.001 / 2 and 50 − 30.001 / 2.
    double normal[3] = {1, 0, 0};
    double point[3] = {30, 0, 0};
    std::vector<std::vector<Point3D>> polylines;
    int count = 0;

    ASSERT_EQ(view->GetPlaneMeshIntersection(lattice.get(), normal, point, polylines, count), 1);
    ASSERT_EQ(polylines.size(), 1u);
    std::vector<double> ys;
    for (const Point3D& p : polylines[0])
        ys.push_back(p.y());
    std::sort(ys.begin(), ys.end());
    const std::vector<double> expected{0.0, 9.9995, 25.0, 34.9995, 50.0};
    ASSERT_EQ(ys.size(), expected.size());
    for (std::size_t k = 0; k < ys.size(); ++k)
        EXPECT_NEAR(ys[k], expected[k], 1e-4) << "point " << k;
}

TEST_F(SnapshotCommandsTest, APlaneThatMissesTheObjectGivesMinusOneAndNoPolyline)
{
    double normal[3] = {1, 0, 0};
    double point[3] = {200, 0, 0};
    std::vector<std::vector<Point3D>> polylines{{Point3D(1, 2, 3)}};
    int count = 5;

    EXPECT_EQ(view->GetPlaneMeshIntersection(lattice.get(), normal, point, polylines, count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(polylines.size(), 1u);
}

TEST_F(SnapshotCommandsTest, PolylinesAreAppendedWhileTheCountIsThisCallsOwn)
{
    double normal[3] = {1, 0, 0};
    double point[3] = {30, 0, 0};
    std::vector<std::vector<Point3D>> polylines;
    int count = 0;

    ASSERT_EQ(view->GetPlaneMeshIntersection(lattice.get(), normal, point, polylines, count), 1);
    const std::size_t first = polylines.size();
    ASSERT_EQ(view->GetPlaneMeshIntersection(lattice.get(), normal, point, polylines, count), 1);

    EXPECT_EQ(polylines.size(), 2 * first);
    EXPECT_EQ(std::size_t(count), first);
}

TEST_F(SnapshotCommandsTest, CuttingAnObjectWithoutSceneObjectCreatesItHidden)
{
    ASSERT_EQ(Internal()->FindOSGObject(neverPushed.get()), nullptr);
    double normal[3] = {0, 1, 0};
    double point[3] = {0, 10, 0};
    std::vector<std::vector<Point3D>> polylines;
    int count = 0;

    EXPECT_EQ(view->GetPlaneMeshIntersection(neverPushed.get(), normal, point, polylines, count), 1);

    EXPECT_EQ(count, 1);
    EXPECT_FALSE(neverPushed->GetVisibility());
    CKWOSGObject* created = Internal()->FindOSGObject(neverPushed.get());
    ASSERT_NE(created, nullptr);
    ASSERT_NE(created->GetSwitch(), nullptr);
    EXPECT_FALSE(created->GetSwitch()->getValue(0));
}

TEST_F(SnapshotCommandsTest, CuttingWithoutObjectOrPlaneChangesNothing)
{
    double normal[3] = {1, 0, 0};
    double point[3] = {30, 0, 0};
    std::vector<std::vector<Point3D>> polylines;
    int count = 7;

    EXPECT_EQ(view->GetPlaneMeshIntersection(nullptr, normal, point, polylines, count), -1);
    EXPECT_EQ(view->GetPlaneMeshIntersection(neverPushed.get(), nullptr, point, polylines, count), -1);
    EXPECT_EQ(view->GetPlaneMeshIntersection(neverPushed.get(), normal, nullptr, polylines, count), -1);

    EXPECT_EQ(count, 7);
    EXPECT_TRUE(polylines.empty());
    EXPECT_TRUE(neverPushed->GetVisibility());
    EXPECT_EQ(Internal()->FindOSGObject(neverPushed.get()), nullptr);
}

TEST(SnapshotCommandsBeforeSetUp, CuttingFindsNoSceneObject)
{
    CKWGrafelInternal internal;
    std::unique_ptr<VLPeriodicLattice> lattice = LatticeTest::MakeLattice(3, 3);
    double normal[3] = {1, 0, 0};
    double point[3] = {30, 0, 0};
    std::vector<std::vector<Point3D>> polylines;
    int count = 3;

    EXPECT_EQ(internal.GetPlaneMeshIntersection(lattice.get(), normal, point, polylines, count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(polylines.empty());
}

// ---- Short-ray hits -----------------------------------------------------------------------

TEST_F(SnapshotCommandsTest, ARayThroughTheFaceHitsItAndLeavesTheDirectionUnit)
{
    Point3D direction(0, 0, -5);
    Point3D hit(9, 9, 9);

    EXPECT_EQ(view->GetIntersectPt(lattice.get(), Point3D(30, 10, -0.5), direction, hit), 1);

    ExpectNear(direction, Point3D(0, 0, -1), 1e-12);
    ExpectNear(hit, Point3D(30, 10, -1));
}

TEST_F(SnapshotCommandsTest, ARayThatEndsShortOfTheFaceLeavesTheHitAlone)
{
    struct Case
    {
        const char* name;
        Point3D start, direction;
    } const cases[] = {
        {"above, unit length reaches z 4", Point3D(30, 10, 5), Point3D(0, 0, -3)},
        {"beside the lattice", Point3D(150, 10, -0.5), Point3D(0, 0, -1)},
        {"pointing away", Point3D(30, 10, -0.5), Point3D(0, 0, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Point3D direction = c.direction;
        Point3D hit(9, 9, 9);

        EXPECT_EQ(view->GetIntersectPt(lattice.get(), c.start, direction, hit), 1);

        EXPECT_NEAR(direction.Length(), 1.0, 1e-12);
        ExpectNear(hit, Point3D(9, 9, 9), 0.0);
    }
}

TEST_F(SnapshotCommandsTest, ARayAtAnObjectWithoutSceneObjectGivesZeroAndWritesNothing)
{
    Point3D direction(0, 0, -5);
    Point3D hit(9, 9, 9);

    EXPECT_EQ(view->GetIntersectPt(neverPushed.get(), Point3D(30, 10, -0.5), direction, hit), 0);
    EXPECT_EQ(view->GetIntersectPt(nullptr, Point3D(30, 10, -0.5), direction, hit), 0);

    ExpectNear(direction, Point3D(0, 0, -5), 0.0);
    ExpectNear(hit, Point3D(9, 9, 9), 0.0);
}

// ---- Polygon offsets ----------------------------------------------------------------------

TEST_F(SnapshotCommandsTest, SetPolygonOffsetsPutsTheOffsetOnTheObjectAndAsksForARedraw)
{
    DrawFrames(1);
    ASSERT_FALSE(Viewer()->getRequestRedraw());

    view->SetPolygonOffsets(lattice.get(), 2.5f, 3.0f);

    const osg::PolygonOffset* offset = OffsetOf(sceneObject);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->getFactor(), 2.5f);
    EXPECT_EQ(offset->getUnits(), 3.0f);
    EXPECT_EQ(sceneObject->getStateSet()->getMode(GL_POLYGON_OFFSET_FILL), osg::StateAttribute::ON);
    EXPECT_TRUE(Viewer()->getRequestRedraw());
}

TEST_F(SnapshotCommandsTest, SetPolygonOffsetsWithoutSceneObjectStillAsksForARedraw)
{
    DrawFrames(1);
    ASSERT_FALSE(Viewer()->getRequestRedraw());

    view->SetPolygonOffsets(neverPushed.get(), 2.0f, 2.0f);

    EXPECT_TRUE(Viewer()->getRequestRedraw());
    EXPECT_EQ(Internal()->FindOSGObject(neverPushed.get()), nullptr);
}

TEST_F(SnapshotCommandsTest, ShowInFrontReplacesTheOffsetAndOverridesWithoutARedraw)
{
    view->SetPolygonOffsets(lattice.get(), 2.0f, 2.0f);
    DrawFrames(1);
    ASSERT_FALSE(Viewer()->getRequestRedraw());

    view->setModelShowInFront(lattice.get());

    const osg::PolygonOffset* offset = OffsetOf(sceneObject);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->getFactor(), -1.0f);
    EXPECT_EQ(offset->getUnits(), -1.0f);
    EXPECT_EQ(sceneObject->getStateSet()->getAttributeList().size(), 1u);
    EXPECT_EQ(sceneObject->getStateSet()->getMode(GL_POLYGON_OFFSET_FILL),
              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    EXPECT_FALSE(Viewer()->getRequestRedraw());
}

// ---- Pictures -----------------------------------------------------------------------------

TEST_F(SnapshotCommandsTest, APictureHasTheRequestedSizeAndShowsTheObjectOnTheClearColour)
{
    ASSERT_TRUE(directory.Valid());
    // Half-height 30 around (50, 25) at aspect 2: x from -10 to 110, y from -5 to 55.
    osg::ref_ptr<osg::Image> image = Picture({lattice.get()}, 200, 100);

    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image->s(), 200);
    EXPECT_EQ(image->t(), 100);
    ExpectColour(PixelAt(*image, 100, 50), FACE);
    // World (0.8, 25) and (99.5, 25): just inside the lattice's left and right edges.
    ExpectColour(PixelAt(*image, 18, 50), FACE);
    ExpectColour(PixelAt(*image, 182, 50), FACE);
    // World (-8.5, -4.1) and (108.5, 54.1): outside it.
    ExpectColour(PixelAt(*image, 2, 1), WHITE);
    ExpectColour(PixelAt(*image, 197, 98), WHITE);
}

TEST_F(SnapshotCommandsTest, AnOddWidthKeepsTheAspectOfItsIntegerHalves)
{
    ASSERT_TRUE(directory.Valid());
    // 101 × 50 starts from (-50, 50, -25, 25): aspect 2 again, so the lattice's 100 units of width
    // span 100 × 101 / 120 ≈ 84 of 101 pixels, centred.
    osg::ref_ptr<osg::Image> image = Picture({lattice.get()}, 101, 50);

    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image->s(), 101);
    EXPECT_EQ(image->t(), 50);
    ExpectColour(PixelAt(*image, 50, 25), FACE);
    ExpectColour(PixelAt(*image, 10, 25), FACE);
    ExpectColour(PixelAt(*image, 6, 25), WHITE);
    ExpectColour(PixelAt(*image, 94, 25), WHITE);
}

TEST_F(SnapshotCommandsTest, APictureWithoutSceneObjectsShowsTheClearColourOnly)
{
    ASSERT_TRUE(directory.Valid());
    osg::ref_ptr<osg::Image> image = Picture({neverPushed.get(), nullptr}, 64, 32);

    ASSERT_TRUE(image.valid());
    ASSERT_EQ(image->s(), 64);
    ASSERT_EQ(image->t(), 32);
    for (int row = 0; row < 32; row += 7)
        for (int column = 0; column < 64; column += 9)
            ExpectColour(PixelAt(*image, column, row), WHITE);
}

TEST_F(SnapshotCommandsTest, ThePictureLeavesTheObjectInTheViewAlone)
{
    ASSERT_TRUE(directory.Valid());
    osg::MatrixTransform* transform = sceneObject->GetTransform();
    ASSERT_EQ(transform->getNumParents(), 1u);

    ASSERT_TRUE(Picture({lattice.get()}, 40, 20).valid());

    EXPECT_EQ(transform->getNumParents(), 1u);
    EXPECT_EQ(Internal()->FindOSGObject(lattice.get()), sceneObject);
    // The view still draws into its own window: the picture's context is gone, not current.
    view->SetProjView(VIEW_FROM_PLUS_Z);
    DrawFrames(3);
    Rgb centre{0, 0, 0};
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(window->PixelAt(WIDTH / 2, HEIGHT / 2, r, g, b));
    centre = {r, g, b};
    ExpectColour(centre, FACE);
}

TEST_F(SnapshotCommandsTest, PicturesThatCannotBeWrittenLeaveNoFileAndTheViewWorking)
{
    ASSERT_TRUE(directory.Valid());
    const std::string blocker = directory.File("plain-file");
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    struct Case
    {
        const char* name;
        std::string path;
        int width, height;
    } const cases[] = {
        {"missing directory", directory.File("missing/picture.png"), 40, 20},
        {"below a plain file", blocker + "/picture.png", 40, 20},
        {"no image writer for the extension", directory.File("picture.notanimage"), 40, 20},
        {"zero width", directory.File("zero.png"), 0, 20},
        {"negative height", directory.File("negative.png"), 40, -3},
        {"wider than a window can be", directory.File("wide.png"), 40000, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view->TakeObjectPicture({lattice.get()}, c.path, Point3D(50, 25, -1), Point3D(0, 0, 1), Point3D(0, 1, 0), 30.0,
                                c.width, c.height);
        EXPECT_FALSE(FileExists(c.path));
    }
    DrawFrames(1);
    EXPECT_EQ(Internal()->FindOSGObject(lattice.get()), sceneObject);
}

TEST_F(SnapshotCommandsTest, AnEmptyPathWritesNothing)
{
    ASSERT_TRUE(directory.Valid());
    const std::string before = directory.File("");

    view->TakeObjectPicture({lattice.get()}, "", Point3D(50, 25, -1), Point3D(0, 0, 1), Point3D(0, 1, 0), 30.0, 40, 20);

    // The directory stays empty: rmdir succeeds only on an empty directory.
    EXPECT_EQ(rmdir(before.c_str()), 0);
}

TEST_F(SnapshotCommandsTest, APictureWhoseContextIsRefusedWritesNothing)
{
    ASSERT_TRUE(directory.Valid());
    const GraphicsContextFactory original = CKWGrafelInternal::GetGraphicsContextFactory();
    CKWGrafelInternal::SetGraphicsContextFactory([](osg::GraphicsContext::Traits*) { return nullptr; });

    const std::string path = directory.File("refused.png");
    view->TakeObjectPicture({lattice.get()}, path, Point3D(50, 25, -1), Point3D(0, 0, 1), Point3D(0, 1, 0), 30.0, 40,
                            20);
    CKWGrafelInternal::SetGraphicsContextFactory(original);

    EXPECT_FALSE(FileExists(path));
}

TEST_F(SnapshotCommandsTest, DrawImageDoesNothing)
{
    ASSERT_TRUE(directory.Valid());
    const std::string path = directory.File("drawn.png");

    view->DrawImage(path);

    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(Internal()->FindOSGObject(lattice.get()), sceneObject);
}

TEST(PostDrawCallback, WithoutFileNameItWritesNothing)
{
    osg::ref_ptr<CKWOSGPostDrawCallback> callback = new CKWOSGPostDrawCallback;
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setViewport(0, 0, 10, 10);

    EXPECT_TRUE(callback->GetFileName().empty());
    // Reading pixels would need a current context: with no file name it must not try.
    (*callback)(*camera);
}

} // namespace
