// Pictures of objects written to files, plane cuts, short-ray hits and the polygon offsets that
// bring an object to the front, on a 3 × 3 lattice over [0, 100] × [0, 50] whose face lies at
// z = -1 and whose face colour is about (0, 128, 64).

#include <gtest/gtest.h>

#include <osg/Image>
#include <osg/Notify>
#include <osg/PolygonOffset>
#include <osg/StateSet>
#include <osgDB/ReadFile>
#include <osgText/Text>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "view/KWOSGPostDrawCallback.h"
#include "scene/KWOSGObject.h"
#include "scene/LatticeTestSupport.h"
#include "support/SampleMapViewFixture.h"
#include "support/TemporaryDirectory.h"
#include "support/ViewFixture.h"

namespace
{

// True for whatever stat can reach, a directory included. It is false when the name is missing and
// also when a parent in the path is a plain file, which the tests of unwritable pictures rely on.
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

// Copies the first three bytes of the pixel, so it suits 8-bit RGB and RGBA images alike and drops
// the alpha. Nothing checks the position: callers keep column below s() and row below t().
Rgb PixelAt(const osg::Image& image, int column, int row)
{
    const unsigned char* p = image.data(column, row);
    return {p[0], p[1], p[2]};
}

// A tolerance of 0.0 demands equal coordinates. Tests pass it to show that an output argument
// still holds the value it was seeded with.
void ExpectNear(const Point3D& actual, const Point3D& expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// Compared through ExpectColour, which allows 3 either way, so a red of 0 passes as well as 1.
const Rgb FACE{1, 128, 64};
const Rgb WHITE{255, 255, 255};

// The margin of 3 a channel absorbs rounding: FACE accepts green 125 to 131 and blue 61 to 67,
// which is still far from WHITE.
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
    // Both lattices have the same nodes and extent, so tests that use one or the other differ in
    // whether the view was given the object, not in geometry.
    SnapshotCommandsTest()
        : lattice(LatticeTest::MakeLattice(3, 3, 0.0, 0.0, 100.0, 50.0))
        , neverPushed(LatticeTest::MakeLattice(3, 3, 0.0, 0.0, 100.0, 50.0))
    {
        // The tests need FindOSGObject to give null for this lattice while its twin is in the
        // view, so the two must not be taken for one object.
        neverPushed->SetVlKey(8);
    }

    void SetUp() override
    {
        ViewFixture::SetUp();
        // A skip raised in the base SetUp returns from that function only. Without this check the
        // lines below would run on a view that may not have been set up.
        if (IsSkipped())
            return;
        // The push has to come first: the lookup below finds a scene object only for an object the
        // view has been given.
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
        // The name is the same on each call, so a second picture in one test replaces the first.
        // The extent of 30 is the half-height, which leaves 5 units free above and below the
        // lattice's 50.
        const std::string file = directory.File("picture.png");
        view->TakeObjectPicture(objects, file, Point3D(50, 25, -1), Point3D(0, 0, 1), Point3D(0, 1, 0), extent, width,
                                height);
        // A picture that was not written gives a null image, so callers check valid() before they
        // read a pixel.
        return FileExists(file) ? osgDB::readImageFile(file) : nullptr;
    }

    // The fixture owns both lattices and passes raw pointers to the view's commands.
    std::unique_ptr<VLPeriodicLattice> lattice;
    std::unique_ptr<VLPeriodicLattice> neverPushed;
    // Borrowed, and null until SetUp has found it. Tests compare it with a later lookup to show
    // that a command did not replace the scene object.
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
        // The table is const, so each case gets arrays of its own to hand to the call.
        double normal[3] = {c.normal[0], c.normal[1], c.normal[2]};
        double point[3] = {c.point[0], c.point[1], c.point[2]};
        std::vector<std::vector<Point3D>> polylines;
        // Seeded with a value the call should not leave, so the 1 expected below must have been
        // written by it.
        int count = -1;

        ASSERT_EQ(view->GetPlaneMeshIntersection(lattice.get(), normal, point, polylines, count), 1);
        ASSERT_EQ(count, 1);
        ASSERT_EQ(polylines.size(), 1u);
        const std::vector<Point3D>& line = polylines[0];
        ASSERT_GE(line.size(), 2u);
        // Seeds far outside the lattice and the wrong way round, so the first point replaces both.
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
        // Only the ends of the span are compared, so the polyline may run in either direction and
        // may have points in between.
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
    // The order along the polyline is not part of what is tested, so the points are sorted before
    // they are compared.
    std::sort(ys.begin(), ys.end());
    // Cells are 50 wide and 25 high, so x = 30.001 passes through the two cells of the first
    // column. That gives three row edges and two diagonals, with the shared edge at y 25 counted
    // once. The diagonals fall 1 in 2: 25 - 15.0005 = 9.9995 and 50 - 15.0005 = 34.9995.
    const std::vector<double> expected{0.0, 9.9995, 25.0, 34.9995, 50.0};
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the same k.
    // It also catches a point reported twice.
    ASSERT_EQ(ys.size(), expected.size());
    for (std::size_t k = 0; k < ys.size(); ++k)
        EXPECT_NEAR(ys[k], expected[k], 1e-4) << "point " << k;
}

TEST_F(SnapshotCommandsTest, APlaneThatMissesTheObjectGivesMinusOneAndNoPolyline)
{
    double normal[3] = {1, 0, 0};
    double point[3] = {200, 0, 0};
    // One polyline and a count of 5 are there beforehand. A miss sets the count to 0 but neither
    // clears nor extends the caller's list, so the list's size does not tell whether this call
    // found something.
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
    // With one polyline a cut, the second call leaves 2 in the list and a count of 1. A caller
    // finds the newest polylines as the last count entries.
    const std::size_t first = polylines.size();
    ASSERT_EQ(view->GetPlaneMeshIntersection(lattice.get(), normal, point, polylines, count), 1);

    EXPECT_EQ(polylines.size(), 2 * first);
    EXPECT_EQ(std::size_t(count), first);
}

// The cut needs a scene object, so it makes one, and makes it hidden so that a mere query does not
// bring the object into the picture. Both sides change: the host object's visibility flag and the
// scene object's switch. Being hidden does not stop the cut from finding the mesh.
TEST_F(SnapshotCommandsTest, CuttingAnObjectWithoutSceneObjectCreatesItHidden)
{
    // Precondition: with a scene object already present, the test would say nothing about its
    // creation.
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
    // The 7 must survive: a missing argument is refused before the count is reset, whereas a plane
    // that misses sets it to 0. Both return -1, so the count is what tells them apart.
    int count = 7;

    EXPECT_EQ(view->GetPlaneMeshIntersection(nullptr, normal, point, polylines, count), -1);
    // The null normal and null point go with the lattice that was never pushed, since only there
    // would a late check show, as a hidden scene object left behind.
    EXPECT_EQ(view->GetPlaneMeshIntersection(neverPushed.get(), nullptr, point, polylines, count), -1);
    EXPECT_EQ(view->GetPlaneMeshIntersection(neverPushed.get(), normal, nullptr, polylines, count), -1);

    EXPECT_EQ(count, 7);
    EXPECT_TRUE(polylines.empty());
    EXPECT_TRUE(neverPushed->GetVisibility());
    EXPECT_EQ(Internal()->FindOSGObject(neverPushed.get()), nullptr);
}

TEST(SnapshotCommandsBeforeSetUp, CuttingFindsNoSceneObject)
{
    // Built directly, without the fixture's set-up. The arguments are complete, so the call gets
    // past their checks, resets the count to 0 and then fails for want of a scene object.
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
    // The length is not the ray's reach. The call normalises the caller's vector in place, so the
    // ray runs one unit, from z -0.5 to -1.5, and passes the face at -1.
    Point3D direction(0, 0, -5);
    Point3D hit(9, 9, 9);

    EXPECT_EQ(view->GetIntersectPt(lattice.get(), Point3D(30, 10, -0.5), direction, hit), 1);

    ExpectNear(direction, Point3D(0, 0, -1), 1e-12);
    ExpectNear(hit, Point3D(30, 10, -1));
}

// The return value is 1 on a miss too: it tells that the object could be tested, not that it was
// hit. A caller has to seed the hit point and see whether it changed.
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
        // A copy, because the call overwrites the direction with its unit vector and the table is
        // const.
        Point3D direction = c.direction;
        Point3D hit(9, 9, 9);

