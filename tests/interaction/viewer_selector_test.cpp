// The hover selector on a viewer without a window: an orthographic camera whose world x and y
// are window pixels (400 × 300) and whose window depth is the distance in front of the eye.

#include <gtest/gtest.h>

#include <osg/Group>
#include <osgGA/GUIActionAdapter>
#include <osgGA/GUIEventAdapter>

#include "KWV3D_Viewer.h"
#include "PickTestSupport.h"
#include "view/toolkit/SceneLookup.h"
#include "interaction/ViewerSelector.h"

namespace
{

using PickTest::CountingObject;
using PickTest::MakeGeometry;

/// An action adapter that is no view.
struct NoView : public osgGA::GUIActionAdapter
{
    // These are pure virtual in the base class, so they need bodies before a NoView can be
    // created. They do nothing, as the selector is expected to turn the adapter away.
    void requestRedraw() override {}
    void requestContinuousUpdate(bool) override {}
    void requestWarpPointer(float, float) override {}
};

// Tests hang objects under the model group, place the mouse and call Hover(), which runs one
// detection directly. The counting objects record how often they were highlighted and
// unhighlighted, so repeated or missing calls show up.
class ViewerSelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = new Grafel::KWV3D_Viewer;
        root = new osg::Group;
        model = new osg::Group;
        model->setNodeMask(4);
        root->addChild(model.get());
        viewer->setSceneData(root.get());
        osg::Camera* camera = viewer->getCamera();
        camera->setViewport(0, 0, 400, 300);
        // With near 0, far 1 and an identity view looking down -z, a vertex at z = -0.3 gets
        // window depth 0.3. Tests can therefore write positions and depths as plain numbers.
        camera->setProjectionMatrixAsOrtho(0, 400, 0, 300, 0, 1);
        camera->setViewMatrix(osg::Matrix::identity());
        selector = new ViewerSelector(viewer.get());
        mouse = new osgGA::GUIEventAdapter;
        // The mouse starts in mid-window, which is why many tests place their objects at or near
        // (200, 150).
        MoveMouse(200, 150);
    }

    void MoveMouse(float x, float y)
    {
        mouse->setX(x);
        mouse->setY(y);
    }

    /// A scene object drawing one point at window (x, y) and window depth `depth`.
    CountingObject* AddPointObject(int type, float x, float y, double depth)
    {
        // The depth is negated because the camera looks along -z: a depth of 0.5 in front of the
        // eye means z = -0.5.
        return Add(new CountingObject(type, MakeGeometry(GL_POINTS, {osg::Vec3(x, y, float(-depth))}).get()));
    }

    /// A scene object drawing a square around window (x, y) at window depth `depth`.
    CountingObject* AddSquareObject(int type, float x, float y, double depth)
    {
        // The square reaches 20 pixels to each side, so one placed at (200, 150) covers x 180 to
        // 220 and y 130 to 170.
        const float z = float(-depth);
        return Add(new CountingObject(
            type, MakeGeometry(GL_QUADS, {{x - 20, y - 20, z}, {x + 20, y - 20, z}, {x + 20, y + 20, z}, {x - 20, y + 20, z}})
                      .get()));
    }

    // The model group holds the reference that keeps the object alive. The returned plain pointer
    // is good for as long as the object stays in the model.
    CountingObject* Add(CountingObject* object)
    {
        model->addChild(object);
        return object;
    }

    bool Hover() { return selector->DetectDynamicObject(*mouse, *viewer); }

    osg::ref_ptr<Grafel::KWV3D_Viewer> viewer;
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::Group> model;
    osg::ref_ptr<ViewerSelector> selector;
    osg::ref_ptr<osgGA::GUIEventAdapter> mouse;
};

