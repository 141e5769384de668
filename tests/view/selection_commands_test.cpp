// The selection and pick commands on a set-up view: the selection list read-outs, selecting,
// highlighting and the commands on the whole selection, the pick by window position and the
// hover selector's read-outs.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Switch>

#include <algorithm>
#include <cstring>
#include <vector>

#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "interaction/KWOSGPickHandler.h"
#include "interaction/SelectionManager.h"
#include "interaction/ViewerSelector.h"
#include "scene/KWOSGObject.h"
#include "support/ViewFixture.h"

namespace
{

// Gives the point a type whose == compares the three coordinates exactly, so one EXPECT_EQ covers
// x, y and z with no tolerance.
osg::Vec3d V(const Point3D& p)
{
    return osg::Vec3d(p.x(), p.y(), p.z());
}

/// A scene object that is in no object table: one point of line work.
class LooseObject : public CKWOSGObject
{
public:
    // Builds the whole object here, as a switch holding a geode holding the geometry. No key is
    // given and nothing is registered, so a lookup by key cannot find the object even while it is
    // selected or drawn.
    explicit LooseObject(const osg::Vec3& point)
    {
        _objectType = 1;
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        // The array copies its one element from the address, so the caller's point need only live
        // until the constructor returns.
        geometry->setVertexArray(new osg::Vec3Array(1, &point));
        geometry->addPrimitiveSet(new osg::DrawArrays(GL_POINTS, 0, 1));
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(geometry.get());
        osg::ref_ptr<osg::Switch> layers = new osg::Switch;
        layers->addChild(geode.get());
        addChild(layers.get());
    }
    // The geometry already exists after construction, so there is nothing left to build and the
    // object hands back itself.
    osg::Node* Build() override { return this; }

protected:
    // Protected because the object is reference counted: it has to be created with new and held in
    // an osg::ref_ptr, and cannot live on the stack.
    ~LooseObject() override = default;
};

// The view is only constructed here, never set up, so each read-out has to answer without a scene.
// PickedPoint returns 0 yet still overwrites its argument: the point goes in as (1, 2, 3) and
// comes out as (0, 0, 0).
TEST(SelectionCommandsBeforeSetUp, AnswerNothingSelected)
{
    CKWGrafel view(nullptr, 0);
    EXPECT_TRUE(view.GetSelVlKeyList().empty());
    EXPECT_EQ(view.NbSelected(), 0);
    EXPECT_EQ(view.SelectedObjVlKey(0), -1);
    EXPECT_EQ(view.PickObject(10, 10, true, false), -1);
    EXPECT_EQ(view.PickedObject(), -1);
    Point3D point(1, 2, 3);
    EXPECT_EQ(view.PickedPoint(point), 0);
    EXPECT_EQ(V(point), osg::Vec3d(0, 0, 0));
}

/// A set-up view looking down on two small lattices side by side (keys 31 and 32).
class SelectionCommandsTest : public ViewFixture
{
protected:
    SelectionCommandsTest() : first(31), second(32)
    {
        SampleLatticeOptions options;
        options.rows = 8;
        options.columns = 8;
        MakeSampleLattice(first, options);
        MakeSampleLattice(second, options);
    }

    void SetUp() override
    {
        ViewFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one must stop by
        // itself before it uses the view.
        if (IsSkipped())
            return;
        // The assertions end SetUp on failure, which matters because the lookup of key 32 below is
        // dereferenced without a check.
        ASSERT_EQ(Internal()->UpdateObjectView(&first, OSG_UPDATE_ALL), 0);
        ASSERT_EQ(Internal()->UpdateObjectView(&second, OSG_UPDATE_ALL), 0);
        // The second lattice sits next to the first, so that each has window positions of its own.
        Object(32)->GetTransform()->setMatrix(osg::Matrix::translate(2000, 0, 0));
        Internal()->SetViewFromPlusZ();
        DrawFrames();
    }

    // Looks the object up anew on each call. The tests dereference the result directly, so they
    // pass only the keys 31 and 32 that SetUp has added.
    CKWOSGObject* Object(int key) const { return Internal()->FindOSGObjectByVlKey(key); }
    SelectionManager* Selection() const { return Internal()->GetSelectionManager(); }

    /// Window position (y from the bottom) of a world point.
    osg::Vec3d ToWindow(const osg::Vec3d& world) const
    {
        // OSG multiplies row vectors from the left, so the steps read in order: world to eye, eye
        // to clip with the division by w, then clip to window pixels. The camera is read at the
        // time of the call, so a position worked out before a view change is stale.
        const osg::Camera* camera = Viewer()->getCamera();
        return world * camera->getViewMatrix() * camera->getProjectionMatrix() *
               camera->getViewport()->computeWindowMatrix();
    }

