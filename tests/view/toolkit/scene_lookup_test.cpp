/*
 * Checks how nodes in an OpenSceneGraph scene are found, created and removed by name. Three scopes
 * are covered: searches of the whole graph starting at the viewer's scene data, searches among the
 * direct children of one group, and searches among the drawables of a geode. The two fixtures
 * rebuild their small graph before each test, so a test may add or remove nodes freely. Most
 * checks compare node pointers and child counts together, which shows both which node came back
 * and whether the call changed the graph.
 */
#include <gtest/gtest.h>

#include <map>

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/Switch>

#include "KWV3D_Viewer.h"
#include "view/toolkit/SceneLookup.h"

namespace
{

using namespace Grafel;

// Returns a new group with a reference count of zero. The caller has to put it into a ref_ptr or
// under a parent straight away, because nothing else owns it.
osg::Group* NamedGroup(const char* name)
{
    osg::Group* group = new osg::Group;
    group->setName(name);
    return group;
}

// Has the same ownership rule as NamedGroup: the geometry belongs to nobody until a ref_ptr or a
// parent takes it.
osg::Geometry* NamedGeometry(const char* name)
{
    osg::Geometry* geometry = new osg::Geometry;
    geometry->setName(name);
    return geometry;
}

// Like the library's scene objects: a geode holding a switch, visited as a group.
class SwitchHoldingGeode : public osg::Geode
{
public:
    // The cast selects the visitor's Group overload at compile time, so a visitor meets this geode
    // through apply(osg::Group&) and not through apply(osg::Geode&). The push and pop must stay
    // paired, or the visitor's node path would be wrong for the nodes that follow.
    virtual void accept(osg::NodeVisitor& nv) override
    {
        // A replaced accept has to test the mask itself; without this check a node with a zero
        // mask would still be visited.
        if (nv.validNodeMask(*this))
        {
            nv.pushOntoNodePath(this);
            nv.apply(static_cast<osg::Group&>(*this));
            nv.popFromNodePath();
        }
    }

protected:
    // Being protected, the destructor rules out stack objects and direct deletes; the object goes
    // away when its last reference does.
    virtual ~SwitchHoldingGeode() = default;
};

// A scene with one node of every kind named "X", and the layers the library looks up.
class SceneLookup : public ::testing::Test
{
protected:
    // Starts each test with an empty group "Root" as scene data. Nodes that a test adds under root
    // later are part of the searched scene without another setSceneData call.
    void SetUp() override
    {
        viewer = new KWV3D_Viewer;
        root = NamedGroup("Root");
        viewer->setSceneData(root.get());
    }

