// The view's commands on host objects: pushes before and after set-up, the lookups, and deleting
// every scene object.

#include <gtest/gtest.h>

#include <osg/Group>
#include <osg/Switch>

#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "interaction/SelectionManager.h"
#include "scene/KWOSGObject.h"
#include "scene/OSGObjectTable.h"
#include "support/ViewFixture.h"

namespace
{

TEST(ObjectCommandsBeforeSetUp, PushesAreAcceptedAndShowNothing)
{
    CKWGrafelInternal internal;
    CKWObject host(1, KW_OBJECT_PERIODIC_LATTICE);

    // A null object is refused with -1. A real one gets 0 even without a scene, but the lookups
    // below show that no scene object was made for it.
    EXPECT_EQ(internal.UpdateObjectView(nullptr, OSG_UPDATE_ALL), -1);
    EXPECT_EQ(internal.UpdateObjectView(&host, OSG_UPDATE_ALL), 0);
    EXPECT_EQ(internal.FindOSGObject(&host), nullptr);
    EXPECT_EQ(internal.FindOSGObjectByVlKey(1), nullptr);
    EXPECT_EQ(internal.GetVlKey(nullptr), -1);
    EXPECT_EQ(internal.GetVlKeyByOsgKey(10000), -1);
    internal.DeleteAllOSGObjects();
}

/// A set-up view with a small lattice pushed into the model layer and a temporary one into
/// "TempLayer", next to a temporary item of the view's own.
class ObjectCommandsTest : public ViewFixture
{
protected:
    ObjectCommandsTest()
        : lattice(21)
        , temporary(22)
    {
        SampleLatticeOptions options;
        options.rows = 8;
        options.columns = 8;
        MakeSampleLattice(lattice, options);
        MakeSampleLattice(temporary, options);
        // The flag is set before SetUp pushes the lattice, because the push decides between the
        // model layer and the temporary layer.
        temporary.SetIsTempObject(true);
    }

    void SetUp() override
    {
        ViewFixture::SetUp();
        // A skip in the base SetUp ends only that function, so it has to be asked for here before
        // the view is used.
        if (IsSkipped())
            return;
        // A child of the temporary layer that belongs to no host object. Deleting the scene
        // objects has to leave it in place.
        pointSet = new osg::Group;
        Internal()->GetTempLayer()->addChild(pointSet.get());
        ASSERT_EQ(Internal()->UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
        ASSERT_EQ(Internal()->UpdateObjectView(&temporary, OSG_UPDATE_ALL), 0);
    }

    VLPeriodicLattice lattice;
    VLPeriodicLattice temporary;
    osg::ref_ptr<osg::Group> pointSet;
};

TEST_F(ObjectCommandsTest, LookupsForwardToTheTable)
{
    CKWOSGObject* object = Internal()->FindOSGObject(&lattice);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Internal()->FindOSGObjectByVlKey(21), object);
    EXPECT_EQ(Internal()->GetVlKey(object), 21);
    // Goes the whole way round: host object to scene object, its scene key, and back to the host
    // key 21 given in the constructor.
    EXPECT_EQ(Internal()->GetVlKeyByOsgKey(object->GetOsgKey()), 21);
    EXPECT_EQ(Internal()->GetVlKeyByOsgKey(9999), -1);
}

TEST_F(ObjectCommandsTest, DeleteAllLeavesNoSceneObjectDrawnOrSelected)
{
    // Both objects are selected first, so the deletion has to empty the selection too and not only
    // the layers.
    Internal()->GetSelectionManager()->Select(Internal()->FindOSGObject(&lattice), false);
    Internal()->GetSelectionManager()->Select(Internal()->FindOSGObject(&temporary), false);
    Internal()->GetPictureBackground()->addChild(new osg::Group);

    Internal()->DeleteAllOSGObjects();
    EXPECT_EQ(Internal()->GetSelectionManager()->GetSelectedCount(), 0);
    EXPECT_EQ(Internal()->GetModelLayer()->getNumChildren(), 0u);
    EXPECT_EQ(Internal()->GetPictureBackground()->getNumChildren(), 0u);
    ASSERT_EQ(Internal()->GetTempLayer()->getNumChildren(), 1u);
    EXPECT_EQ(Internal()->GetTempLayer()->getChild(0), pointSet.get());
    EXPECT_EQ(Internal()->GetObjectTable()->GetCount(), 0u);
    // Frames drawn after the deletion show that the view can still render without the removed
    // objects.
    DrawFrames();
}

TEST_F(ObjectCommandsTest, TemporaryObjectPushedAgainAfterDeleteAllHangsOnce)
{
    Internal()->DeleteAllOSGObjects();
    EXPECT_EQ(Internal()->UpdateObjectView(&temporary, OSG_UPDATE_ALL), 0);
    // The two children are the view's own item and the lattice pushed again. A third would mean
    // that the lattice was hung twice.
    EXPECT_EQ(Internal()->GetTempLayer()->getNumChildren(), 2u);
}

} // namespace
