// The object table: creation, wrapping into the layers, refresh, removal, the key lookups, and
// that no selection list or layer keeps a scene object the table has let go of.

#include <gtest/gtest.h>

#include <osg/MatrixTransform>
#include <osg/Switch>
#include <osg/observer_ptr>

#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "interaction/SelectionManager.h"
#include "scene/OSGObjectTable.h"
#include "scene/OSGPeriodicLattice.h"
#include "scene/SceneTestSupport.h"
#include "support/CaseNames.h"

using SceneTest::CountingViewer;
using SceneTest::LayeredScene;
using SceneTest::TestSceneObject;

namespace
{

/// Point sets become test scene objects, polylines test scene objects whose build fails; every
/// other kind is made as in the view.
class TestObjectTable : public OSGObjectTable
{
public:
    using OSGObjectTable::OSGObjectTable;

protected:
    // Replaces the table's factory, so the recording, wrapping and refreshing under test stay the
    // table's own code while the created object logs the calls it gets. The table reaches it on
    // the first push of a host and in CreateOSGObject.
    CKWOSGObject* CreateSceneObjectForType(CKWObject* object) override
    {
        switch (object->GetType())
        {
        case KW_OBJECT_POINT_SET:
            return new TestSceneObject(object);
        case KW_OBJECT_POLYLINE:
            return new TestSceneObject(object, false);
        default:
            return OSGObjectTable::CreateSceneObjectForType(object);
        }
    }
};

/// A table on the layered scene with a selection list; hosts of the test kind with keys 1, 2, 3.
class ObjectTableTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so scene has to stay declared
    // ahead of table, which takes the viewer from it.
    ObjectTableTest()
        : table(scene.viewer.get())
        , host(1, KW_OBJECT_POINT_SET)
        , other(2, KW_OBJECT_POINT_SET)
        , temporary(3, KW_OBJECT_POINT_SET)
    {
        selection = new SelectionManager(scene.viewer.get());
        // The table can deselect what it removes just because it knows this list; the removal and
        // Clear tests depend on it.
        table.SetSelectionManager(selection.get());
        // Set before the first push, since the layer is chosen when the object is hung.
        temporary.SetIsTempObject(true);
    }

    // The cast holds for point-set hosts, which the test factory turns into TestSceneObject. A
    // host without a record gives null.
    TestSceneObject* Find(CKWObject& object) { return static_cast<TestSceneObject*>(table.FindOSGObject(&object)); }

    LayeredScene scene;
    TestObjectTable table;
    osg::ref_ptr<SelectionManager> selection;
    CKWObject host;
    CKWObject other;
    CKWObject temporary;
};

} // namespace

// ---- Set-up -------------------------------------------------------------------------------

TEST_F(ObjectTableTest, FindsTheViewsLayersByName)
{
    EXPECT_EQ(table.GetModelLayer(), scene.modelLayer.get());
    EXPECT_EQ(table.GetTempLayer(), scene.tempLayer.get());
    // Still two children: the table found the existing layers and added none of its own.
    EXPECT_EQ(scene.root->getNumChildren(), 2u);
}

// ---- Creation -----------------------------------------------------------------------------

struct RefusedCase
{
    const char* name;
    KWObejctType type;
};

