// The markup-mouse operator: the stored mouse position in host coordinates and the arrow cursor.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>

#include "OperatorTestSupport.h"
#include "interaction/OpMarkupMouse.h"

namespace
{

using osgGA::GUIEventAdapter;

// Fixture for the tests that work in a 400 by 300 scene. The operator is built in SetUp from the
// scene's viewer. Because scene is declared before op, op is destroyed first, while the viewer and
// layers it was given still exist.
class MarkupMouse : public ::testing::Test
{
protected:
    MarkupMouse() : scene(400, 300) {}
    void SetUp() override { op = new Grafel::OpMarkupMouse(scene.viewer.get()); }

    bool Handle(const osg::ref_ptr<GUIEventAdapter>& event) { return op->handle(*event, *scene.viewer); }
    // Child 0 of the switch is the arrow, so its switch value alone tells whether the arrow is
    // shown.
    bool ArrowShown() const { return op->GetCursorSwitch()->getValue(0); }
    // The arrow's tip is the local origin of its outline, so the translation of the transform is
    // the tip's position.
    osg::Vec3d ArrowTip() const { return op->GetCursorTransform()->getMatrix().getTrans(); }
    // Returns a copy, so a value read before an event does not change with the operator's stored
    // position.
    osg::Vec2i Position() { return *op->GetMousePosRef(); }

    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OpMarkupMouse> op;
};

TEST_F(MarkupMouse, BuildsTheArrowInTheWindowLayer)
{
    osg::Switch* cursor = op->GetCursorSwitch();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->getName(), "MarkupMouse");
    // An assertion rather than an expectation, because getChild(0) below needs the child to exist.
    ASSERT_EQ(scene.windowLayer->getNumChildren(), 1u);
    EXPECT_EQ(scene.windowLayer->getChild(0), cursor);
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(ArrowTip(), osg::Vec3d(0, 0, 0));

    osg::Geode* geode = op->GetCursorTransform()->getChild(0)->asGeode();
    ASSERT_NE(geode, nullptr);
    ASSERT_EQ(geode->getNumDrawables(), 2u);
    osg::Geometry* outline = geode->getDrawable(0)->asGeometry();
    auto* vertices = dynamic_cast<osg::Vec3Array*>(outline->getVertexArray());
    ASSERT_EQ(vertices->size(), 7u);
    EXPECT_EQ((*vertices)[3], osg::Vec3(0, 0, 0)) << "the tip";
    // Negative y lies below the tip: layer coordinates grow upwards, so the arrow's body hangs
    // down from the mouse position.
    EXPECT_EQ((*vertices)[6], osg::Vec3(8, -20, 0));
    EXPECT_EQ(outline->getPrimitiveSet(0)->getMode(), static_cast<GLenum>(GL_LINE_LOOP));
    // The mode is compared exactly, so a value that also carried the ON bit would fail here.
    EXPECT_EQ(outline->getStateSet()->getMode(GL_LINE_SMOOTH), osg::StateAttribute::OVERRIDE);
    // The tessellator turned the concave fill into triangles.
    osg::Geometry* fill = geode->getDrawable(1)->asGeometry();
    ASSERT_GT(fill->getNumPrimitiveSets(), 0u);
    EXPECT_NE(fill->getPrimitiveSet(0)->getMode(), static_cast<GLenum>(GL_POLYGON));
    EXPECT_STREQ(op->GetName(), "OpMarkupMouse");
}

TEST_F(MarkupMouse, StartsAtTheOrigin)
{
    EXPECT_EQ(Position(), osg::Vec2i(0, 0));
}