    osg::ref_ptr<KWV3D_Viewer> viewer;
    osg::ref_ptr<osg::Group> root;
};

// Builds one chain, layer > transform > object > objectSwitch > inner > drawable, and a camera
// beside it. Depth-first order therefore puts the camera last, although it is a direct child of
// root.
TEST_F(SceneLookup, VisitorMeetsEveryKindOfNodeExactlyOnceInPreOrder)
{
    osg::ref_ptr<osg::Switch> layer = new osg::Switch;
    layer->setName("X");
    root->addChild(layer.get());

    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform;
    transform->setName("X");
    layer->addChild(transform.get(), false); // inactive: still searched

    osg::ref_ptr<SwitchHoldingGeode> object = new SwitchHoldingGeode;
    object->setName("X");
    transform->addChild(object.get());
    osg::ref_ptr<osg::Switch> objectSwitch = new osg::Switch;
    objectSwitch->setName("X");
    object->addChild(objectSwitch.get());
    osg::ref_ptr<osg::Geode> inner = new osg::Geode;
    inner->setName("X");
    objectSwitch->addChild(inner.get());
    osg::ref_ptr<osg::Geometry> drawable = NamedGeometry("X");
    inner->addDrawable(drawable.get());

    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setName("X");
    root->addChild(camera.get());

    osg::ref_ptr<FindNodeVisitor> visitor = new FindNodeVisitor("X");
    root->accept(*visitor);

    // Comparing whole vectors checks order and count at once: a node recorded twice, say in a
    // specific apply overload and again in the general one it forwards to, would make the list
    // longer. Root is absent because its name differs.
    const std::vector<osg::Node*> expected = {layer.get(),        transform.get(), object.get(), objectSwitch.get(),
                                              inner.get(),        drawable.get(),  camera.get()};
    EXPECT_EQ(visitor->getFound(), expected);
    EXPECT_EQ(visitor->getFirst(), layer.get());
}

// Both the hidden group and its child carry the wanted name, so an empty result shows that the
// zero mask shuts out the node itself as well as what lies below it.
TEST_F(SceneLookup, VisitorDoesNotEnterNodesWithAZeroMask)
{
    osg::ref_ptr<osg::Group> hidden = NamedGroup("X");
    hidden->setNodeMask(0);
    hidden->addChild(NamedGroup("X"));
    root->addChild(hidden.get());

    osg::ref_ptr<FindNodeVisitor> visitor = new FindNodeVisitor("X");
    root->accept(*visitor);
    EXPECT_EQ(visitor->getFirst(), nullptr);
    EXPECT_TRUE(visitor->getFound().empty());
}

// The two near misses differ from the wanted name by letter case and by one trailing space.
TEST_F(SceneLookup, VisitorComparesNamesExactlyAndCanBeRenamed)
{
    root->addChild(NamedGroup("markuplayer"));
    root->addChild(NamedGroup("MarkupLayer "));
    osg::ref_ptr<FindNodeVisitor> visitor = new FindNodeVisitor("MarkupLayer");
    root->accept(*visitor);
    EXPECT_TRUE(visitor->getFound().empty());

    // The first pass found nothing, so the single hit counted below comes from the second pass.
    visitor->setNameToFind("Root");
    root->accept(*visitor);
    ASSERT_EQ(visitor->getFound().size(), 1u);
    EXPECT_EQ(visitor->getFirst(), root.get());
}

// The existing group sits two levels below the root, which a search of direct children would miss.
// Finding it must leave the root with its one child.
TEST_F(SceneLookup, NamedGroupIsFoundOrCreatedOnce)
{
    osg::ref_ptr<osg::Group> markup = NamedGroup("MarkupLayer");
    osg::ref_ptr<osg::Group> deep = NamedGroup("Deep");
    root->addChild(deep.get());
    deep->addChild(markup.get());

    EXPECT_EQ(FindOrCreateNamedGroup("MarkupLayer", viewer.get()), markup.get());
    EXPECT_EQ(root->getNumChildren(), 1u);

    // No node has this name yet, so the call appends a group as the root's last child, taking the
    // count from 1 to 2. The repeated call returns that same group and the count stays at 2.
    osg::Group* created = FindOrCreateNamedGroup("TempLayer", viewer.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getName(), "TempLayer");
    EXPECT_EQ(root->getChild(root->getNumChildren() - 1), created);
    EXPECT_EQ(FindOrCreateNamedGroup("TempLayer", viewer.get()), created);
    EXPECT_EQ(root->getNumChildren(), 2u);
}

// osg::Switch derives from osg::Group, so it is returned as it is, with no new group made. The
// scene root takes part in the search too.
TEST_F(SceneLookup, NamedGroupAcceptsASwitchAndTheRootItself)
{
    osg::ref_ptr<osg::Switch> model = new osg::Switch;
    model->setName("3DModelLayer");
    root->addChild(model.get());
    EXPECT_EQ(FindOrCreateNamedGroup("3DModelLayer", viewer.get()), model.get());
    EXPECT_EQ(FindOrCreateNamedGroup("Root", viewer.get()), root.get());
}

// The geometry inside holder comes first in depth-first order and is no group. The search does not
// go on to laterGroup but adds a new group, so the root ends with holder, laterGroup and the
// result.
TEST_F(SceneLookup, FirstMatchThatIsNoGroupLeadsToANewGroup)
{
    osg::ref_ptr<osg::Geode> holder = new osg::Geode;
    holder->addDrawable(NamedGeometry("X"));
    root->addChild(holder.get());
    osg::ref_ptr<osg::Group> laterGroup = NamedGroup("X");
    root->addChild(laterGroup.get());

    osg::Group* result = FindOrCreateNamedGroup("X", viewer.get());
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, laterGroup.get());
    EXPECT_EQ(result->getName(), "X");
    EXPECT_EQ(root->getNumChildren(), 3u);
}

// A created node needs a group to hang under. A null viewer, a viewer with no scene data and a
// scene that is a single geometry offer none, and both functions return null for them.
TEST_F(SceneLookup, WholeGraphSearchesNeedAGroupScene)
{
    EXPECT_EQ(FindOrCreateNamedGroup("X", nullptr), nullptr);
    EXPECT_EQ(GetOrCreateWindowSpaceCamera(nullptr), nullptr);

    osg::ref_ptr<KWV3D_Viewer> empty = new KWV3D_Viewer;
    EXPECT_EQ(FindOrCreateNamedGroup("X", empty.get()), nullptr);
    EXPECT_EQ(GetOrCreateWindowSpaceCamera(empty.get()), nullptr);

    osg::ref_ptr<osg::Geometry> leaf = NamedGeometry("Leaf");
    empty->setSceneData(leaf.get());
    EXPECT_EQ(FindOrCreateNamedGroup("X", empty.get()), nullptr);
    EXPECT_EQ(GetOrCreateWindowSpaceCamera(empty.get()), nullptr);
}