class ObjectTableRefusalTest : public ObjectTableTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(ObjectTableRefusalTest, GivesMinusOneAndChangesNothing)
{
    // For the polyline a scene object is constructed and then fails to build, while the unknown
    // type has no test kind and goes to the real factory. Both must end the same way.
    CKWObject refused(5, GetParam().type);
    EXPECT_EQ(table.UpdateObjectView(&refused, OSG_UPDATE_ALL), -1);
    // Asking again through the other entry point shows that the failed push left no half-made
    // record, which would otherwise be returned as an existing object.
    EXPECT_EQ(table.CreateOSGObject(&refused), -1);
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(scene.modelLayer->getNumChildren(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectTableRefusalTest,
                         ::testing::Values(RefusedCase{"UnknownType", KW_OBJECT_UNKNOWN},
                                           RefusedCase{"BuildFails", KW_OBJECT_POLYLINE}),
                         GrafelTest::NameField());

TEST_F(ObjectTableTest, NullObjectGivesMinusOne)
{
    EXPECT_EQ(table.UpdateObjectView(nullptr, OSG_UPDATE_ALL), -1);
    EXPECT_EQ(table.CreateOSGObject(nullptr), -1);
    // Returns nothing to check; the test is that the call comes back.
    table.RemoveOSGObject(nullptr);
    EXPECT_FALSE(table.HasOSGObject(nullptr));
    EXPECT_EQ(table.FindOSGObject(nullptr), nullptr);
}

TEST_F(ObjectTableTest, FirstPushBuildsAndHangsTheObjectWithoutApplyingTheType)
{
    // The update type is ignored on the first push, because the object is built from the host's
    // current values.
    EXPECT_EQ(table.UpdateObjectView(&host, OSG_UPDATE_COLOR), 0);

    TestSceneObject* object = Find(host);
    ASSERT_NE(object, nullptr);
    // No UpdateColor entry follows Build, although a colour update was asked for.
    EXPECT_EQ(object->Log(), (std::vector<std::string>{"UpdateFromObject", "Build"}));
    ASSERT_EQ(scene.modelLayer->getNumChildren(), 1u);
    // The expected chain is layer, switch, matrix transform, scene object. The switch carries
    // visibility and the transform the placement, so both can change without touching the object.
    // asSwitch gives null for another node type.
    osg::Switch* wrapper = scene.modelLayer->getChild(0)->asSwitch();
    ASSERT_NE(wrapper, nullptr);
    ASSERT_EQ(wrapper->getNumChildren(), 1u);
    auto* transform = dynamic_cast<osg::MatrixTransform*>(wrapper->getChild(0));
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(transform->getMatrix().isIdentity());
    ASSERT_EQ(transform->getNumChildren(), 1u);
    EXPECT_EQ(transform->getChild(0), object);
    EXPECT_TRUE(wrapper->getValue(0));
    // The object knows its wrappers and its layer; later updates and the removal work through
    // these pointers.
    EXPECT_EQ(object->GetSwitch(), wrapper);
    EXPECT_EQ(object->GetTransform(), transform);
    EXPECT_EQ(object->GetParentLayer(), scene.modelLayer.get());
}

TEST_F(ObjectTableTest, InvisibleObjectHangsWithItsSwitchOff)
{
    // Visibility is set on the host before the push, so the switch must start in the off position.
    // The object is still built and attached, and can be shown later by turning the switch on.
    host.SetVisibility(false);
    table.UpdateObjectView(&host, OSG_UPDATE_ALL);
    ASSERT_EQ(scene.modelLayer->getNumChildren(), 1u);
    EXPECT_FALSE(scene.modelLayer->getChild(0)->asSwitch()->getValue(0));
}

TEST_F(ObjectTableTest, CreateGivesTheOsgKeyAndTheSameKeyForAnExistingObject)
{
    const int key = table.CreateOSGObject(&host);
    EXPECT_EQ(key, Find(host)->GetOsgKey());
    // The second call finds the record and returns its key without building or hanging anything
    // again.
    EXPECT_EQ(table.CreateOSGObject(&host), key);
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(scene.modelLayer->getNumChildren(), 1u);
}

TEST_F(ObjectTableTest, TemporaryObjectHangsInTheTempLayer)
{
    // The host's temporary flag alone decides between the two layers here; kind and update type
    // are the same as for a model object.
    table.UpdateObjectView(&temporary, OSG_UPDATE_ALL);
    EXPECT_EQ(scene.modelLayer->getNumChildren(), 0u);
    ASSERT_EQ(scene.tempLayer->getNumChildren(), 1u);
    EXPECT_EQ(Find(temporary)->GetParentLayer(), scene.tempLayer.get());
}

TEST_F(ObjectTableTest, SecondHostWithTheSameKeySharesTheSceneObject)
{
    table.UpdateObjectView(&host, OSG_UPDATE_ALL);
    // Records go by the host's key, not by its address. The twin also has key 1, so its push
    // refreshes the existing scene object, which from then on points to the twin. Looking up the
    // first host still finds that object, because the key is equal.
    CKWObject twin(1, KW_OBJECT_POINT_SET);
    EXPECT_EQ(table.UpdateObjectView(&twin, OSG_UPDATE_ALL), 0);
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(table.FindOSGObject(&twin), table.FindOSGObject(&host));
    EXPECT_EQ(table.FindOSGObject(&twin)->GetKWObject(), &twin);
}

TEST(ObjectTableWithoutLayers, RecordsWithoutHanging)
{
    osg::ref_ptr<CountingViewer> viewer = new CountingViewer; // no scene: no layers
    TestObjectTable table(viewer.get());
    CKWObject host(1, KW_OBJECT_POINT_SET);
    // Missing layers are no error: the push succeeds and the object is recorded, but it gets no
    // wrapper.
    EXPECT_EQ(table.UpdateObjectView(&host, OSG_UPDATE_ALL), 0);
    ASSERT_NE(table.FindOSGObject(&host), nullptr);
    EXPECT_EQ(table.FindOSGObject(&host)->GetSwitch(), nullptr);
}

TEST(ObjectTableWithoutViewer, CreatesNothing)
{
    TestObjectTable table(nullptr);
    CKWObject host(1, KW_OBJECT_POINT_SET);
    // Unlike missing layers, a missing viewer refuses the push and leaves no record.
    EXPECT_EQ(table.UpdateObjectView(&host, OSG_UPDATE_ALL), -1);
    EXPECT_EQ(table.GetCount(), 0u);
}

// ---- Refresh ------------------------------------------------------------------------------

TEST_F(ObjectTableTest, LaterPushRefreshesThenUpdatesWithTheType)
{
    table.UpdateObjectView(&host, OSG_UPDATE_ALL);
    TestSceneObject* object = Find(host);
    // Drops the entries of the first push, so the log below holds the second push alone.
    object->Log().clear();
    host.SetVisibility(false);

    EXPECT_EQ(table.UpdateObjectView(&host, OSG_UPDATE_VISIBILITY), 0);
    // The order matters. The refresh first copies the host's new flag into the scene object, and
    // the handler then sets the switch from it; the other way round the switch would keep the old
    // state.
    EXPECT_EQ(object->Log(), (std::vector<std::string>{"UpdateFromObject", "UpdateVisibility"}));
    EXPECT_FALSE(object->GetSwitch()->getValue(0));
}

// ---- Removal ------------------------------------------------------------------------------

TEST_F(ObjectTableTest, RemovalTakesTheObjectOutOfLayerAndTable)
{
    table.UpdateObjectView(&host, OSG_UPDATE_ALL);
    table.UpdateObjectView(&other, OSG_UPDATE_ALL);
    // An observer does not keep the object alive. It turns invalid when the last reference goes,
    // so it shows that table, layer and selection list have let go.
    osg::observer_ptr<CKWOSGObject> watched = table.FindOSGObject(&host);

    EXPECT_EQ(table.UpdateObjectView(&host, OSG_UPDATE_REMOVE), 0);
    EXPECT_FALSE(table.HasOSGObject(&host));
    EXPECT_FALSE(watched.valid());
    ASSERT_EQ(scene.modelLayer->getNumChildren(), 1u);
    // The remaining child is the other object's wrapper, so the right one was taken out.
    EXPECT_EQ(scene.modelLayer->getChild(0), Find(other)->GetSwitch());
}

TEST_F(ObjectTableTest, RemovingAnUnknownObjectGivesZeroAndCreatesNothing)
{
    // A remove request has to be handled ahead of the creation path, or an unknown host would be
    // built first.
    EXPECT_EQ(table.UpdateObjectView(&host, OSG_UPDATE_REMOVE), 0);
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(scene.modelLayer->getNumChildren(), 0u);
}

struct RemovalCase
{
    const char* name;
    // Chooses both the host to push and the layer that must end up empty.
    bool temporary;
};

class ObjectTableRemovalTest : public ObjectTableTest, public ::testing::WithParamInterface<RemovalCase>
{
};

TEST_P(ObjectTableRemovalTest, DeselectsAndLeavesNoDanglingWrapper)
{
    CKWObject& object = GetParam().temporary ? temporary : host;
    osg::Group* layer = GetParam().temporary ? scene.tempLayer.get() : static_cast<osg::Group*>(scene.modelLayer.get());
    table.UpdateObjectView(&object, OSG_UPDATE_ALL);
    // A real reference this time: the object must outlive its removal so that its state can be
    // inspected afterwards.
    osg::ref_ptr<TestSceneObject> kept = Find(object);
    selection->Select(kept.get(), false);

    table.RemoveOSGObject(&object);
    // Removal has to undo four things: the entry in the selection list, the highlight, the wrapper
    // in the layer, and the object's own pointers to switch and transform, which would otherwise
    // refer to freed nodes.
    EXPECT_EQ(selection->GetSelectedCount(), 0);
    EXPECT_FALSE(kept->IsHighlighted());
    EXPECT_EQ(layer->getNumChildren(), 0u);
    EXPECT_EQ(kept->GetSwitch(), nullptr);
    EXPECT_EQ(kept->GetTransform(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectTableRemovalTest,
                         ::testing::Values(RemovalCase{"Model", false}, RemovalCase{"Temporary", true}),
                         GrafelTest::NameField());

TEST_F(ObjectTableTest, RemovalUsesTheLayerTheObjectWasHungInto)
{
    table.UpdateObjectView(&temporary, OSG_UPDATE_ALL);
    // The flag now points to the model layer while the wrapper hangs in the temporary one. Removal
    // must go by the layer stored in the object; going by the flag would search the wrong layer
    // and leave the wrapper behind.
    temporary.SetIsTempObject(false);

    table.RemoveOSGObject(&temporary);
    EXPECT_EQ(scene.tempLayer->getNumChildren(), 0u);
}

// ---- Lookups ------------------------------------------------------------------------------

TEST_F(ObjectTableTest, KeyLookupsOfARecordedObject)
{
    // The single record has key 2, so a lookup that confused keys with positions or counts would
    // fail.
    table.UpdateObjectView(&other, OSG_UPDATE_ALL);
    CKWOSGObject* object = table.FindOSGObject(&other);
    ASSERT_NE(object, nullptr);

    EXPECT_TRUE(table.HasOSGObject(&other));
    EXPECT_EQ(table.FindOSGObjectByVlKey(2), object);
    EXPECT_EQ(table.FindOSGObjectByOsgKey(object->GetOsgKey()), object);
    EXPECT_EQ(table.GetVlKey(object), 2);
    EXPECT_EQ(table.GetVlKeyByOsgKey(object->GetOsgKey()), 2);
}

TEST_F(ObjectTableTest, KeyLookupsThatFindNothing)
{
    table.UpdateObjectView(&host, OSG_UPDATE_ALL);
    // Well above the one key in use, so it lies in the valid range but belongs to nobody.
    const int unused = table.FindOSGObject(&host)->GetOsgKey() + 1000;
    // Draws an OSG key of its own but is never given to the table.
    osg::ref_ptr<TestSceneObject> unrecorded = new TestSceneObject(&other);

    // Two failure codes are told apart. A key below 10000, where numbering starts, gives -1; a key
    // in the range that no record carries gives -2. The same split holds for objects: null gives
    // -1, an unrecorded one -2.
    EXPECT_EQ(table.GetVlKeyByOsgKey(9999), -1);
    EXPECT_EQ(table.GetVlKeyByOsgKey(-1), -1);
    EXPECT_EQ(table.GetVlKeyByOsgKey(unused), -2);
    EXPECT_EQ(table.FindOSGObjectByOsgKey(-1), nullptr);
    EXPECT_EQ(table.FindOSGObjectByOsgKey(5), nullptr);
    EXPECT_EQ(table.FindOSGObjectByVlKey(-1), nullptr);
    EXPECT_EQ(table.FindOSGObjectByVlKey(9), nullptr);
    EXPECT_EQ(table.GetVlKey(nullptr), -1);
    EXPECT_EQ(table.GetVlKey(unrecorded.get()), -2);
}

TEST(ObjectTableEmpty, NoObjectHasOsgKey10000)
{
    osg::ref_ptr<CountingViewer> viewer = new CountingViewer;
    OSGObjectTable table(viewer.get());
    // The lower edge of the range: 10000 is already a possible key and gives -2, where 9999 gives
    // -1.
    EXPECT_EQ(table.GetVlKeyByOsgKey(10000), -2);
}

TEST_F(ObjectTableTest, VisibleObjectsAreAppendedInKeyOrder)
{
    // Pushed as 2, then 1, so the expected order 1, 2 cannot come from the order of pushing.
    table.UpdateObjectView(&other, OSG_UPDATE_ALL);
    table.UpdateObjectView(&host, OSG_UPDATE_ALL);
    CKWObject hidden(4, KW_OBJECT_POINT_SET);
    hidden.SetVisibility(false);
    table.UpdateObjectView(&hidden, OSG_UPDATE_ALL);
    // The null entry placed in front shows that the call appends and does not clear the caller's
    // vector.
    std::vector<CKWOSGObject*> visible{nullptr};

    table.GetVisibleOSGObjects(visible);
    EXPECT_EQ(visible, (std::vector<CKWOSGObject*>{nullptr, table.FindOSGObject(&host), table.FindOSGObject(&other)}));
}

// ---- Forgetting everything ------------------------------------------------------------------

TEST_F(ObjectTableTest, ClearForgetsEveryObjectAndDeselectsItButLeavesTheNodes)
{
    table.UpdateObjectView(&host, OSG_UPDATE_ALL);
    osg::ref_ptr<TestSceneObject> kept = Find(host);
    selection->Select(kept.get(), false);

    // Clear drops the records and the selection but does not touch the layers, so the wrapper
    // stays in the scene and still holds the object.
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(selection->GetSelectedCount(), 0);
    EXPECT_EQ(scene.modelLayer->getNumChildren(), 1u);
}

TEST_F(ObjectTableTest, DetachingTemporaryObjectsLeavesTheLayersOtherItems)
{
    // A plain group stands for content of the temporary layer that the table did not put there.
    // Emptying the whole layer would lose it.
    osg::ref_ptr<osg::Group> pointSet = new osg::Group;
    scene.tempLayer->addChild(pointSet.get());
    table.UpdateObjectView(&temporary, OSG_UPDATE_ALL);
    table.UpdateObjectView(&host, OSG_UPDATE_ALL);

    table.DetachTemporaryObjects();
    ASSERT_EQ(scene.tempLayer->getNumChildren(), 1u);
    EXPECT_EQ(scene.tempLayer->getChild(0), pointSet.get());
    EXPECT_EQ(scene.modelLayer->getNumChildren(), 1u);
    // Detaching takes wrappers out of the layer; the records of both hosts stay.
    EXPECT_EQ(table.GetCount(), 2u);
}

// ---- The periodic lattice -----------------------------------------------------------------

TEST(ObjectTableLattice, LatticeHostBecomesALatticeSceneObject)
{
    LayeredScene scene;
    // The real table, since the lattice must go through the factory used in the view.
    OSGObjectTable table(scene.viewer.get());
    VLPeriodicLattice lattice(11);
    SampleLatticeOptions options;
    options.rows = 12;
    options.columns = 10;
    MakeSampleLattice(lattice, options);

    EXPECT_EQ(table.UpdateObjectView(&lattice, OSG_UPDATE_COLOR), 0);
    auto* object = dynamic_cast<COSGPeriodicLattice*>(table.FindOSGObject(&lattice));
    ASSERT_NE(object, nullptr);
    // The scene object refers to the very lattice that was pushed.
    EXPECT_EQ(object->GetLattice(), &lattice);
    EXPECT_EQ(object->GetParentLayer(), scene.modelLayer.get());
    EXPECT_EQ(scene.modelLayer->getNumChildren(), 1u);
}

TEST(ObjectTableLattice, LatticeTypeThatIsNoLatticeIsRefused)
{
    LayeredScene scene;
    OSGObjectTable table(scene.viewer.get());
    // Claims the lattice type but is a plain CKWObject. The factory must check the actual class
    // and not trust the type value, because the scene object works on a VLPeriodicLattice.
    CKWObject impostor(12, KW_OBJECT_PERIODIC_LATTICE);

    EXPECT_EQ(table.UpdateObjectView(&impostor, OSG_UPDATE_ALL), -1);
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(scene.modelLayer->getNumChildren(), 0u);
}