TEST_F(ViewerSelectorTest, StartsEmpty)
{
    EXPECT_EQ(selector->GetSelectedCount(), 0);
    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);
    EXPECT_FALSE(selector->IsPointPicked());
    // The unset point is the origin, which could also be a real pick, so IsPointPicked is needed
    // to tell the two apart.
    EXPECT_EQ(selector->GetPickedPoint(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(selector->GetPickedDir(), osg::Vec3d(0, 0, 0));
    // -1 has all bits set, so at the start the mask admits a surface type with at least one bit
    // set.
    EXPECT_EQ(selector->GetKindMask(), -1);
}

TEST_F(ViewerSelectorTest, HoverWithAnActionAdapterThatIsNoViewChangesNothing)
{
    CountingObject* object = AddPointObject(1, 200, 150, 0.5);
    // Fills the list beforehand, as staying unchanged could not be told from an empty list. Adding
    // also makes the object the detected one, but without highlighting it.
    selector->AddSelected(object);
    NoView noView;

    EXPECT_FALSE(selector->DetectDynamicObject(*mouse, noView));

    EXPECT_EQ(selector->GetSelectedCount(), 1);
    EXPECT_EQ(selector->GetDynamicDetectedObject(), object);
    EXPECT_EQ(object->highlights, 0);
}

TEST_F(ViewerSelectorTest, HoverHighlightsTheNearestLineWorkOnce)
{
    // Both points lie within two pixels of the mouse. The farther one is added first, so taking
    // the first child instead of the nearest would fail.
    CountingObject* far = AddPointObject(2, 202, 151, 0.8);
    CountingObject* near = AddPointObject(1, 198, 149, 0.3);

    EXPECT_FALSE(Hover());
    // The second hover finds the same object again and must not highlight it a second time.
    EXPECT_FALSE(Hover());

    EXPECT_EQ(selector->GetDynamicDetectedObject(), near);
    EXPECT_EQ(near->highlights, 1);
    EXPECT_EQ(far->highlights, 0);
    ASSERT_EQ(selector->GetSelectedCount(), 1);
    EXPECT_EQ(selector->GetSelected(0), near);
}

TEST_F(ViewerSelectorTest, ObjectsAtTiedDepthsAreAllListed)
{
    CountingObject* first = AddPointObject(1, 200, 150, 0.5);
    // The depths differ by 0.0000005, little enough to count as equal. Both objects are listed,
    // but just one of them becomes the detected object and gets the highlight.
    CountingObject* second = AddPointObject(2, 201, 150, 0.5000005);

    Hover();

    EXPECT_EQ(selector->GetSelectedCount(), 2);
    EXPECT_TRUE(selector->IsSelected(first));
    EXPECT_TRUE(selector->IsSelected(second));
    EXPECT_EQ(selector->GetDynamicDetectedObject(), first);
    EXPECT_EQ(first->highlights, 1);
    EXPECT_EQ(second->highlights, 0);
}

TEST_F(ViewerSelectorTest, LineWorkOfOtherTypesIsPassedOver)
{
    // Both points lie exactly under the mouse, so their types 3 and 0 are what rules them out. The
    // other tests show types 1 and 2 being accepted.
    AddPointObject(3, 200, 150, 0.5);
    AddPointObject(0, 200, 150, 0.6);

    Hover();

    EXPECT_EQ(selector->GetSelectedCount(), 0);
    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);
}

TEST_F(ViewerSelectorTest, NearerSurfaceReplacesLineWorkWhateverItsType)
{
    CountingObject* line = AddPointObject(1, 200, 150, 0.5);
    CountingObject* surface = AddSquareObject(4, 200, 150, 0.2);
    // The surface's type 4 shares a bit with mask 4. Its type would not do for line work, but a
    // surface is judged by the mask instead.
    selector->SetKindMask(4);

    Hover();

    ASSERT_EQ(selector->GetSelectedCount(), 1);
    // The line at depth 0.5 would have been found alone. The surface at 0.2 covers it, so it takes
    // the line's place in the list rather than joining it.
    EXPECT_EQ(selector->GetSelected(0), surface);
    EXPECT_EQ(selector->GetDynamicDetectedObject(), surface);
    EXPECT_EQ(surface->highlights, 1);
    EXPECT_EQ(line->highlights, 0);
}

TEST_F(ViewerSelectorTest, SurfaceOutsideTheKindMaskClearsTheHighlight)
{
    CountingObject* line = AddPointObject(1, 100, 100, 0.5);
    // Type 0 has no bits, so it matches no mask, not even the initial -1.
    CountingObject* surface = AddSquareObject(0, 300, 200, 0.2);
    MoveMouse(100, 100);
    Hover();
    ASSERT_EQ(selector->GetDynamicDetectedObject(), line);

    // The surface is in front but may not be highlighted, so the line loses its highlight and
    // nothing gets one. The surface is still listed: the list and the detected object can differ.
    MoveMouse(300, 200);
    Hover();

    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);
    EXPECT_EQ(line->unhighlights, 1);
    EXPECT_EQ(surface->highlights, 0);
    ASSERT_EQ(selector->GetSelectedCount(), 1);
    EXPECT_EQ(selector->GetSelected(0), surface);
}

