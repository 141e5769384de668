// Window and scene markup: the nodes each draw and clear command leaves in "2DModelLayer" and
// "MarkupLayer", the y flip of host window positions, and what the markup looks like on screen.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/MatrixTransform>

#include <cstdlib>
#include <vector>

#include "support/ViewFixture.h"
#include "view/toolkit/SceneLookup.h"

namespace
{

using Polyline = std::vector<Point3D>;

TEST(MarkupCommandsBeforeSetUp, DrawAndClearCommandsReportNothingDone)
{
    CKWGrafelInternal internal;
    std::vector<Polyline> polylines{{Point3D(0, 0, 0), Point3D(10, 0, 0)}};
    Polyline points{Point3D(0, 0, 0), Point3D(10, 10, 0)};

    // This command returns 0 after a successful update as well, so unlike the draw commands below,
    // its result does not tell whether anything was drawn.
    EXPECT_EQ(internal.UpdatePolyLineOnScreen(polylines, Point3D(0, 0, 0)), 0);
    EXPECT_EQ(internal.DrawPolylineOnWindow(points), 0);
    EXPECT_EQ(internal.DrawPolylineOnMFCWindow(points, 2), 0);
    EXPECT_EQ(internal.ClearPolylineOnWindow(), 0);
    EXPECT_EQ(internal.DrawPolylineOnSceneGraph(points), 0);
    EXPECT_EQ(internal.ClearPolylineOnSceneGraph(), 0);
    EXPECT_EQ(internal.DrawCircleOnWindow(10, 10, 5.0f), 0);
    EXPECT_EQ(internal.ClearCircleOnWindow(), 0);
    internal.ClearPolyLineOnScreen();
    internal.ClearMarkUp();
    // The commands without a result only have to return. Neither they nor the others may build a
    // scene root as a side effect.
    EXPECT_EQ(internal.GetSceneRoot(), nullptr);
}

TEST(MarkupCommandsWithoutContext, CommandsThatFlipYReportNothingDone)
{
    Platform::HostWindow window(200, 150);
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    // The factory is set on the class, not on one view, so it stays in force until it is reset at
    // the end of the test. The cast gives the lambda the pointer type the factory has to return; a
    // bare nullptr would have a type of its own.
    CKWGrafelInternal::SetGraphicsContextFactory(
        [](osg::GraphicsContext::Traits*) { return static_cast<osg::GraphicsContext*>(nullptr); });
    {
        // The view lives in an inner block, so it is destroyed while this factory is still in
        // place and before the reset below.
        CKWGrafel view(window.Handle(), 0);
        view.InitOSG("");
        auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
        ASSERT_EQ(internal->GetGraphicsContext(), nullptr);
        std::vector<Polyline> polylines{{Point3D(0, 0, 0), Point3D(10, 0, 0)}};
        Polyline points{Point3D(0, 0, 0), Point3D(10, 10, 0)};

        // Without a window there is no height to flip host positions by.
        EXPECT_EQ(internal->UpdatePolyLineOnScreen(polylines, Point3D(0, 0, 0)), 0);
        EXPECT_EQ(internal->DrawPolylineOnMFCWindow(points, 2), 0);
        EXPECT_EQ(internal->DrawCircleOnWindow(10, 10, 5.0f), 0);
        osg::Group* markup = Grafel::FindOrCreateNamedGroup("MarkupLayer", internal->GetViewer());
        // The refused circle must not leave an empty camera behind in the layer.
        EXPECT_EQ(Grafel::FindLastChildByName("WindowCamera", markup), nullptr);
        EXPECT_EQ(internal->ClearPolylineOnWindow(), 0);
        // Window coordinates need no height.
        EXPECT_EQ(internal->DrawPolylineOnWindow(points), 1);
        EXPECT_EQ(internal->ClearPolylineOnWindow(), 1);
    }
    CKWGrafelInternal::SetGraphicsContextFactory(nullptr);
}

class MarkupCommandsTest : public ViewFixture
{
protected:
    osg::Group* Layer(const char* name) const
    {
        return Grafel::FindOrCreateNamedGroup(name, Viewer());
    }
    osg::Group* WindowLayer() const { return Layer("2DModelLayer"); }
    osg::Group* MarkupLayer() const { return Layer("MarkupLayer"); }