    /// Window position (y from the bottom) of the centre of a lattice.
    osg::Vec3d CentreOf(int key) const
    {
        CKWOSGObject* object = Object(key);
        // The bound is taken without the object's own transform, so the matrix is applied by hand.
        // For key 32 it adds 2000 to x; without it both centres would land on the same lattice.
        return ToWindow(osg::Vec3d(object->getBound().center()) * object->GetTransform()->getMatrix());
    }

    // The lattices are members because SetUp passes their addresses to the view and a later test
    // reads the visibility back from the first one.
    VLPeriodicLattice first;
    VLPeriodicLattice second;
};

TEST_F(SelectionCommandsTest, NothingSelected)
{
    EXPECT_TRUE(view->GetSelVlKeyList().empty());
    EXPECT_EQ(view->NbSelected(), 0);
    for (int index : {-1, 0, 1})
        EXPECT_EQ(view->SelectedObjVlKey(index), -1) << index;
}

// Selecting 32 a second time neither adds an entry nor moves it to the end, so the list stays 32,
// 31. Valid indices are 0 and 1; 2 and -1 both give -1.
TEST_F(SelectionCommandsTest, SelectedKeysInSelectionOrder)
{
    EXPECT_EQ(view->SelectObject(32), 0);
    EXPECT_EQ(view->SelectObject(31), 0);
    EXPECT_EQ(view->SelectObject(32), 0);

    EXPECT_EQ(view->NbSelected(), 2);
    EXPECT_EQ(view->GetSelVlKeyList(), (std::vector<int>{32, 31}));
    EXPECT_EQ(view->SelectedObjVlKey(0), 32);
    EXPECT_EQ(view->SelectedObjVlKey(1), 31);
    EXPECT_EQ(view->SelectedObjVlKey(2), -1);
    EXPECT_EQ(view->SelectedObjVlKey(-1), -1);
    EXPECT_TRUE(Object(31)->IsHighlighted());
}

TEST_F(SelectionCommandsTest, SelectingAnUnknownKeyChangesNothing)
{
    const unsigned frame = FrameNumber();
    // The return value is 0 for a known key as well, so it does not tell whether anything was
    // selected. The count and the unchanged frame number after Render show that nothing happened.
    EXPECT_EQ(view->SelectObject(99), 0);
    EXPECT_EQ(view->NbSelected(), 0);
    CKWGrafel::Render(view.get());
    EXPECT_EQ(FrameNumber(), frame);
}

// The reference taken while nothing was selected shows 31 after the second call, because both
// calls return the same vector. A caller that needs an earlier state must copy the list.
TEST_F(SelectionCommandsTest, KeyListIsOneListRefilledByEveryCall)
{
    const std::vector<int>& earlier = view->GetSelVlKeyList();
    view->SelectObject(31);
    const std::vector<int>& later = view->GetSelVlKeyList();

    EXPECT_EQ(&earlier, &later);
    EXPECT_EQ(earlier, (std::vector<int>{31}));
}

TEST_F(SelectionCommandsTest, SelectedObjectOutsideTheTableIsCountedButHasNoKey)
{
    osg::ref_ptr<LooseObject> loose = new LooseObject(osg::Vec3(0, 0, 0));
    view->SelectObject(31);
    // With false as the second argument the earlier selection is kept, which is why the count
    // below is 2.
    Selection()->Select(loose.get(), false);

    EXPECT_EQ(view->NbSelected(), 2);
    EXPECT_EQ(view->GetSelVlKeyList(), (std::vector<int>{31}));
    // An index within the selection whose object has no key gives -2, while an index out of range
    // gives -1. The key list leaves such an object out, so its positions need not match the
    // selection's indices.
    EXPECT_EQ(view->SelectedObjVlKey(1), -2);
    Selection()->Deselect(loose.get());
}

TEST_F(SelectionCommandsTest, DeselectAllEmptiesTheSelectionAndDropsTheHighlights)
{
    view->SelectObject(31);
    view->SelectObject(32);
    view->DeSelectSelList();

    EXPECT_EQ(view->NbSelected(), 0);
    EXPECT_FALSE(Object(31)->IsHighlighted());
    EXPECT_FALSE(Object(32)->IsHighlighted());
}

TEST_F(SelectionCommandsTest, HighlightInOrangeAndOffAgain)
{
    view->HilightObject(31);
    ASSERT_TRUE(Object(31)->IsHighlighted());
    EXPECT_EQ(Object(31)->GetHighlightColor(), osg::Vec4(1.0f, 0.65f, 0.0f, 1.0f));
    // Highlighting by key is separate from selecting: the object lights up, but the selection
    // stays empty.
    EXPECT_EQ(view->NbSelected(), 0);

    view->UnHilightObject(31);
    EXPECT_FALSE(Object(31)->IsHighlighted());
    // An unknown key must simply be tolerated; there is no result to check beyond the calls
    // returning.
    view->HilightObject(99);
    view->UnHilightObject(99);
}

TEST_F(SelectionCommandsTest, VisibilityTransparencyAndWireframeOfTheSelection)
{
    view->SelectObject(31);

    // The argument is the visibility wanted: false hides the selection and true shows it. The
    // change also reaches the host lattice, not just its scene object.
    view->InvisibleSelList(false);
    EXPECT_FALSE(Object(31)->IsVisible());
    EXPECT_FALSE(first.GetVisibility());
    EXPECT_TRUE(Object(32)->IsVisible());
    view->InvisibleSelList(true);
    EXPECT_TRUE(Object(31)->IsVisible());

    view->TransparentSelList(true);
    EXPECT_TRUE(Object(31)->IsTransparent());
    EXPECT_FALSE(Object(32)->IsTransparent());
    view->TransparentSelList(false);
    EXPECT_FALSE(Object(31)->IsTransparent());

    view->WireframeSelList(true);
    EXPECT_TRUE(Object(31)->IsWireframe());
    EXPECT_FALSE(Object(32)->IsWireframe());
    view->WireframeSelList(false);
    EXPECT_FALSE(Object(31)->IsWireframe());
}

TEST_F(SelectionCommandsTest, PickOverALatticeGivesItsKeyAndOffItMinusOne)
{
    for (int key : {31, 32})
    {
        const osg::Vec3d centre = CentreOf(key);
        ASSERT_GT(centre.x(), 0) << key;
        ASSERT_LT(centre.x(), WIDTH) << key;
        // The last argument says where y counts from. ToWindow counts from the bottom, so with
        // false the value is flipped first, and both calls probe the same spot.
        EXPECT_EQ(view->PickObject(int(centre.x()), HEIGHT - int(centre.y()), false, false), key);
        EXPECT_EQ(view->PickObject(int(centre.x()), int(centre.y()), false, true), key);
    }
    // Between the two lattices there is nothing.
    const osg::Vec3d gap = ToWindow(osg::Vec3d(1500, 500, 0));
    EXPECT_EQ(view->PickObject(int(gap.x()), int(gap.y()), true, true), -1);
    EXPECT_EQ(view->NbSelected(), 0);
}

TEST_F(SelectionCommandsTest, PickWithSelectReplacesTheSelection)
{
    view->SelectObject(32);
    const osg::Vec3d centre = CentreOf(31);

    EXPECT_EQ(view->PickObject(int(centre.x()), int(centre.y()), false, true), 31);
    // The pick returned 31, but with the select argument false it only reports, so 32 stays
    // selected.
    EXPECT_EQ(view->GetSelVlKeyList(), (std::vector<int>{32}));

    EXPECT_EQ(view->PickObject(int(centre.x()), int(centre.y()), true, true), 31);
    EXPECT_EQ(view->GetSelVlKeyList(), (std::vector<int>{31}));
    EXPECT_TRUE(Object(31)->IsHighlighted());
    EXPECT_FALSE(Object(32)->IsHighlighted());
}

TEST_F(SelectionCommandsTest, PickFlipsYUnlessItCountsFromTheBottom)
{
    // A point object high up in the gap between the lattices: the probe mirrored about the
    // window's middle row lands low in the gap, where nothing is.
    osg::ref_ptr<LooseObject> marker = new LooseObject(osg::Vec3(1500, 900, 0));
    Internal()->GetModelLayer()->addChild(marker.get());
    const osg::Vec3d at = ToWindow(osg::Vec3d(1500, 900, 0));
    // Keeps the marker clear of the middle row. At 30 pixels above the middle the mirrored probe
    // is 30 below it, far enough apart that the two cannot hit the same point.
    ASSERT_GT(at.y(), HEIGHT / 2 + 20);
    const int x = int(at.x());
    const int glY = int(at.y());

    CKWOSGObject* object = nullptr;
    EXPECT_EQ(Internal()->PickObject(x, glY, object, true), 1);
    EXPECT_EQ(object, marker.get());
    // Cleared before each pick, so that a pointer left from the previous one cannot pass the
    // check.
    object = nullptr;
    EXPECT_EQ(Internal()->PickObject(x, HEIGHT - glY, object, false), 1);
    EXPECT_EQ(object, marker.get());
    object = nullptr;
    EXPECT_EQ(Internal()->PickObject(x, glY, object, false), 0);
    EXPECT_EQ(object, nullptr);
    // Found, but no host object's: the façade reports no key.
    EXPECT_EQ(view->PickObject(x, glY, false, true), -2);
    Internal()->GetModelLayer()->removeChild(marker.get());
}

TEST_F(SelectionCommandsTest, PickOfSomethingThatIsNoSceneObjectGivesMinusOne)
{
    // A bare geode in the model layer is drawn and hit, but belongs to no host object.
    osg::ref_ptr<osg::Geode> bare = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    const osg::Vec3 point(1500, 500, 0);
    geometry->setVertexArray(new osg::Vec3Array(1, &point));
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_POINTS, 0, 1));
    bare->addDrawable(geometry.get());
    Internal()->GetModelLayer()->addChild(bare.get());

    const osg::Vec3d at = ToWindow(osg::Vec3d(point));
    CKWOSGObject* object = nullptr;
    // The hit counts as a miss because no scene object owns the geode. A scene object without a
    // key gives -2 from the view instead, as the marker test shows.
    EXPECT_EQ(Internal()->PickObject(int(at.x()), int(at.y()), object, true), 0);
    EXPECT_EQ(view->PickObject(int(at.x()), int(at.y()), true, true), -1);
}