TEST_F(ViewerSelectorTest, FartherSurfaceLeavesTheLineWork)
{
    CountingObject* line = AddPointObject(1, 200, 150, 0.2);
    // At depth 0.7 the surface lies behind the line at 0.2. Its type 1 would pass the mask, so
    // depth alone keeps it out.
    AddSquareObject(1, 200, 150, 0.7);

    Hover();

    EXPECT_EQ(selector->GetDynamicDetectedObject(), line);
    ASSERT_EQ(selector->GetSelectedCount(), 1);
    EXPECT_EQ(selector->GetSelected(0), line);
}

TEST_F(ViewerSelectorTest, MovingToAnotherObjectMovesTheHighlight)
{
    CountingObject* a = AddPointObject(1, 100, 100, 0.5);
    CountingObject* b = AddPointObject(2, 300, 200, 0.5);
    MoveMouse(100, 100);
    Hover();
    MoveMouse(300, 200);
    Hover();
    // Nothing is drawn near (10, 10). Hovering there must take the highlight from the last object
    // and empty the list.
    MoveMouse(10, 10);
    Hover();

    EXPECT_EQ(a->highlights, 1);
    EXPECT_EQ(a->unhighlights, 1);
    EXPECT_EQ(b->highlights, 1);
    EXPECT_EQ(b->unhighlights, 1);
    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);
    EXPECT_EQ(selector->GetSelectedCount(), 0);
}

TEST_F(ViewerSelectorTest, UnlightSwitchesTheHoverHighlightOffOnce)
{
    CountingObject* object = AddPointObject(1, 200, 150, 0.5);
    // Called before anything was detected, this must simply do nothing.
    selector->UnlightDynamicDetectedObject();
    Hover();

    selector->UnlightDynamicDetectedObject();
    // The first call has already forgotten the object, so this one must not unhighlight it again;
    // the count stays at 1.
    selector->UnlightDynamicDetectedObject();

    EXPECT_EQ(object->unhighlights, 1);
    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);
}

TEST_F(ViewerSelectorTest, DetectedObjectReleasedByTheSceneIsForgotten)
{
    CountingObject* object = AddPointObject(1, 200, 150, 0.5);
    Hover();
    ASSERT_EQ(selector->GetDynamicDetectedObject(), object);

    // The model held the reference that kept the object alive, so this destroys it. The selector
    // must notice rather than keep the object or its old address, and the local pointer is no
    // longer usable either.
    model->removeChildren(0, model->getNumChildren());

    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);
    // With the object gone there is nothing to unhighlight, and the call must not reach for it.
    selector->UnlightDynamicDetectedObject();
}

TEST_F(ViewerSelectorTest, ListOperations)
{
    CountingObject* a = AddPointObject(1, 10, 10, 0.5);
    CountingObject* b = AddPointObject(1, 20, 20, 0.5);
    selector->AddSelected(a);
    selector->AddSelected(b);
    // The repeat and the null are both ignored. The repeat does not make a the detected object
    // again either, so b, the last one really added, stays.
    selector->AddSelected(a);
    selector->AddSelected(nullptr);

    EXPECT_EQ(selector->GetSelectedCount(), 2);
    EXPECT_EQ(selector->GetSelected(0), a);
    EXPECT_EQ(selector->GetSelected(1), b);
    EXPECT_EQ(selector->GetSelected(-1), nullptr);
    EXPECT_EQ(selector->GetSelected(2), nullptr);
    EXPECT_TRUE(selector->IsSelected(nullptr));
    EXPECT_EQ(selector->GetDynamicDetectedObject(), b);
    // Adding an object is enough to set this flag, even though no point was given.
    EXPECT_TRUE(selector->IsPointPicked());
    EXPECT_EQ(a->highlights + b->highlights, 0);

    // Clearing forgets the detected object without switching its highlight off, so callers who
    // want that must call UnlightDynamicDetectedObject first.
    selector->ClearSelection();
    EXPECT_EQ(selector->GetSelectedCount(), 0);
    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);
    EXPECT_FALSE(selector->IsPointPicked());
    EXPECT_EQ(b->unhighlights, 0);
}

TEST_F(ViewerSelectorTest, PointAndDirectionSetters)
{
    // A direction alone does not count as a picked point; setting the point does, and it leaves
    // the direction as it was.
    selector->SetPickedDir(osg::Vec3d(0, 0, -1));
    EXPECT_FALSE(selector->IsPointPicked());
    selector->SetPickedPoint(osg::Vec3d(1.25, 2.5, 0.1));
    EXPECT_TRUE(selector->IsPointPicked());
    // The point goes in as doubles and comes back as floats, so the expected values are written as
    // floats to compare exactly.
    EXPECT_EQ(selector->GetPickedPoint(), osg::Vec3f(1.25f, 2.5f, 0.1f));
    EXPECT_EQ(selector->GetPickedDir(), osg::Vec3d(0, 0, -1));
}