    // Looks at direct children only and counts them all, so a command that adds a second node
    // instead of replacing the first is noticed. A search by name would return one node and hide
    // the other.
    static unsigned CountNamed(osg::Group* parent, const char* name)
    {
        unsigned count = 0;
        for (unsigned i = 0; i < parent->getNumChildren(); ++i)
            count += parent->getChild(i)->getName() == name ? 1 : 0;
        return count;
    }

    /// The vertices of the first drawable of a polyline geode.
    static std::vector<osg::Vec3f> Vertices(osg::Node* node)
    {
        // A null node, a node that is not a geode and a geode without drawables all give an empty
        // list. Beyond that, the first drawable has to be a geometry with a Vec3Array, since those
        // casts are used unchecked.
        osg::Geode* geode = node ? node->asGeode() : nullptr;
        if (!geode || geode->getNumDrawables() == 0)
            return {};
        const osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
        const osg::Vec3Array* array = dynamic_cast<const osg::Vec3Array*>(geometry->getVertexArray());
        return std::vector<osg::Vec3f>(array->begin(), array->end());
    }

    /// The scene layers draw over a black clear colour, so that white markup shows.
    void ClearToBlack()
    {
        osg::Camera* background =
            dynamic_cast<osg::Camera*>(Grafel::FindLastChildByName("BackgroundNode", Internal()->GetSceneRoot()));
        ASSERT_NE(background, nullptr);
        background->setClearColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    }

    /// Whether a pixel within `reach` of (x, y), counted from the top-left, has about this colour;
    /// thin lines come out blended with what lies under them.
    bool ColourNear(int x, int y, unsigned char red, unsigned char green, unsigned char blue, int reach = 1)
    {
        // Scans a square of 2 * reach + 1 pixels a side: 9 pixels at reach 1, 49 at reach 3. The
        // tests ask for a colour's presence with the small square and for its absence with the
        // large one, which makes both answers stricter.
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
            {
                unsigned char r = 0, g = 0, b = 0;
                // Pixels that cannot be read are passed over. Each channel may be off by up to 79,
                // so a wanted blue of 255 accepts 176 and above.
                if (window->PixelAt(x + dx, y + dy, r, g, b) && std::abs(r - red) < 80 && std::abs(g - green) < 80 &&
                    std::abs(b - blue) < 80)
                    return true;
            }
        return false;
    }
};

TEST_F(MarkupCommandsTest, ScreenPolylinesAreClosedOffsetAndFlipped)
{
    std::vector<Polyline> polylines{{Point3D(1, 2, 3), Point3D(50, 60, 0), Point3D(100, 10, 0)}};
    // The offset is added before the flip: the first point (1, 2) becomes (11, 22) and then (11,
    // HEIGHT - 22), while z = 3 passes through. Three points give four vertices, because the first
    // is repeated to close the outline.
    EXPECT_EQ(Internal()->UpdatePolyLineOnScreen(polylines, Point3D(10, 20, 0)), 0);

    osg::Group* group = dynamic_cast<osg::Group*>(Grafel::FindLastChildByName("DrawPolylineOnWidow", WindowLayer()));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getNumChildren(), 1u);
    const std::vector<osg::Vec3f> vertices = Vertices(group->getChild(0));
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0], osg::Vec3f(11, HEIGHT - 22, 3));
    EXPECT_EQ(vertices[1], osg::Vec3f(60, HEIGHT - 80, 0));
    EXPECT_EQ(vertices[2], osg::Vec3f(110, HEIGHT - 30, 0));
    EXPECT_EQ(vertices[3], vertices[0]);

    const osg::LineWidth* width = dynamic_cast<const osg::LineWidth*>(
        group->getChild(0)->getStateSet()->getAttribute(osg::StateAttribute::LINEWIDTH));
    ASSERT_NE(width, nullptr);
    EXPECT_FLOAT_EQ(width->getWidth(), 1.0f);
}

