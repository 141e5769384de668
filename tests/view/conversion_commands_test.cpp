// Window and world conversions on a set-up 800 x 600 view, and a drawn quad found where the
// projection says it is.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>

#include <chrono>
#include <string>
#include <thread>

#include "CameraViewFixture.h"
#include "view/toolkit/SceneLookup.h"
#include "support/CaseNames.h"

namespace
{

/// An orthographic (-400, 400, -300, 300) projection with an identity view: one world unit per
/// pixel, the world origin at the window centre and the near plane at z = -1.
class Conversions : public CameraViewFixture
{
protected:
    // A skip raised in the base SetUp only returns from that function, so it has to be looked up
    // here; without the early return the lines below would use a view that was not set up.
    void SetUp() override
    {
        CameraViewFixture::SetUp();
        if (IsSkipped())
            return;
        view->SetCameraLookAt(Point3D(0, 0, 0), Point3D(0, 0, -1), Point3D(0, 1, 0));
        SetOrtho(-400, 400, -300, 300, 1, 1000);
        DrawFrames();
        ASSERT_TRUE(Viewer()->getViewMatrix().isIdentity() ||
                    (osg::Vec3d(0, 0, 0) * Viewer()->getViewMatrix()).length() < 1e-6);
    }
};

struct NearPointCase
{
    const char* name;
    double x, y, length;
    osg::Vec3d world;
};

class NearPoint : public Conversions, public ::testing::WithParamInterface<NearPointCase>
{
};

// TranslatePointW2NP writes its results over its arguments, so the case is copied first. Pixel (0,
// 0) becomes x = 0 - 400 = -400 and y = 300 - 0 = 300 at z = -1, and the length stays as it is
// because one pixel is one world unit here.
TEST_P(NearPoint, HostPixelBecomesTheWorldPointOnTheNearPlane)
{
    const NearPointCase& c = GetParam();
    Point3D point(c.x, c.y, 0);
    double length = c.length;
    view->TranslatePointW2NP(point, length);

    ExpectNear(ToVec3d(point), c.world, 1e-3);
    EXPECT_NEAR(length, c.length, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Pixels, NearPoint,
                         ::testing::Values(NearPointCase{"TopLeft", 0, 0, 10, {-400, 300, -1}},
                                           NearPointCase{"Centre", 400, 300, 5, {0, 0, -1}},
                                           NearPointCase{"BottomRight", 800, 600, 1, {400, -300, -1}}),
                         GrafelTest::NameField());

// The call stores the flipped y in the caller's point: 50 becomes 600 - 50 = 550, while the ray
// itself is that of host pixel (100, 50), at x = 100 - 400 = -300 and y = 300 - 50 = 250.
TEST_F(Conversions, TheRayCallFlipsTheCallersPointSoASecondCallConvertsAnotherPixel)
{
    Point3D window(100, 50, 0);
    Point3D nearPoint, farPoint;
    view->TranslatePointW2NFP(window, nearPoint, farPoint);
    EXPECT_EQ(window.y(), HEIGHT - 50);
    ExpectNear(ToVec3d(nearPoint), osg::Vec3d(-300, 250, -1), 1e-3);
    ExpectNear(ToVec3d(farPoint), osg::Vec3d(-300, 250, -1000), 1e-2);

    // The point now holds y = 550. It is flipped back to 50 and the ray is that of host row 550,
    // at y = 300 - 550 = -250, so a caller must refill the point before converting the same pixel
    // again.
    view->TranslatePointW2NFP(window, nearPoint, farPoint);
    EXPECT_EQ(window.y(), 50);
    ExpectNear(ToVec3d(nearPoint), osg::Vec3d(-300, -250, -1), 1e-3);
}

TEST_F(Conversions, UnderPerspectiveTheRayRunsAwayFromTheEyeThroughThePixel)
{
    AddBound(osg::Vec3f(0, 0, 0), 5);
    view->StartPerspectProjection();
    view->SetProjView(VIEW_FROM_MINUS_Y);
    DrawFrames();
    Point3D eye, center, up;
    view->GetCameraLookAt(eye, center, up);

    Point3D window(600, 150, 0);
    Point3D nearPoint, farPoint;
    view->TranslatePointW2NFP(window, nearPoint, farPoint);
    const osg::Vec3d toNear = ToVec3d(nearPoint) - ToVec3d(eye);
    const osg::Vec3d ray = ToVec3d(farPoint) - ToVec3d(nearPoint);
    // A positive dot product rules out a ray running back towards the eye, which the cross product
    // below cannot tell apart from the right one.
    EXPECT_GT(ray * toNear, 0.0);
    // With unit vectors the length of the cross product is the sine of the angle between them, so
    // the tolerance does not depend on how far apart the planes are.
    osg::Vec3d unitNear = toNear, unitRay = ray;
    unitNear.normalize();
    unitRay.normalize();
    EXPECT_NEAR((unitNear ^ unitRay).length(), 0.0, 1e-3);
    // Right of and above the window centre: +x and +z of a camera looking along +y.
    EXPECT_GT(ray.x(), 0.0);
    EXPECT_GT(ray.z(), 0.0);
}

struct WindowCase
{
    const char* name;
    osg::Vec3d world;
    int x, y;
};

class ToWindow : public Conversions, public ::testing::WithParamInterface<WindowCase>
{
};

// Truncation comes before the flip: bottom-up y 200.5 becomes 200 and then 600 - 200 = 400, where
// flipping first would give 399.5 and so 399. The outputs start at -1, which no case expects, so a
// call that wrote nothing would show.
TEST_P(ToWindow, TruncatesToWholePixelsCountedFromTheTop)
{
    int x = -1, y = -1;
    view->ProjectObjectToWindow(Point3D(GetParam().world.x(), GetParam().world.y(), GetParam().world.z()), x, y);
    EXPECT_EQ(x, GetParam().x);
    EXPECT_EQ(y, GetParam().y);
}

// World (-299.5, -99.5) lands at window (100.5, 200.5) counted from the bottom-left.
INSTANTIATE_TEST_SUITE_P(Points, ToWindow,
                         ::testing::Values(WindowCase{"HalfPixel", {-299.5, -99.5, -1}, 100, 600 - 200},
                                           WindowCase{"Origin", {0, 0, -50}, 400, 300},
                                           WindowCase{"TopRight", {399.25, 299.25, -1}, 799, 1}),
                         GrafelTest::NameField());

struct RoundTripCase
{
    const char* name;
    bool perspective;
    KWViewType type;
};

class RoundTrip : public CameraViewFixture, public ::testing::WithParamInterface<RoundTripCase>
{
};

// The pick and the projection use the same top-down pixels. One pixel of slack is needed because
// ProjectObjectToWindow truncates, so a point a rounding error short of 400 comes back as 399.
TEST_P(RoundTrip, PickedPointsProjectBackWithinAPixel)
{
    AddBound(osg::Vec3f(10, 20, 0), 5);
    if (GetParam().perspective)
        view->StartPerspectProjection();
    view->SetProjView(GetParam().type);
    DrawFrames();

    for (const auto& pixel : {osg::Vec2i(0, 0), osg::Vec2i(400, 300), osg::Vec2i(799, 599), osg::Vec2i(123, 456)})
    {
        Point3D world;
        ASSERT_EQ(Internal()->Pick2DPoint(pixel.x(), pixel.y(), world), 1);
        int x = -1, y = -1;
        view->ProjectObjectToWindow(world, x, y);
        EXPECT_NEAR(x, pixel.x(), 1) << pixel.x() << ", " << pixel.y();
        EXPECT_NEAR(y, pixel.y(), 1) << pixel.x() << ", " << pixel.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Views, RoundTrip,
                         ::testing::Values(RoundTripCase{"OrthoFromAbove", false, VIEW_FROM_PLUS_Z},
                                           RoundTripCase{"OrthoFromSide", false, VIEW_FROM_MINUS_X},
                                           RoundTripCase{"PerspectiveFromBelow", true, VIEW_FROM_MINUS_Z}),
                         GrafelTest::NameField());

// Pixel (-50, 5000) lies outside the window yet converts by the same formula, to (-450, -4700,
// -1). The four-argument call also reports the pixel with y from the bottom, 600 - 5000 = -4400.
TEST_F(Conversions, PickSucceedsEverywhereAndReportsTheWindowPosition)
{
    for (const auto& pixel : {osg::Vec2i(10, 20), osg::Vec2i(-50, 5000)})
    {
        Point3D point;
        EXPECT_EQ(view->Pick2DPoint(pixel.x(), pixel.y(), point), 1);
        ExpectNear(ToVec3d(point), osg::Vec3d(pixel.x() - 400, 300 - pixel.y(), -1), 1e-2);

        float windowXY[2] = {0, 0};
        EXPECT_EQ(Internal()->Pick2DPoint(pixel.x(), pixel.y(), point, windowXY), 1);
        EXPECT_EQ(windowXY[0], pixel.x());
        EXPECT_EQ(windowXY[1], HEIGHT - pixel.y());
    }
}

TEST_F(Conversions, DragPointLeavesItsResult)
{
    Point3D result(1, 2, 3);
    view->DragPoint(Point3D(0, 0, 0), 100, 100, result);
    ExpectNear(ToVec3d(result), osg::Vec3d(1, 2, 3), 0.0);
}

/// Every conversion on a view without a context must leave its outputs and report no pick.
void ExpectConversionsLeaveOutputs(CKWGrafelInternal& internal)
{
    // Distinct starting values make a stray write to an output visible. One point goes through the
    // calls in turn, so its y is checked after the two conversions that change it on a set-up
    // view, and its x once more at the end.
    Point3D point(1, 2, 3), nearPoint(4, 5, 6), farPoint(7, 8, 9);
    double length = 10;
    internal.TranslatePointW2NP(point, length);
    EXPECT_EQ(point.y(), 2);
    EXPECT_EQ(length, 10);
    internal.TranslatePointW2NFP(point, nearPoint, farPoint);
    EXPECT_EQ(point.y(), 2);
    EXPECT_EQ(nearPoint.x(), 4);
    EXPECT_EQ(farPoint.x(), 7);
    int x = -7, y = -8;
    internal.ProjectObjectToWindow(point, x, y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -8);
    float windowXY[2] = {-1, -1};
    EXPECT_EQ(internal.Pick2DPoint(10, 10, point), 0);
    EXPECT_EQ(internal.Pick2DPoint(10, 10, point, windowXY), 0);
    EXPECT_EQ(point.x(), 1);
    EXPECT_EQ(windowXY[0], -1);
}

TEST(ConversionsBeforeSetUp, LeaveTheirOutputs)
{
    CKWGrafelInternal internal;
    ExpectConversionsLeaveOutputs(internal);
}

// InitOSG has run here, but for an object made without a window handle; the assertion holds the
// test to the case of a view that is set up yet has no graphics context.
TEST(ConversionsWithoutAWindow, LeaveTheirOutputs)
{
    CKWGrafelInternal internal;
    internal.InitOSG("");
    ASSERT_EQ(internal.GetGraphicsContext(), nullptr);
    ExpectConversionsLeaveOutputs(internal);
}

/// The selected-point markers in the view's scene, at the points they mark.
std::vector<osg::Vec3f> SelectedPointMarkers(CKWGrafel& view)
{
    osg::ref_ptr<Grafel::FindNodeVisitor> find = new Grafel::FindNodeVisitor("SelPoint");
    static_cast<CKWGrafelInternal*>(view.GetOSGInternal())->GetSceneRoot()->accept(*find);
    std::vector<osg::Vec3f> points;
    for (osg::Node* node : find->getFound())
    {
        auto* marker = node->asGeode();
        auto* geometry = marker && marker->getNumDrawables() ? marker->getDrawable(0)->asGeometry() : nullptr;
        auto* vertices = geometry ? dynamic_cast<const osg::Vec3Array*>(geometry->getVertexArray()) : nullptr;
        // A found node without a readable vertex still adds an entry, so a count of markers stays
        // right and (-1, -1, -1) stands out against the expected points.
        points.push_back(vertices && !vertices->empty() ? vertices->front() : osg::Vec3f(-1, -1, -1));
    }
    return points;
}

// The assertion below makes sure that this handle gives no graphics context; with one, the pick
// could succeed and both halves of the test would lose their meaning.
TEST(ConversionsWithoutAWindow, PickShowsNoMarkerAndLeavesTheOneShown)
{
    CKWGrafel view(reinterpret_cast<void*>(0x7ffff01), 0);
    view.InitOSG("");
    ASSERT_EQ(static_cast<CKWGrafelInternal*>(view.GetOSGInternal())->GetGraphicsContext(), nullptr);

    Point3D point(1, 2, 3);
    EXPECT_EQ(view.Pick2DPoint(10, 10, point), 0);
    EXPECT_EQ(osg::Vec3d(point.x(), point.y(), point.z()), osg::Vec3d(1, 2, 3));
    EXPECT_TRUE(SelectedPointMarkers(view).empty()) << "nothing was picked";

    Point3D shown(4, 5, 6);
    view.ShowSelPt(shown);
    EXPECT_EQ(view.Pick2DPoint(20, 20, point), 0);
    EXPECT_EQ(SelectedPointMarkers(view), std::vector<osg::Vec3f>{osg::Vec3f(4, 5, 6)});
}

/// A red quad over world x 1..3, y 1..2 at z 0, unlit so that its pixels are pure red.
osg::ref_ptr<osg::Geode> MakeRedQuad()
{
    osg::ref_ptr<osg::Geometry> quad =
        osg::createTexturedQuadGeometry(osg::Vec3(1, 1, 0), osg::Vec3(2, 0, 0), osg::Vec3(0, 1, 0));
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4(1, 0, 0, 1));
    quad->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(quad.get());
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    return geode;
}

using DrawnQuad = CameraViewFixture;

TEST_F(DrawnQuad, ItsPixelsAreWhereTheProjectionSaysFromAbove)
{
    // The temporary ref_ptr lives until the end of this statement, by which time the layer holds
    // its own reference to the quad.
    Internal()->GetModelLayer()->addChild(MakeRedQuad().get());
    // A wider bound so that the map view from above shows the whole quad.
    AddBound(osg::Vec3f(0, 0, 0), 10);
    view->SetProjView(VIEW_FROM_PLUS_Z);
    DrawFrames(3);
    window->Flush();

    int left, top, right, bottom, cx, cy;
    // World y grows upwards and window y downwards, so the top left of the quad is its smallest x
    // with its largest y.
    view->ProjectObjectToWindow(Point3D(1, 2, 0), left, top);
    view->ProjectObjectToWindow(Point3D(3, 1, 0), right, bottom);
    view->ProjectObjectToWindow(Point3D(2, 1.5, 0), cx, cy);
    ASSERT_GT(right - left, 20);
    ASSERT_GT(bottom - top, 10);

    auto isRed = [&](int x, int y) {
        unsigned char r = 0, g = 0, b = 0;
        EXPECT_TRUE(window->PixelAt(x, y, r, g, b)) << x << ", " << y;
        return r > 200 && g < 60 && b < 60;
    };
    EXPECT_TRUE(isRed(cx, cy));
    // Three pixels on either side of an edge leave room for truncated coordinates and for the
    // rasterising of the edge itself.
    EXPECT_TRUE(isRed(left + 3, top + 3));
    EXPECT_TRUE(isRed(right - 3, bottom - 3));
    EXPECT_FALSE(isRed(left - 3, top - 3));
    EXPECT_FALSE(isRed(right + 3, bottom + 3));
    EXPECT_FALSE(isRed(cx, top - 3));
    EXPECT_FALSE(isRed(right + 3, cy));
}

} // namespace