TEST_F(SelectionCommandsTest, HoverReadOutsWithoutAPick)
{
    Point3D point(1, 2, 3), direction(4, 5, 6);
    EXPECT_EQ(view->PickedPoint(point), 0);
    EXPECT_EQ(V(point), osg::Vec3d(0, 0, 0));
    // Filled with non-zero values again, so that the zeros below must come from this call and not
    // from the one before.
    point = Point3D(1, 2, 3);
    EXPECT_EQ(view->PickedPoint(point, direction), 0);
    EXPECT_EQ(V(point), osg::Vec3d(0, 0, 0));
    EXPECT_EQ(V(direction), osg::Vec3d(0, 0, 0));
    direction = Point3D(4, 5, 6);
    EXPECT_EQ(view->PickedDir(direction), 0);
    EXPECT_EQ(V(direction), osg::Vec3d(0, 0, 0));
    EXPECT_EQ(view->PickedObject(), -1);
}

TEST_F(SelectionCommandsTest, HoverReadOutsAfterTheSelectorPicked)
{
    ViewerSelector* selector = Internal()->GetViewerSelector();
    ASSERT_NE(selector, nullptr);
    // The selector is filled directly, without mouse events. Point, direction and object are set
    // separately, and each read-out below draws on its own part.
    selector->SetPickedPoint(osg::Vec3d(1.1, 2.2, 3.3));
    selector->SetPickedDir(osg::Vec3d(0.1, 0.2, 0.3));
    selector->AddSelected(Object(32));

    Point3D point, direction;
    EXPECT_EQ(view->PickedPoint(point), 1);
    // The point goes through single precision, the direction does not.
    EXPECT_EQ(V(point), osg::Vec3d(float(1.1), float(2.2), float(3.3)));
    EXPECT_EQ(view->PickedDir(direction), 1);
    EXPECT_EQ(V(direction), osg::Vec3d(0.1, 0.2, 0.3));
    point = direction = Point3D();
    EXPECT_EQ(view->PickedPoint(point, direction), 1);
    EXPECT_EQ(V(point), osg::Vec3d(float(1.1), float(2.2), float(3.3)));
    EXPECT_EQ(V(direction), osg::Vec3d(0.1, 0.2, 0.3));
    EXPECT_EQ(view->PickedObject(), 32);
}