TEST_F(MarkupCommandsTest, ScreenPolylinesOfOneOrNoPoints)
{
    std::vector<Polyline> polylines{{Point3D(5, 5, 0)}, {}, {Point3D(1, 1, 0), Point3D(2, 2, 0)}};
    EXPECT_EQ(Internal()->UpdatePolyLineOnScreen(polylines, Point3D(0, 0, 0)), 0);
    osg::Group* group = Grafel::FindOrCreateChildGroup("DrawPolylineOnWidow", WindowLayer());
    // The empty polyline draws nothing; the single point becomes a strip of two equal vertices.
    ASSERT_EQ(group->getNumChildren(), 2u);
    const std::vector<osg::Vec3f> single = Vertices(group->getChild(0));
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0], osg::Vec3f(5, HEIGHT - 5, 0));
    EXPECT_EQ(single[1], single[0]);
    EXPECT_EQ(Vertices(group->getChild(1)).size(), 3u);

    std::vector<Polyline> none;
    // An empty list takes the old polylines away but keeps their group in the layer. The pointer
    // fetched earlier therefore still shows the current state.
    EXPECT_EQ(Internal()->UpdatePolyLineOnScreen(none, Point3D(0, 0, 0)), 0);
    EXPECT_EQ(group->getNumChildren(), 0u);
    EXPECT_EQ(CountNamed(WindowLayer(), "DrawPolylineOnWidow"), 1u);
}

TEST_F(MarkupCommandsTest, ASecondScreenUpdateReplacesAllPolylinesAndClearingTheRectangleKeepsThem)
{
    std::vector<Polyline> first{{Point3D(0, 0, 0), Point3D(1, 0, 0)}, {Point3D(0, 1, 0), Point3D(1, 1, 0)}};
    std::vector<Polyline> second{{Point3D(7, 8, 0), Point3D(9, 9, 0)}};
    Internal()->UpdatePolyLineOnScreen(first, Point3D(0, 0, 0));
    Internal()->UpdatePolyLineOnScreen(second, Point3D(0, 0, 0));
    osg::Group* group = Grafel::FindOrCreateChildGroup("DrawPolylineOnWidow", WindowLayer());
    ASSERT_EQ(group->getNumChildren(), 1u);
    EXPECT_EQ(Vertices(group->getChild(0))[0], osg::Vec3f(7, HEIGHT - 8, 0));

    // Despite its name, this command empties the "MarkupRectangle" group in the markup layer and
    // does not touch the polylines drawn by UpdatePolyLineOnScreen.
    Internal()->ClearPolyLineOnScreen();
    EXPECT_EQ(group->getNumChildren(), 1u);
    osg::Group* rectangle = dynamic_cast<osg::Group*>(Grafel::FindLastChildByName("MarkupRectangle", MarkupLayer()));
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->getNumChildren(), 0u);
}

TEST_F(MarkupCommandsTest, ClearingTheWindowPolylineRemovesTheScreenGroupOnce)
{
    std::vector<Polyline> polylines{{Point3D(0, 0, 0), Point3D(1, 0, 0)}};
    Internal()->UpdatePolyLineOnScreen(polylines, Point3D(0, 0, 0));
    // UpdatePolyLineOnScreen and DrawPolylineOnWindow use the same node name, so this one command
    // clears the result of either. It returns 1 when it removed a node and 0 when there was none.
    EXPECT_EQ(Internal()->ClearPolylineOnWindow(), 1);
    EXPECT_EQ(Internal()->ClearPolylineOnWindow(), 0);
    EXPECT_EQ(CountNamed(WindowLayer(), "DrawPolylineOnWidow"), 0u);
}