        EXPECT_EQ(view->GetIntersectPt(lattice.get(), c.start, direction, hit), 1);

        EXPECT_NEAR(direction.Length(), 1.0, 1e-12);
        ExpectNear(hit, Point3D(9, 9, 9), 0.0);
    }
}

TEST_F(SnapshotCommandsTest, ARayAtAnObjectWithoutSceneObjectGivesZeroAndWritesNothing)
{
    // Left at length 5 by both calls, so the lookup of the scene object comes before the
    // normalising. The 0 returned here is what separates an object that cannot be tested from a
    // ray that misses, which gives 1.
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
    // Drawing a frame uses up the redraw request left by the set-up. The assertion after it makes
    // sure that a request seen later comes from the call under test.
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

// The request for a redraw does not depend on finding the scene object, and the call does not
// create one either, unlike a plane cut. A null object is different: it asks for nothing.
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
    // Puts an offset of 2 in place first, so that the test can see it replaced, and draws a frame
    // to clear the request this makes.
    view->SetPolygonOffsets(lattice.get(), 2.0f, 2.0f);
    DrawFrames(1);
    ASSERT_FALSE(Viewer()->getRequestRedraw());

    view->setModelShowInFront(lattice.get());

    const osg::PolygonOffset* offset = OffsetOf(sceneObject);
    ASSERT_NE(offset, nullptr);
    // Negative factor and units move the polygons' depth towards the eye, so the object wins the
    // depth test against faces at the same depth.
    EXPECT_EQ(offset->getFactor(), -1.0f);
    EXPECT_EQ(offset->getUnits(), -1.0f);
    // A state set holds one attribute of each type, so the new offset takes the old one's place
    // instead of joining it.
    EXPECT_EQ(sceneObject->getStateSet()->getAttributeList().size(), 1u);
    // OVERRIDE makes the mode prevail over state sets further down the graph that do not protect
    // theirs. SetPolygonOffsets sets plain ON.
    EXPECT_EQ(sceneObject->getStateSet()->getMode(GL_POLYGON_OFFSET_FILL),
              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // No frame is asked for, so the change stays unseen until something else causes one.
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
    // The picture spans 120 units in 200 pixels, 0.6 a pixel, so the lattice fills columns from
    // about 16.7 to 183.3. Columns 18 and 182 below lie just inside those edges.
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
    // At 120 / 101 ≈ 1.19 units a pixel, the lattice runs from about column 8.4 to 92.6. Column 10
    // is therefore inside, and 6 and 94 outside.
    ExpectColour(PixelAt(*image, 10, 25), FACE);
    ExpectColour(PixelAt(*image, 6, 25), WHITE);
    ExpectColour(PixelAt(*image, 94, 25), WHITE);
}

TEST_F(SnapshotCommandsTest, APictureWithoutSceneObjectsShowsTheClearColourOnly)
{
    ASSERT_TRUE(directory.Valid());
    // One object the view does not know and one null: neither stops the picture, which is written
    // at full size with nothing in it.
    osg::ref_ptr<osg::Image> image = Picture({neverPushed.get(), nullptr}, 64, 32);

    ASSERT_TRUE(image.valid());
    ASSERT_EQ(image->s(), 64);
    ASSERT_EQ(image->t(), 32);
    // Samples 5 rows and 8 columns, 40 pixels in all, from column 0 to the last one, 63.
    for (int row = 0; row < 32; row += 7)
        for (int column = 0; column < 64; column += 9)
            ExpectColour(PixelAt(*image, column, row), WHITE);
}

TEST_F(SnapshotCommandsTest, ThePictureLeavesTheObjectInTheViewAlone)
{
    ASSERT_TRUE(directory.Valid());
    osg::MatrixTransform* transform = sceneObject->GetTransform();
    // The transform hangs under one parent, the view's graph. A picture that borrowed it and did
    // not let go would leave a second parent, so the count is taken before and after.
    ASSERT_EQ(transform->getNumParents(), 1u);

    ASSERT_TRUE(Picture({lattice.get()}, 40, 20).valid());

    EXPECT_EQ(transform->getNumParents(), 1u);
    EXPECT_EQ(Internal()->FindOSGObject(lattice.get()), sceneObject);
    // The view still draws into its own window: the picture's context is gone, not current.
    view->SetProjView(VIEW_FROM_PLUS_Z);
    DrawFrames(3);
    Rgb centre{0, 0, 0};
    unsigned char r = 0, g = 0, b = 0;
    // Read from the window itself, not from a file: a picture context left current would make the
    // view draw somewhere else.
    ASSERT_TRUE(window->PixelAt(WIDTH / 2, HEIGHT / 2, r, g, b));
    centre = {r, g, b};
    ExpectColour(centre, FACE);
}

TEST_F(SnapshotCommandsTest, PicturesThatCannotBeWrittenLeaveNoFileAndTheViewWorking)
{
    ASSERT_TRUE(directory.Valid());
    // An empty file, used below as if it were a directory, so that opening a path beneath it must
    // fail.
    const std::string blocker = directory.File("plain-file");
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    // The first three cases have a valid size but a path or extension that cannot be written. The
    // last three have a good path but a size that no picture can be drawn at.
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
    // One frame after all the failures shows that none of them left the view unable to draw.
    DrawFrames(1);
    EXPECT_EQ(Internal()->FindOSGObject(lattice.get()), sceneObject);
}

TEST_F(SnapshotCommandsTest, AnEmptyPathWritesNothing)
{
    ASSERT_TRUE(directory.Valid());
    // File with an empty name yields the directory's own path, which rmdir takes below.
    const std::string before = directory.File("");

    view->TakeObjectPicture({lattice.get()}, "", Point3D(50, 25, -1), Point3D(0, 0, 1), Point3D(0, 1, 0), 30.0, 40, 20);

    // The directory stays empty: rmdir succeeds only on an empty directory.
    EXPECT_EQ(rmdir(before.c_str()), 0);
}

TEST_F(SnapshotCommandsTest, APictureWhoseContextIsRefusedWritesNothing)
{
    ASSERT_TRUE(directory.Valid());
    // The factory is static and shared by all views in the process, so the one in place is kept
    // and put back.
    const GraphicsContextFactory original = CKWGrafelInternal::GetGraphicsContextFactory();
    CKWGrafelInternal::SetGraphicsContextFactory([](osg::GraphicsContext::Traits*) { return nullptr; });

    const std::string path = directory.File("refused.png");
    view->TakeObjectPicture({lattice.get()}, path, Point3D(50, 25, -1), Point3D(0, 0, 1), Point3D(0, 1, 0), 30.0, 40,
                            20);
    // Restored before the check, so that later tests get contexts again whatever the result here.
    CKWGrafelInternal::SetGraphicsContextFactory(original);

    EXPECT_FALSE(FileExists(path));
}

// Holds the command to having no effect: no file appears and the scene object stays the same.
TEST_F(SnapshotCommandsTest, DrawImageDoesNothing)
{
    ASSERT_TRUE(directory.Valid());
    const std::string path = directory.File("drawn.png");

    view->DrawImage(path);

    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(Internal()->FindOSGObject(lattice.get()), sceneObject);
}

// ---- The sample map -----------------------------------------------------------------------
// 100 × 100 nodes over [0, 1000] × [0, 1000] with labelled isopleths, faults with fills and
// labelled wells: its face lies at z = -1 and the fault fills at z = 0.009. The quads a text offers
// to intersectors are not where it is drawn: in text units around the origin until it is first
// drawn, then scaled for that frame's pixels.

/// Everything the scene-graph library logs (at its default level) and everything written to
/// standard output or error, from construction to Take.
class LogCapture
{
public:
    // The previous handler and level are read in the initialisers, before the body replaces them.
    // At most one LogCapture may be active at a time, because googletest allows one capture per
    // stream; loops therefore create theirs inside the body.
    LogCapture() : _recorder(new Recorder), _previousHandler(osg::getNotifyHandler()), _previousLevel(osg::getNotifyLevel())
    {
        // Set explicitly, so that a level chosen through the environment neither hides messages
        // nor adds debug output.
        osg::setNotifyLevel(osg::NOTICE);
        osg::setNotifyHandler(_recorder.get());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
    }
    // Covers a test that leaves early through a failed assertion: the streams, handler and level
    // are restored even if nobody called Take.
    ~LogCapture() { Take(); }

    // Ends the capture on the first call and returns the same text on later ones. Library messages
    // come first, then standard output, then standard error, so the text is not in order of time.
    std::string Take()
    {
        if (!_taken)
        {
            _taken = true;
            _recorder->text += testing::internal::GetCapturedStdout();
            _recorder->text += testing::internal::GetCapturedStderr();
            osg::setNotifyHandler(_previousHandler.get());
            osg::setNotifyLevel(_previousLevel);
        }
        return _recorder->text;
    }

private:
    struct Recorder : osg::NotifyHandler
    {
        void notify(osg::NotifySeverity, const char* message) override { text += message; }
        std::string text;
    };
    osg::ref_ptr<Recorder> _recorder;
    // A counted reference keeps the old handler alive while the recorder stands in for it.
    osg::ref_ptr<osg::NotifyHandler> _previousHandler;
    osg::NotifySeverity _previousLevel;
    bool _taken = false;
};

/// The float that the cut's nudge of 0.001 along a unit axis carries onto `target`: a plane given
/// through it lies exactly on `target`.
float PointNudgedOnto(float target)
{
    // Subtracting and adding 0.001 in float need not return to the start. Near 333.33 neighbouring
    // floats are about 0.00003 apart, so both operations round.
    float point = target - 0.001f;
    // Moves one representable float at a time, up when the sum is too low and down when it is too
    // high. After 16 steps it gives up without a sign, so callers check that the sum really equals
    // the target. For a target of 0 no step is needed.
    for (int k = 0; k < 16 && point + 0.001f != target; ++k)
        point = std::nextafter(point, point + 0.001f < target ? 1e30f : -1e30f);
    return point;
}

class SampleMapSnapshotTest : public SampleMapViewFixture
{
protected:
    SampleMapSnapshotTest() : SampleMapViewFixture(51, 100, 100) {}

    void SetUp() override
    {
        SampleMapViewFixture::SetUp();
        // An assertion that fails in the base SetUp returns from there only, so a fatal failure
        // has to be looked for here just like a skip.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The cast gives null both when there is no scene object and when it is of another type,
        // so one assertion covers both.
        display = dynamic_cast<COSGPeriodicLattice*>(Internal()->FindOSGObject(&lattice));
        ASSERT_NE(display, nullptr);
    }

    // Keeps the components as doubles on their way into arrays, so NaN and infinity arrive
    // unchanged in the cases that test them.
    int Cut(const osg::Vec3d& normal, const osg::Vec3d& point, std::vector<std::vector<Point3D>>& polylines, int& count)
    {
        double n[3] = {normal.x(), normal.y(), normal.z()};
        double p[3] = {point.x(), point.y(), point.z()};
        return view->GetPlaneMeshIntersection(&lattice, n, p, polylines, count);
    }

    COSGPeriodicLattice* display = nullptr;
    TemporaryDirectory directory;
};

TEST_F(SampleMapSnapshotTest, ACutAcrossTheMapFollowsItsFaceAndFillsNotItsTexts)
{
    // x = 333 crosses the face, the fill of the ring fault around (300, 600) and, in text units,
    // the quads of the label "1251.2" and of a well's text.
    std::vector<std::vector<Point3D>> polylines;
    int count = 0;
    LogCapture log;

    ASSERT_EQ(Cut(osg::Vec3d(1, 0, 0), osg::Vec3d(333, 0, 0), polylines, count), 1);

    // Take ends the capture, so failures reported from here on reach the real output.
    EXPECT_EQ(log.Take(), "");
    ASSERT_EQ(std::size_t(count), polylines.size());
    unsigned onFace = 0, onFill = 0;
    for (const std::vector<Point3D>& polyline : polylines)
    {
        ASSERT_FALSE(polyline.empty());
        // The first vertex decides which surface a polyline belongs to, and the loop below holds
        // the others to the same z. A polyline from a text's quads would lie at neither height and
        // fail the check.
        const double z = polyline.front().z();
        EXPECT_TRUE(std::fabs(z + 1.0) < 1e-6 || std::fabs(z - 0.009) < 1e-6) << "a polyline at z " << z;
        onFace += std::fabs(z + 1.0) < 1e-6 ? 1 : 0;
        onFill += std::fabs(z - 0.009) < 1e-6 ? 1 : 0;
        for (const Point3D& vertex : polyline)
        {
            EXPECT_NEAR(vertex.x(), 333.001, 1e-3);
            EXPECT_GE(vertex.y(), -1e-3);
            EXPECT_LE(vertex.y(), 1000.001);
            EXPECT_NEAR(vertex.z(), z, 1e-6);
        }
    }
    EXPECT_GE(onFace, 1u);
    EXPECT_GE(onFill, 1u);
}

// One bad component is enough for a refusal. A zero, NaN or infinite normal has no unit vector,
// and a point that is not finite places no plane.
TEST_F(SampleMapSnapshotTest, PlanesWithoutADirectionOrAPlaceAreRefusedBeforeAnyCut)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        osg::Vec3d normal, point;
    } cases[] = {
        {"zero normal", osg::Vec3d(0, 0, 0), osg::Vec3d(333, 0, 0)},
        {"NaN normal", osg::Vec3d(NaN, 0, 1), osg::Vec3d(333, 0, 0)},
        {"infinite normal", osg::Vec3d(Inf, 0, 0), osg::Vec3d(333, 0, 0)},
        {"NaN point", osg::Vec3d(1, 0, 0), osg::Vec3d(NaN, 0, 0)},
        {"infinite point", osg::Vec3d(1, 0, 0), osg::Vec3d(0, -Inf, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Point3D>> polylines{{Point3D(1, 2, 3)}};
        // Stays 7, as with a null argument: the refusal comes before the count is reset and before
        // the host object could be hidden.
        int count = 7;
        LogCapture log;

        EXPECT_EQ(Cut(c.normal, c.point, polylines, count), -1);

        EXPECT_EQ(log.Take(), "");
        EXPECT_EQ(count, 7);
        EXPECT_EQ(polylines.size(), 1u);
        EXPECT_TRUE(lattice.GetVisibility()) << "a refused cut leaves the host object alone";
    }
}

TEST_F(SampleMapSnapshotTest, PlanesThroughTheFacesVerticesAreCutQuietly)
{
    const osg::Vec3Array* face = LatticeTest::Vertices(LatticeTest::FaceTile(*display, 0));
    ASSERT_NE(face, nullptr);
    // Node (row 0, column 33) at x = 1000 · 33 / 99.
    const float columnX = (*face)[33].x();
    ASSERT_NEAR(columnX, 333.333, 1e-3);
    const float faceZ = (*face)[0].z();
    ASSERT_EQ(faceZ, -1.0f);
    // Confirms that the search in PointNudgedOnto reached its target. If it had not, the planes
    // would pass beside the vertices and the test would miss the degenerate case.
    ASSERT_EQ(PointNudgedOnto(columnX) + 0.001f, columnX);
    ASSERT_EQ(PointNudgedOnto(faceZ) + 0.001f, faceZ);

    // A plane that coincides with the face has no line in common with it, only an area, so no
    // polyline at z -1 is expected. The plane at z 0 lies above the face and does not meet it.
    const struct
    {
        const char* name;
        osg::Vec3d normal, point;
        bool cutsTheFace;
    } cases[] = {
        {"along a column of nodes", osg::Vec3d(1, 0, 0), osg::Vec3d(PointNudgedOnto(columnX), 0, 0), true},
        {"in the face", osg::Vec3d(0, 0, 1), osg::Vec3d(0, 0, PointNudgedOnto(faceZ)), false},
        {"in the texts' own plane", osg::Vec3d(0, 0, 1), osg::Vec3d(0, 0, PointNudgedOnto(0.0f)), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Point3D>> polylines;
        int count = 0;
        LogCapture log;

        // The return value is not checked, since these planes differ in whether they cut
        // something. What counts is that nothing is logged and that the count matches the list.
        Cut(c.normal, c.point, polylines, count);

        EXPECT_EQ(log.Take(), "");
        EXPECT_EQ(std::size_t(count), polylines.size());
        bool faceCut = false;
        for (const std::vector<Point3D>& polyline : polylines)
            for (const Point3D& vertex : polyline)
                if (std::fabs(vertex.z() + 1.0) < 1e-6)
                {
                    faceCut = true;
                    EXPECT_NEAR(vertex.x(), columnX, 1e-3);
                }
        EXPECT_EQ(faceCut, c.cutsTheFace);
    }
}

TEST_F(SampleMapSnapshotTest, AShortRayMeetsTheMapsGeometryNotItsTexts)
{
    // Once drawn, a well text's own quads lie in a speck at its well, at the well's z of 0.1: the
    // text's matrix scales text units for the last frame's pixels.
    DrawFrames(2);
    const osgText::Text* text = LatticeTest::WellText(*display, 0);
    ASSERT_NE(text, nullptr);
    const osg::Vec3Array& quads = *text->getCoords();
    ASSERT_GE(quads.size(), 4u);
    // The mean of the first quad's four corners is the middle of the first glyph, and the text's
    // matrix takes it from text units to the map.
    const osg::Vec3d glyph = (quads[0] + quads[1] + quads[2] + quads[3]) / 4.0f * text->getMatrix();
    ASSERT_NEAR(glyph.z(), 0.1, 1e-6);

    // Both directions are one unit long. From 0.6 the ray ends at -0.4 and passes the glyph at
    // 0.1, so a text that could be hit would show as a changed hit point. From -0.5 it ends at
    // -1.5 and crosses the face at -1.
    const struct
    {
        const char* name;
        double startZ;
        bool hits;
    } cases[] = {
        // Down through the glyph's quad, stopping at z -0.4, above the face.
        {"stopping above the face", 0.6, false},
        {"reaching the face", -0.5, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Point3D direction(0, 0, -1);
        Point3D hit(9, 9, 9);

        EXPECT_EQ(view->GetIntersectPt(&lattice, Point3D(glyph.x(), glyph.y(), c.startZ), direction, hit), 1);

        if (c.hits)
            ExpectNear(hit, Point3D(glyph.x(), glyph.y(), -1.0));
        else
            ExpectNear(hit, Point3D(9, 9, 9), 0.0);
    }
}

TEST_F(SampleMapSnapshotTest, APictureShowsTheWellsTextsAsTheViewDoes)
{
    ASSERT_TRUE(directory.Valid());
    // Without the face, the texts stand on the white clear colour.
    lattice.SetVisibility(false);
    // Setting the flag on the lattice is not enough: the view takes over the change with this
    // update.
    ASSERT_EQ(view->UpdateObjectView(&lattice, OSG_UPDATE_VISIBILITY), 0);
    const std::string file = directory.File("wells.png");
    // 400 × 400 pixels over the whole map: 2.5 units a pixel, (500, 500) at pixel (200, 200).
    view->TakeObjectPicture({&lattice}, file, Point3D(500, 500, 0), Point3D(0, 0, 1), Point3D(0, 1, 0), 500.0, 400,
                            400);
    osg::ref_ptr<osg::Image> image = FileExists(file) ? osgDB::readImageFile(file) : nullptr;
    ASSERT_TRUE(image.valid());

    // The texts are in the well colour (0, 128, 0), blended with the white at their edges: green
    // above equal red and blue, which no line of the map shows. Each stands on its well, to the
    // right of the cross (5 pixels each way) and up to 24 pixels high.
    unsigned wellsWithText = 0;
    const std::vector<ControlPoint2d>& wells = lattice.GetData()->GetControlPointData();
    for (const ControlPoint2d& well : wells)
    {
        // A well at x 300 lands on (300 - 500) / 2.5 + 200 = column 120. The conversion to int
        // cuts towards zero, so a position may be off by a pixel, which the search area below has
        // room for.
        const int column = int((well.GetPos().x() - 500.0) / 2.5) + 200;
        const int row = int((well.GetPos().y() - 500.0) / 2.5) + 200;
        unsigned textPixels = 0;
        // Starts 8 columns to the right so that the cross, with arms of 5 pixels, is not counted
        // as text, and stops at the picture's edge.
        for (int r = row + 1; r <= row + 24 && r < 400; ++r)
            for (int c = column + 8; c <= column + 45 && c < 400; ++c)
            {
                const Rgb pixel = PixelAt(*image, c, r);
                // Full text colour has 128 more green than red, a pixel half blended with white
                // about 64, and white none. The threshold of 40 therefore takes in most of the
                // soft edges but not the background.
                textPixels += pixel.g >= pixel.r + 40 && std::abs(pixel.r - pixel.b) <= 10 ? 1 : 0;
            }
        // Ten pixels are asked for, so that a few stray green ones do not pass for a text.
        wellsWithText += textPixels >= 10 ? 1 : 0;
    }
    EXPECT_EQ(wellsWithText, wells.size());
}

TEST_F(SampleMapSnapshotTest, APictureIsDrawnOffScreenAndKeepsItsTransparentBackground)
{
    ASSERT_TRUE(directory.Valid());
    // Focus and watch have to be in place before the picture is taken, or a window shown or a
    // focus lost meanwhile would go unnoticed.
    window->Focus();
    window->WatchScreen();
    const std::string file = directory.File("off-screen.png");
    // The 1000-unit map in the middle third of a 300-pixel square: ~3000 units across the picture.
    ::testing::internal::CaptureStdout();
    view->TakeObjectPicture({&lattice}, file, Point3D(500, 500, 0), Point3D(0, 0, 1), Point3D(0, 1, 0), 1500.0, 300,
                            300);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the picture printed an X error";

    EXPECT_EQ(window->TopLevelWindowsShown(), 0) << "a window was made or mapped for the picture";
    EXPECT_EQ(window->FocusWindow(), reinterpret_cast<unsigned long>(window->Handle()));
    osg::ref_ptr<osg::Image> image = FileExists(file) ? osgDB::readImageFile(file) : nullptr;
    ASSERT_TRUE(image.valid());
    // Must hold before the fourth byte of a pixel is read as its alpha below.
    ASSERT_EQ(image->getPixelFormat(), static_cast<GLenum>(GL_RGBA));
    // The clear colour's alpha of 0 around the map, the map itself opaque.
    EXPECT_EQ(image->data(10, 10)[3], 0);
    EXPECT_EQ(image->data(290, 290)[3], 0);
    // At 10 units a pixel the map covers columns and rows 100 to 200. (150, 150) and (110, 180)
    // are on it, while (10, 10) and (290, 290) lie well outside.
    EXPECT_EQ(image->data(150, 150)[3], 255);
    EXPECT_EQ(image->data(110, 180)[3], 255);
}

// A null object ends the call before the redraw request, whereas an object that is merely unknown
// to the view still causes one.
TEST_F(SampleMapSnapshotTest, SetPolygonOffsetsWithoutAnObjectDoesNothing)
{
    DrawFrames(1);
    ASSERT_FALSE(Viewer()->getRequestRedraw());

    view->SetPolygonOffsets(nullptr, 2.0f, 2.0f);

    EXPECT_FALSE(Viewer()->getRequestRedraw());
    // A scene object without a state set counts as having no offset, so the test accepts either
    // form.
    EXPECT_EQ(display->getStateSet() ? display->getStateSet()->getAttribute(osg::StateAttribute::POLYGONOFFSET) : nullptr,
              nullptr);
}

TEST(PostDrawCallback, WithoutFileNameItWritesNothing)
{
    osg::ref_ptr<CKWOSGPostDrawCallback> callback = new CKWOSGPostDrawCallback;
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    // Gives the camera a real area to read, so that the missing file name is what holds the
    // callback back and not a missing viewport.
    camera->setViewport(0, 0, 10, 10);

    EXPECT_TRUE(callback->GetFileName().empty());
    // Reading pixels would need a current context: with no file name it must not try.
    (*callback)(*camera);
}

} // namespace
