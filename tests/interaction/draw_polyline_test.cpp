// Clicking a polygon: vertices from left presses, the rubber band, the closing snap, the drawing
// in "constructpolyline" and the polygon handed to the host.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>

#include "OperatorTestSupport.h"
#include "interaction/OpDrawPolyline.h"

namespace
{

using osgGA::GUIEventAdapter;

// The scene is declared before op, so members are torn down in reverse: the operator is released
// while the viewer and markup layer it draws into still exist. Keep that order when adding
// members.
class DrawPolyline : public ::testing::Test
{
protected:
    void SetUp() override { op = new Grafel::OpDrawPolyline(scene.viewer.get()); }

    // Passes on the operator's own return value, which says whether the event was consumed, not
    // whether it changed the polygon: a later press adds a vertex and still gives false.
    bool Handle(const osg::ref_ptr<GUIEventAdapter>& event) { return op->handle(*event, *scene.viewer); }
    /// The one geometry drawn, null when nothing is drawn.
    osg::Geometry* Drawn() const
    {
        osg::Group* group = op->GetPolylineGroup();
        // A group with two or more children also gives null, so a stale drawing left beside a new
        // one fails the tests instead of going unnoticed.
        if (!group || group->getNumChildren() != 1)
            return nullptr;
        osg::Geode* geode = group->getChild(0)->asGeode();
        return geode && geode->getNumDrawables() == 1 ? geode->getDrawable(0)->asGeometry() : nullptr;
    }
    // Needs a drawing: Drawn() is dereferenced without a check, so assert that it is not null
    // first. A result of 0 means that the state set holds no line width.
    float DrawnWidth() const
    {
        auto* width = dynamic_cast<osg::LineWidth*>(
            Drawn()->getStateSet()->getAttribute(osg::StateAttribute::LINEWIDTH));
        return width ? width->getWidth() : 0.0f;
    }
    std::vector<osg::Vec3f> DrawnVertices() const
    {
        auto* vertices = dynamic_cast<osg::Vec3Array*>(Drawn()->getVertexArray());
        // Copies the vertices, so a band kept by a test stays valid when the next event changes or
        // replaces the geometry.
        return std::vector<osg::Vec3f>(vertices->begin(), vertices->end());
    }

    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OpDrawPolyline> op;
};

TEST_F(DrawPolyline, SharesOneGroupUnderTheMarkupLayer)
{
    ASSERT_NE(op->GetPolylineGroup(), nullptr);
    EXPECT_EQ(op->GetPolylineGroup()->getName(), "constructpolyline");
    EXPECT_EQ(op->GetPolylineGroup()->getParent(0), scene.markupLayer.get());
    // A second operator on the same viewer must find the existing group instead of adding another,
    // hence the single child of the markup layer below.
    osg::ref_ptr<Grafel::OpDrawPolyline> second = new Grafel::OpDrawPolyline(scene.viewer.get());
    EXPECT_EQ(second->GetPolylineGroup(), op->GetPolylineGroup());
    EXPECT_EQ(scene.markupLayer->getNumChildren(), 1u);
    EXPECT_STREQ(op->GetName(), "OpDrawPolyline");
    // A new operator counts as finished before any press. That is why a press starts a polygon and
    // a move is ignored in this state.
    EXPECT_TRUE(op->IsFinished());
}

TEST_F(DrawPolyline, FirstPressIsConsumedAndShowsNothingLaterPressesDrawThinSegments)
{
    EXPECT_TRUE(Handle(scene.LeftPress(100, 100)));
    // One vertex makes no segment, so the group stays empty until the second press.
    EXPECT_EQ(Drawn(), nullptr);
    ASSERT_EQ(op->GetPoints().size(), 1u);
    EXPECT_NEAR(op->GetPoints()[0].x(), 100.0f, 1e-3f);
    EXPECT_NEAR(op->GetPoints()[0].y(), 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(op->GetPoints()[0].z(), 0.1f);

    // Only the press that starts a polygon is consumed; this one returns false although it adds
    // the second vertex.
    EXPECT_FALSE(Handle(scene.LeftPress(200, 100)));
    ASSERT_NE(Drawn(), nullptr);
    EXPECT_EQ(DrawnVertices().size(), 2u);
    EXPECT_FLOAT_EQ(DrawnWidth(), 1.0f);
    EXPECT_FALSE(op->IsFinished());
    for (const osg::Vec3f& vertex : op->GetPoints())
        EXPECT_FLOAT_EQ(vertex.z(), 0.1f);
}

TEST_F(DrawPolyline, RubberBandFollowsTheMouseAndSnapsShutNearTheFirstVertex)
{
    EXPECT_FALSE(Handle(scene.Move(50, 50))) << "no polygon yet, but a new operator is finished";
    Handle(scene.LeftPress(100, 100));
    Handle(scene.LeftPress(200, 100));

    // (200, 200) is about 141 pixels from the first vertex, far outside the snap distance, so the
    // band ends at the mouse: two set vertices plus the moving end make three.
    EXPECT_TRUE(Handle(scene.Move(200, 200)));
    std::vector<osg::Vec3f> band = DrawnVertices();
    ASSERT_EQ(band.size(), 3u);
    EXPECT_NEAR(band[2].x(), 200.0f, 1e-3f);
    EXPECT_NEAR(band[2].y(), 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(DrawnWidth(), 1.0f);
    EXPECT_EQ(op->GetPoints().size(), 2u) << "the band does not add vertices";

    // 9 pixels away: inside the snap distance, outside the closing distance.
    EXPECT_TRUE(Handle(scene.Move(109, 100)));
    band = DrawnVertices();
    ASSERT_EQ(band.size(), 3u);
    // Exact equality is intended: the snapped end is the first vertex itself, not the mouse
    // position at x = 109. The width of 2 marks the shut outline before any press closes it.
    EXPECT_EQ(band[2], band[0]);
    EXPECT_FLOAT_EQ(DrawnWidth(), 2.0f);
}

TEST_F(DrawPolyline, PressNearTheFirstVertexClosesThePolygon)
{
    Handle(scene.LeftPress(100, 100));
    Handle(scene.LeftPress(200, 100));
    Handle(scene.LeftPress(200, 200));
    Handle(scene.LeftPress(100, 200));
    // The offset (3, 3) is about 4.24 pixels, less than the closing distance of 5, so this press
    // closes the polygon instead of adding a vertex at (103, 103).
    EXPECT_FALSE(Handle(scene.LeftPress(103, 103)));

    EXPECT_TRUE(op->IsFinished());
    // Four clicked corners plus a repeat of the first one, which ends the closed ring.
    ASSERT_EQ(op->GetPoints().size(), 5u);
    EXPECT_EQ(op->GetPoints().back(), op->GetPoints().front());
    EXPECT_FLOAT_EQ(DrawnWidth(), 2.0f);
    EXPECT_FALSE(Handle(scene.Move(150, 150))) << "moves are not handled once closed";
    EXPECT_EQ(DrawnVertices().size(), 5u);

    // The list starts with an unrelated point to show that GetPolyline replaces the contents: the
    // result has 5 points, not 6.
    std::vector<Point2D> polygon{Point2D(9, 9)};
    op->GetPolyline(polygon);
    ASSERT_EQ(polygon.size(), 5u);
    EXPECT_NEAR(polygon[2].x(), 200.0, 1e-3);
    EXPECT_NEAR(polygon[2].y(), 200.0, 1e-3);
    EXPECT_EQ(polygon[4], polygon[0]);
}

TEST_F(DrawPolyline, PressAtTheFirstVertexWithOneVertexClosesADegeneratePolygon)
{
    Handle(scene.LeftPress(100, 100));
    // Four pixels away is within the closing distance, and no minimum number of vertices is
    // required, so the result is one point stored twice. Users of the polygon must cope with that.
    Handle(scene.LeftPress(104, 100));
    std::vector<Point2D> polygon;
    op->GetPolyline(polygon);
    ASSERT_EQ(polygon.size(), 2u);
    EXPECT_EQ(polygon[0], polygon[1]);
}

TEST_F(DrawPolyline, PressAfterClosingStartsAFreshPolygon)
{
    Handle(scene.LeftPress(100, 100));
    Handle(scene.LeftPress(200, 100));
    Handle(scene.LeftPress(101, 101));
    ASSERT_TRUE(op->IsFinished());

    // The operator is finished, so this counts as a first press again: it is consumed, drops the
    // three stored points and leaves one new vertex with nothing drawn.
    EXPECT_TRUE(Handle(scene.LeftPress(300, 250)));
    EXPECT_EQ(Drawn(), nullptr) << "the closed drawing is gone";
    ASSERT_EQ(op->GetPoints().size(), 1u);
    EXPECT_NEAR(op->GetPoints()[0].x(), 300.0f, 1e-3f);
}

TEST_F(DrawPolyline, OpenPolygonYieldsNothing)
{
    Handle(scene.LeftPress(100, 100));
    Handle(scene.LeftPress(200, 100));
    // The output is emptied even when the polygon is still open, so a caller never mistakes old
    // points for a result.
    std::vector<Point2D> polygon{Point2D(1, 1)};
    op->GetPolyline(polygon);
    EXPECT_TRUE(polygon.empty());
}

TEST_F(DrawPolyline, OtherButtonsReleasesAndDragsChangeNothing)
{
    Handle(scene.LeftPress(100, 100));
    const int left = GUIEventAdapter::LEFT_MOUSE_BUTTON;
    const int right = GUIEventAdapter::RIGHT_MOUSE_BUTTON;
    const int middle = GUIEventAdapter::MIDDLE_MOUSE_BUTTON;
    // The third event is a left press with the right button down as well; it must be refused too,
    // so testing only which button changed would not be enough.
    for (auto event : {scene.Event(GUIEventAdapter::PUSH, 200, 100, right, right),
                       scene.Event(GUIEventAdapter::PUSH, 200, 100, middle, middle),
                       scene.Event(GUIEventAdapter::PUSH, 200, 100, left, left | right),
                       scene.LeftRelease(200, 100), scene.LeftDrag(200, 100)})
        EXPECT_FALSE(Handle(event));
    EXPECT_EQ(op->GetPoints().size(), 1u);
}

TEST_F(DrawPolyline, EventAlreadyHandledIsIgnored)
{
    osg::ref_ptr<GUIEventAdapter> press = scene.LeftPress(100, 100);
    press->setHandled(true);
    EXPECT_FALSE(Handle(press));
    EXPECT_TRUE(op->GetPoints().empty());
}

TEST_F(DrawPolyline, DestroyingTheOperatorClearsItsDrawing)
{
    Handle(scene.LeftPress(100, 100));
    Handle(scene.LeftPress(200, 100));
    // This reference keeps the group reachable for the checks after the operator is gone.
    osg::ref_ptr<osg::Group> group = op->GetPolylineGroup();
    ASSERT_EQ(group->getNumChildren(), 1u);
    // op is the only reference held by the test, so clearing it runs the destructor, which must
    // remove the drawing but leave the shared group for other operators.
    op = nullptr;
    EXPECT_EQ(group->getNumChildren(), 0u);
    EXPECT_EQ(group->getNumParents(), 1u) << "the group itself stays in the markup layer";
}

TEST(DrawPolylineWithoutViewer, IgnoresPresses)
{
    osg::ref_ptr<Grafel::OpDrawPolyline> op = new Grafel::OpDrawPolyline(nullptr);
    GrafelTest::OperatorScene scene;
    // The event comes with a working viewer, so the refusal stems from the null viewer given to
    // the constructor.
    EXPECT_FALSE(op->handle(*scene.LeftPress(1, 1), *scene.viewer));
    EXPECT_TRUE(op->GetPoints().empty());
}

} // namespace

namespace
{

using GrafelTest::OffsetCase;

// The closing radius and the rubber band's snap, at their boundaries. In a 512-pixel scene a pixel
// is a world unit and the round trip between them is exact, so the distances are the offsets'.
class DrawPolylineThresholds : public ::testing::TestWithParam<OffsetCase>
{
protected:
    DrawPolylineThresholds() : scene(512, 512) {}
    void SetUp() override
    {
        op = new Grafel::OpDrawPolyline(scene.viewer.get());
        // The second and third corners lie 200 and about 283 pixels from the first, so neither
        // closes the polygon and each test starts with three open vertices.
        for (const osg::Vec2f& corner : {osg::Vec2f(100, 100), osg::Vec2f(300, 100), osg::Vec2f(300, 300)})
            op->handle(*scene.LeftPress(corner.x(), corner.y()), *scene.viewer);
        ASSERT_EQ(op->GetPoints().size(), 3u);
    }

    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OpDrawPolyline> op;
};

using ClosingRadius = DrawPolylineThresholds;
using RubberBandSnap = DrawPolylineThresholds;

// Both suite names are aliases of one fixture, which lets each be instantiated with its own
// radius.
TEST_P(ClosingRadius, APressCloserThanFivePixelsToTheFirstVertexClosesThePolygon)
{
    const OffsetCase& c = GetParam();
    op->handle(*scene.LeftPress(100 + c.dx, 100 + c.dy), *scene.viewer);

    EXPECT_EQ(op->IsFinished(), c.within);
    // The count is four in both outcomes: a near press appends a copy of the first vertex, a far
    // one appends the pressed position. Only the last point tells them apart.
    ASSERT_EQ(op->GetPoints().size(), 4u);
    if (c.within)
        EXPECT_EQ(op->GetPoints().back(), op->GetPoints().front());
    else
        EXPECT_NEAR((op->GetPoints().back() - osg::Vec3f(100 + c.dx, 100 + c.dy, 0.1f)).length(), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Boundary, ClosingRadius,
                         ::testing::ValuesIn(GrafelTest::StrictRadiusCases(5.0f)),
                         GrafelTest::OffsetCaseName);

TEST_P(RubberBandSnap, TheBandSnapsOntoTheFirstVertexCloserThanTenPixels)
{
    const OffsetCase& c = GetParam();
    // A move is consumed while the polygon is open, whether or not the band snaps.
    EXPECT_TRUE(op->handle(*scene.Move(100 + c.dx, 100 + c.dy), *scene.viewer));

    osg::Group* group = op->GetPolylineGroup();
    ASSERT_EQ(group->getNumChildren(), 1u);
    const osg::Geometry* band = group->getChild(0)->asGeode()->getDrawable(0)->asGeometry();
    const auto* vertices = dynamic_cast<const osg::Vec3Array*>(band->getVertexArray());
    // Three set vertices plus the loose end of the band.
    ASSERT_EQ(vertices->size(), 4u);
    const osg::Vec3f end = vertices->back();
    if (c.within)
        EXPECT_EQ(end, vertices->front());
    else
        EXPECT_NEAR((end - osg::Vec3f(100 + c.dx, 100 + c.dy, 0.1f)).length(), 0.0f, 1e-4f);
    EXPECT_FALSE(op->IsFinished()) << "the band closes nothing";
}

INSTANTIATE_TEST_SUITE_P(Boundary, RubberBandSnap,
                         ::testing::ValuesIn(GrafelTest::StrictRadiusCases(10.0f)),
                         GrafelTest::OffsetCaseName);

} // namespace