TEST_F(MarkupCommandsTest, AWindowPolylineReplacesTheLastAndNeedsTwoPoints)
{
    Polyline two{Point3D(10, 20, 0), Point3D(30, 40, 0)};
    EXPECT_EQ(Internal()->DrawPolylineOnWindow(two), 1);
    EXPECT_EQ(Internal()->DrawPolylineOnWindow(two), 1);
    ASSERT_EQ(CountNamed(WindowLayer(), "DrawPolylineOnWidow"), 1u);
    // Window coordinates pass through unchanged and the list stays open.
    const std::vector<osg::Vec3f> vertices =
        Vertices(Grafel::FindLastChildByName("DrawPolylineOnWidow", WindowLayer()));
    EXPECT_EQ(vertices, (std::vector<osg::Vec3f>{osg::Vec3f(10, 20, 0), osg::Vec3f(30, 40, 0)}));

    Polyline one{Point3D(1, 1, 0)};
    // One point makes no line, yet the call still reports 1: the old polyline is removed first and
    // nothing takes its place. The result says that the command ran, not that something is drawn.
    EXPECT_EQ(Internal()->DrawPolylineOnWindow(one), 1);
    EXPECT_EQ(CountNamed(WindowLayer(), "DrawPolylineOnWidow"), 0u);
}

TEST_F(MarkupCommandsTest, AScenePolylineReplacesTheLastAndClearsOnce)
{
    Polyline first{Point3D(0, 0, 0), Point3D(1, 2, 3)};
    Polyline second{Point3D(4, 5, 6), Point3D(7, 8, 9), Point3D(1, 1, 1)};
    EXPECT_EQ(Internal()->DrawPolylineOnSceneGraph(first), 1);
    EXPECT_EQ(Internal()->DrawPolylineOnSceneGraph(second), 1);
    ASSERT_EQ(CountNamed(MarkupLayer(), "DrawPolylineOnSceneGraph"), 1u);
    // Three vertices identify the survivor as the second polyline, since the first had two.
    EXPECT_EQ(Vertices(Grafel::FindLastChildByName("DrawPolylineOnSceneGraph", MarkupLayer())).size(), 3u);

    EXPECT_EQ(Internal()->ClearPolylineOnSceneGraph(), 1);
    EXPECT_EQ(Internal()->ClearPolylineOnSceneGraph(), 0);
}

TEST_F(MarkupCommandsTest, ClearMarkUpRemovesTheFreehandNode)
{
    osg::ref_ptr<osg::Group> freehand = new osg::Group;
    // The node is found by this name, so a plain group hung in the window layer is enough to stand
    // for the drawing. The test's own reference keeps it alive after the removal.
    freehand->setName("MarkupFreehand");
    WindowLayer()->addChild(freehand.get());
    Internal()->ClearMarkUp();
    EXPECT_EQ(CountNamed(WindowLayer(), "MarkupFreehand"), 0u);
}