TEST_F(SceneLookup, WindowSpaceCameraIsCreatedOnceWithItsSettings)
{
    osg::Camera* camera = GetOrCreateWindowSpaceCamera(viewer.get());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getName(), "WindowSpace");
    EXPECT_EQ(root->getChild(root->getNumChildren() - 1), camera);

    double left, right, bottom, top, zNear, zFar;
    // The call returns false for a projection that is not orthographic, so this assertion also
    // guards the reading of the values below. The x and y ranges of -1 to 1 make the view
    // independent of the window's size in pixels.
    ASSERT_TRUE(camera->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_DOUBLE_EQ(left, -1);
    EXPECT_DOUBLE_EQ(right, 1);
    EXPECT_DOUBLE_EQ(bottom, -1);
    EXPECT_DOUBLE_EQ(top, 1);
    // An absolute frame keeps the transforms above this camera from being combined with its own
    // matrices.
    EXPECT_EQ(camera->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_EQ(camera->getViewMatrix(),
              osg::Matrixd::lookAt(osg::Vec3d(0, 0, 1), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0)));
    EXPECT_EQ(camera->getClearMask(), 0x100u);
    // Post-render cameras are drawn after the main scene, in the sequence given by the order
    // number.
    EXPECT_EQ(camera->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(camera->getRenderOrderNum(), 6);
    EXPECT_FALSE(camera->getAllowEventFocus());

    // The second call must find the camera made by the first, so the root still has one child.
    EXPECT_EQ(GetOrCreateWindowSpaceCamera(viewer.get()), camera);
    EXPECT_EQ(root->getNumChildren(), 1u);
}

// The name matches but the type does not, so a camera is added next to the group: two children,
// both named "WindowSpace".
TEST_F(SceneLookup, WindowSpaceGroupThatIsNoCameraIsPassedOver)
{
    root->addChild(NamedGroup("WindowSpace"));
    osg::Camera* camera = GetOrCreateWindowSpaceCamera(viewer.get());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(root->getNumChildren(), 2u);
}

// ---- Direct children -------------------------------------------------------------------------

class ChildLookup : public ::testing::Test
{
protected:
    // The name "A" is used at indexes 0 and 2, so that a first match and a last match are
    // different nodes.
    void SetUp() override
    {
        parent = NamedGroup("Parent");
        for (const char* name : {"A", "B", "A"})
        {
            children.push_back(NamedGroup(name));
            parent->addChild(children.back().get());
        }
    }

    osg::ref_ptr<osg::Group> parent;
    // These references keep a child alive after it has been removed from the parent, so its
    // pointer can still be compared.
    std::vector<osg::ref_ptr<osg::Group>> children;
};

// The argument order differs between the two functions: FindChildByName takes the parent first,
// FindLastChildByName takes the name first. For "B", which occurs once, both give the same node.
TEST_F(ChildLookup, FindsFirstAndLastByName)
{
    EXPECT_EQ(FindChildByName(parent.get(), "A"), children[0].get());
    EXPECT_EQ(FindLastChildByName("A", parent.get()), children[2].get());
    EXPECT_EQ(FindChildByName(parent.get(), "B"), children[1].get());
    EXPECT_EQ(FindLastChildByName("B", parent.get()), children[1].get());
    EXPECT_EQ(FindChildByName(parent.get(), "C"), nullptr);
    EXPECT_EQ(FindLastChildByName("C", parent.get()), nullptr);
    EXPECT_EQ(FindChildByName(nullptr, "A"), nullptr);
    EXPECT_EQ(FindLastChildByName("A", nullptr), nullptr);
}

TEST_F(ChildLookup, DirectSearchesDoNotDescend)
{
    children[1]->addChild(NamedGroup("Grandchild"));
    EXPECT_EQ(FindChildByName(parent.get(), "Grandchild"), nullptr);
    EXPECT_EQ(FindLastChildByName("Grandchild", parent.get()), nullptr);
    EXPECT_FALSE(RemoveChildByName("Grandchild", parent.get()));
}

// Removing the "A" at index 0 moves the others down, leaving B and the second A at indexes 0 and
// 1. The failed calls afterwards leave the count at 2.
TEST_F(ChildLookup, RemovesTheFirstMatchOnly)
{
    EXPECT_TRUE(RemoveChildByName("A", parent.get()));
    ASSERT_EQ(parent->getNumChildren(), 2u);
    EXPECT_EQ(parent->getChild(0), children[1].get());
    EXPECT_EQ(parent->getChild(1), children[2].get());

    EXPECT_FALSE(RemoveChildByName("C", parent.get()));
    EXPECT_FALSE(RemoveChildByName("A", nullptr));
    EXPECT_EQ(parent->getNumChildren(), 2u);
}

// The result tells whether there was a group to empty, not whether anything was removed: a second
// call on the empty group is still true, and null gives false.
TEST_F(ChildLookup, RemoveAllChildrenEmptiesAnyGroup)
{
    EXPECT_TRUE(RemoveAllChildren(parent.get()));
    EXPECT_EQ(parent->getNumChildren(), 0u);
    EXPECT_TRUE(RemoveAllChildren(parent.get()));
    EXPECT_FALSE(RemoveAllChildren(nullptr));
}

// An existing child is returned without a change to the count of 3; a missing one is appended at
// index 3 and found again by the next call.
TEST_F(ChildLookup, ChildGroupIsFoundOrCreated)
{
    EXPECT_EQ(FindOrCreateChildGroup("B", parent.get()), children[1].get());
    EXPECT_EQ(parent->getNumChildren(), 3u);

    osg::Group* created = FindOrCreateChildGroup("C", parent.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getName(), "C");
    EXPECT_EQ(parent->getChild(3), created);
    EXPECT_EQ(FindOrCreateChildGroup("C", parent.get()), created);
    EXPECT_EQ(FindOrCreateChildGroup("C", nullptr), nullptr);
}

// The geometry takes index 3 and the new group index 4, which gives five children.
TEST_F(ChildLookup, ChildGroupPassesOverAGeometryOfThatName)
{
    osg::ref_ptr<osg::Geometry> geometry = NamedGeometry("G");
    parent->addChild(geometry.get());
    osg::Group* created = FindOrCreateChildGroup("G", parent.get());
    ASSERT_NE(created, nullptr);
    // Group and Geometry pointers are not directly comparable, so both are converted to their
    // common base, osg::Node.
    EXPECT_NE(static_cast<osg::Node*>(created), static_cast<osg::Node*>(geometry.get()));
    EXPECT_EQ(parent->getNumChildren(), 5u);
}

// ---- Drawables ---------------------------------------------------------------------------------

TEST(DrawableLookup, FindsAndRemovesTheFirstNamedDrawable)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> first = NamedGeometry("Line");
    osg::ref_ptr<osg::Geometry> other = NamedGeometry("Point");
    osg::ref_ptr<osg::Geometry> second = NamedGeometry("Line");
    geode->addDrawable(first.get());
    geode->addDrawable(other.get());
    geode->addDrawable(second.get());

    EXPECT_EQ(FindDrawableByName("Line", geode.get()), first.get());
    EXPECT_EQ(FindDrawableByName("Nothing", geode.get()), nullptr);
    EXPECT_EQ(FindDrawableByName("Line", nullptr), nullptr);

    EXPECT_FALSE(RemoveDrawableByName("Nothing", geode.get()));
    EXPECT_EQ(geode->getNumDrawables(), 3u);
    EXPECT_FALSE(RemoveDrawableByName("Line", nullptr));

    // Removal takes the first "Line", so "Point" moves to index 0 and the same lookup now yields
    // the second "Line".
    EXPECT_TRUE(RemoveDrawableByName("Line", geode.get()));
    ASSERT_EQ(geode->getNumDrawables(), 2u);
    EXPECT_EQ(geode->getDrawable(0), other.get());
    EXPECT_EQ(FindDrawableByName("Line", geode.get()), second.get());
}

// The switch shares the name "Face" and comes before the geometry, at child index 0. Lookup has to
// test the type as well as the name, and removal has to take index 1 and leave the switch in
// place.
TEST(DrawableLookup, SkipsChildrenThatAreNoDrawables)
{
    osg::ref_ptr<SwitchHoldingGeode> object = new SwitchHoldingGeode;
    osg::ref_ptr<osg::Switch> objectSwitch = new osg::Switch;
    objectSwitch->setName("Face");
    object->addChild(objectSwitch.get());
    osg::ref_ptr<osg::Geometry> face = NamedGeometry("Face");
    object->addDrawable(face.get());

    EXPECT_EQ(FindDrawableByName("Face", object.get()), face.get());
    EXPECT_TRUE(RemoveDrawableByName("Face", object.get()));
    EXPECT_EQ(object->getNumChildren(), 1u);
    EXPECT_EQ(object->getChild(0), objectSwitch.get());
}

} // namespace