TEST(MarkupMousePosition, MovesAndDragsStoreHostCoordinates)
{
    GrafelTest::OperatorScene scene(300, 200);
    osg::ref_ptr<Grafel::OpMarkupMouse> op = new Grafel::OpMarkupMouse(scene.viewer.get());
    // Events count y from the bottom, the stored position from the top. 200 - 30.5 = 169.5 is cut
    // to 169, and 12.9 to 12. Cutting y before the flip would give 170.
    EXPECT_FALSE(op->handle(*scene.Move(12.9f, 30.5f), *scene.viewer));
    EXPECT_EQ(*op->GetMousePosRef(), osg::Vec2i(12, 169));

    // The move above has hidden the arrow, so it must be shown again before the drag can prove
    // that it leaves the arrow alone.
    op->ShowMouse(50, 50);
    EXPECT_FALSE(op->handle(*scene.LeftDrag(40.2f, 100.0f), *scene.viewer));
    EXPECT_EQ(*op->GetMousePosRef(), osg::Vec2i(40, 100));
    EXPECT_TRUE(op->GetCursorSwitch()->getValue(0)) << "a drag leaves the arrow shown";
}

TEST_F(MarkupMouse, ShowMousePlacesTheTipInBottomUpPixels)
{
    // A new operator shows its arrow already, so a move hides it first; otherwise ShowMouse would
    // have no visible effect to test.
    Handle(scene.Move(5, 5));
    ASSERT_FALSE(ArrowShown());
    op->ShowMouse(100, 50);
    EXPECT_TRUE(ArrowShown());
    // ShowMouse takes y from the top, the layer wants it from the bottom: 300 - 50 = 250.
    EXPECT_EQ(ArrowTip(), osg::Vec3d(100, 250, 0));

    EXPECT_FALSE(Handle(scene.Move(7, 7)));
    EXPECT_FALSE(ArrowShown());
    op->ShowMouse(10, 290);
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(ArrowTip(), osg::Vec3d(10, 10, 0));
}

TEST_F(MarkupMouse, EventAlreadyHandledChangesNothing)
{
    op->ShowMouse(100, 50);
    osg::ref_ptr<GUIEventAdapter> move = scene.Move(20, 20);
    move->setHandled(true);
    EXPECT_FALSE(Handle(move));
    // Still the origin after ShowMouse(100, 50) too: placing the arrow does not write the stored
    // position.
    EXPECT_EQ(Position(), osg::Vec2i(0, 0));
    EXPECT_TRUE(ArrowShown());
}

TEST_F(MarkupMouse, NeverConsumesAndIgnoresOtherEvents)
{
    for (auto event : {scene.LeftPress(20, 20), scene.LeftRelease(20, 20), scene.Event(GUIEventAdapter::KEYDOWN, 20, 20),
                       scene.Event(GUIEventAdapter::SCROLL, 20, 20), scene.Event(GUIEventAdapter::FRAME, 20, 20)})
        EXPECT_FALSE(Handle(event));
    // Had one of these events stored its place, the position would be (20, 280).
    EXPECT_EQ(Position(), osg::Vec2i(0, 0));
}

TEST(MarkupMouseWithoutLayer, KeepsThePositionWithoutACursor)
{
    GrafelTest::OperatorScene scene;
    // Built without a viewer, the operator has no layer to hang a cursor in. ShowMouse must then
    // cope with the null switch, while moves still store the position: 300 - 40 = 260.
    osg::ref_ptr<Grafel::OpMarkupMouse> bare = new Grafel::OpMarkupMouse;
    EXPECT_EQ(bare->GetCursorSwitch(), nullptr);
    bare->ShowMouse(10, 10);
    EXPECT_FALSE(bare->handle(*scene.Move(30, 40), *scene.viewer));
    EXPECT_EQ(*bare->GetMousePosRef(), osg::Vec2i(30, 260));
}

TEST(MarkupMouseLifetime, LeavesTheCursorInTheLayer)
{
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OpMarkupMouse> op = new Grafel::OpMarkupMouse(scene.viewer.get());
    // Drops the test's reference to the operator. The layer holds its own reference to the cursor,
    // so the switch stays a child of it.
    op = nullptr;
    EXPECT_EQ(scene.windowLayer->getNumChildren(), 1u);
}

} // namespace