TEST_F(MarkupCommandsTest, TheCircleMarkerIsOneCameraMovedByEachDraw)
{
    // Position and radius both differ from the second draw, so values left over from this call
    // would fail the checks on the matrix below.
    EXPECT_EQ(Internal()->DrawCircleOnWindow(100, 50, 200.0f), 1);
    EXPECT_EQ(Internal()->DrawCircleOnWindow(120, 60, 50.0f), 1);
    ASSERT_EQ(CountNamed(MarkupLayer(), "WindowCamera"), 1u);

    osg::Camera* camera = dynamic_cast<osg::Camera*>(Grafel::FindLastChildByName("WindowCamera", MarkupLayer()));
    ASSERT_NE(camera, nullptr);
    // The absolute frame keeps the scene camera's pan and zoom away from the marker. Rendering
    // after the scene and clearing only depth puts it on top without wiping the picture.
    EXPECT_EQ(camera->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_EQ(camera->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(camera->getRenderOrderNum(), 10);
    EXPECT_EQ(camera->getClearMask(), static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT));
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(camera->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_DOUBLE_EQ(right, WIDTH);
    EXPECT_DOUBLE_EQ(top, HEIGHT);

    ASSERT_EQ(camera->getNumChildren(), 1u);
    osg::MatrixTransform* transform = dynamic_cast<osg::MatrixTransform*>(camera->getChild(0));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->getName(), "DrawCircle");
    EXPECT_EQ(transform->getNumChildren(), 2u);
    const osg::Matrixd& matrix = transform->getMatrix();
    // The host's y = 60 from the top becomes HEIGHT - 60 from the bottom. The scale is the radius
    // over 100, here 50 / 100 = 0.5, because the circle itself has a radius of 100.
    EXPECT_EQ(matrix.getTrans(), osg::Vec3d(120, HEIGHT - 60, 0));
    EXPECT_FLOAT_EQ(matrix.getScale().x(), 0.5f);
    // The marker adds nothing to the bound that the camera commands fit the scene to.
    EXPECT_FALSE(camera->getBound().valid());

    EXPECT_EQ(Internal()->ClearCircleOnWindow(), 1);
    EXPECT_EQ(CountNamed(MarkupLayer(), "WindowCamera"), 0u);
    // Clearing an absent circle still returns 1, unlike the polyline commands, which return 0 the
    // second time.
    EXPECT_EQ(Internal()->ClearCircleOnWindow(), 1);
}

TEST_F(MarkupCommandsTest, TheCircleIsDrawnWhereTheHostPutsIt)
{
    // A black ring of radius 50 around host position (200, 100): on the ring, not inside it.
    ASSERT_EQ(Internal()->DrawCircleOnWindow(200, 100, 50.0f), 1);
    DrawFrames();
    // The two samples are the rightmost point, 200 + 50, and the topmost, 100 - 50. The centre
    // must stay free, which tells a ring from a filled disc.
    EXPECT_TRUE(ColourNear(250, 100, 0, 0, 0));
    EXPECT_TRUE(ColourNear(200, 50, 0, 0, 0));
    EXPECT_FALSE(ColourNear(200, 100, 0, 0, 0, 3));

    // Moved down by 60 host pixels: y grows downward on the host's side.
    ASSERT_EQ(Internal()->DrawCircleOnWindow(200, 160, 50.0f), 1);
    DrawFrames();
    // The top of the moved ring is at 160 - 50 = 110. The old top at 50 has to be empty, or the
    // first circle would still be drawn.
    EXPECT_TRUE(ColourNear(200, 110, 0, 0, 0));
    EXPECT_FALSE(ColourNear(200, 50, 0, 0, 0, 3));

    Internal()->ClearCircleOnWindow();
    DrawFrames();
    EXPECT_FALSE(ColourNear(250, 160, 0, 0, 0, 3));
}

TEST_F(MarkupCommandsTest, AHostWindowPolylineIsFlippedAndStyledBlue)
{
    // Host positions: y = 100 from the top.
    Polyline points{Point3D(50, 100, 0), Point3D(350, 100, 0)};
    ASSERT_EQ(Internal()->DrawPolylineOnMFCWindow(points, 2), 1);
    DrawFrames();
    EXPECT_TRUE(ColourNear(200, 100, 0, 0, 255));
    // Without the flip, the line would appear as far from the bottom as it should be from the top,
    // so that row is checked to be free of blue.
    EXPECT_FALSE(ColourNear(200, HEIGHT - 100, 0, 0, 255, 3));
}

TEST_F(MarkupCommandsTest, AWindowPolylineUsesTheLayersOwnCoordinates)
{
    ClearToBlack();
    // Window coordinates: y = 50 from the bottom, so 250 from the top.
    Polyline points{Point3D(50, 50, 0), Point3D(350, 50, 0)};
    ASSERT_EQ(Internal()->DrawPolylineOnWindow(points), 1);
    DrawFrames();
    EXPECT_TRUE(ColourNear(200, HEIGHT - 50, 255, 255, 255));
    // Row 50 from the top is where the line would be if this command flipped y as the
    // host-position commands do.
    EXPECT_FALSE(ColourNear(200, 50, 255, 255, 255, 3));

    Internal()->ClearPolylineOnWindow();
    DrawFrames();
    EXPECT_FALSE(ColourNear(200, HEIGHT - 50, 255, 255, 255, 3));
}

} // namespace