TEST_F(ViewerSelectorTest, RectanglePickListsEachNewObjectOnceAndKeepsTheLastPoint)
{
    CountingObject* a = AddPointObject(1, 110, 110, 0.5);
    CountingObject* b = AddSquareObject(2, 150, 150, 0.5);
    // At (390, 290) this point is outside the rectangle from (100, 100) to (200, 200) and must not
    // be listed.
    AddPointObject(1, 390, 290, 0.5);

    // Without a camera there is nothing to pick through, so the list stays empty.
    selector->SelectInRect(nullptr, 100, 100, 200, 200);
    EXPECT_EQ(selector->GetSelectedCount(), 0);

    selector->SelectInRect(viewer->getCamera(), 100, 100, 200, 200);
    // The same pick again finds objects that are already listed. It must add no entries, and the
    // stored point still belongs to the last object added.
    selector->SelectInRect(viewer->getCamera(), 100, 100, 200, 200);

    ASSERT_EQ(selector->GetSelectedCount(), 2);
    EXPECT_TRUE(selector->IsSelected(a));
    EXPECT_TRUE(selector->IsSelected(b));
    EXPECT_TRUE(selector->IsPointPicked());
    // Each pick stores the point of the last object it newly listed, in the drawable's coordinates.
    const osg::Vec3f point = selector->GetPickedPoint();
    // The order in which the two objects are found is not fixed, so the check depends on which
    // came last. The point object has one possible position; on the square just the depth is
    // certain, 0.5 giving z = -0.5.
    const CKWOSGObject* last = selector->GetSelected(1);
    if (last == a)
        EXPECT_EQ(point, osg::Vec3f(110, 110, -0.5f));
    else
        EXPECT_NEAR(point.z(), -0.5f, 1e-5f);
}

TEST_F(ViewerSelectorTest, PickAtMouseAppendsTheFirstObjectNotYetListed)
{
    // Both points are close enough to the mouse to be hit, a in front of b. Repeated clicks on one
    // spot thus work through the objects by depth.
    CountingObject* a = AddPointObject(1, 200, 150, 0.3);
    CountingObject* b = AddPointObject(1, 201, 151, 0.6);

    EXPECT_EQ(selector->SelectAtMouse(nullptr, *mouse), nullptr);
    EXPECT_EQ(selector->SelectAtMouse(viewer->getCamera(), *mouse), a);
    EXPECT_EQ(selector->SelectAtMouse(viewer->getCamera(), *mouse), b);
    // Both objects are listed by now, so nothing new is left to return.
    EXPECT_EQ(selector->SelectAtMouse(viewer->getCamera(), *mouse), nullptr);
    EXPECT_EQ(selector->GetSelectedCount(), 2);
    // Unlike the rectangle pick and AddSelected, this pick leaves the point flag alone.
    EXPECT_FALSE(selector->IsPointPicked());
}

TEST_F(ViewerSelectorTest, SelectedPointMarkerIsReplacedNotAdded)
{
    selector->ShowSelPoint(osg::Vec3f(1, 2, 3), viewer.get());
    // The second call has to remove the first marker, so that a single SelPoint node remains and
    // its centre is the new position.
    selector->ShowSelPoint(osg::Vec3f(4, 5, 6), viewer.get());

    osg::ref_ptr<Grafel::FindNodeVisitor> finder = new Grafel::FindNodeVisitor("SelPoint");
    root->accept(*finder);
    ASSERT_EQ(finder->getFound().size(), 1u);
    EXPECT_EQ(finder->getFirst()->getBound().center(), osg::Vec3f(4, 5, 6));
    // The layer group holding the marker is looked up as well: the second call must reuse it
    // rather than add another.
    finder->setNameToFind("ConstructLayer");
    root->accept(*finder);
    EXPECT_EQ(finder->getFound().size(), 1u);
}

TEST(ViewerSelectorWithoutScene, MarkerNeedsASceneRoot)
{
    osg::ref_ptr<ViewerSelector> selector = new ViewerSelector;
    // A new viewer has no scene data, so the marker has nowhere to hang. The call must leave it
    // that way and not create a root, and a null viewer must be accepted too.
    osg::ref_ptr<Grafel::KWV3D_Viewer> viewer = new Grafel::KWV3D_Viewer;
    selector->ShowSelPoint(osg::Vec3f(1, 2, 3), viewer.get());
    selector->ShowSelPoint(osg::Vec3f(1, 2, 3), nullptr);
    EXPECT_EQ(viewer->getSceneData(), nullptr);
}

} // namespace