// These two return 0 and leave each byte of the record as it was, unlike PickedPoint, which zeroes
// its argument when it returns 0.
TEST_F(SelectionCommandsTest, PickRecordsAreLeftAlone)
{
    pickPoint2D point2D;
    pickPoint3D point3D;
    const pickPoint2D before2D = point2D;
    const pickPoint3D before3D = point3D;
    EXPECT_EQ(view->PickedPoint2D(point2D), 0);
    EXPECT_EQ(view->PickedPoint3D(point3D), 0);
    EXPECT_EQ(std::memcmp(&point2D, &before2D, sizeof point2D), 0);
    EXPECT_EQ(std::memcmp(&point3D, &before3D, sizeof point3D), 0);
}

TEST_F(SelectionCommandsTest, PickModeReachesThePickHandlers)
{
    osg::ref_ptr<CKWOSGPickHandler> handler = new CKWOSGPickHandler;
    // The handler has to be on the viewer before the mode is set, since the test expects
    // SetPickMode to reach it there. The local ref_ptr keeps it alive past its removal.
    Viewer()->addEventHandler(handler.get());
    view->SetPickMode(3);
    EXPECT_EQ(handler->GetPickMode(), 3);
    Viewer()->removeEventHandler(handler.get());
}

TEST_F(SelectionCommandsTest, SceneKeysBelowTheFirstAreNoKeys)
{
    EXPECT_EQ(view->GetVlKeyByOsgKey(5), -1);
    // A round trip: the scene key held by the object of lattice 31 leads back to 31.
    EXPECT_EQ(view->GetVlKeyByOsgKey(Object(31)->GetOsgKey()), 31);
}

} // namespace
