// Temporary items: the green line and point sets in "TempLayer", the blue selected-point marker in
// "ConstructLayer", the removal of the other named temporary nodes and the temporary-object commands.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonOffset>

#include <vector>

#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "scene/KWOSGObject.h"
#include "support/CaseNames.h"
#include "support/ViewFixture.h"
#include "view/toolkit/SceneLookup.h"

namespace
{

const osg::Vec4f GREEN(0.0f, 1.0f, 0.0f, 1.0f);
const osg::Vec4f BLUE(0.0f, 0.0f, 1.0f, 1.0f);

// Gives the first colour of the array, which is the whole of it when one colour covers the
// drawable. A missing, empty or differently typed array gives (0, 0, 0, 0), which matches neither
// GREEN nor BLUE, so the comparison fails with a message. The drawable has to be an osg::Geometry.
osg::Vec4f ColourOf(const osg::Drawable* drawable)
{
    const osg::Geometry* geometry = drawable->asGeometry();
    const osg::Vec4Array* colours = dynamic_cast<const osg::Vec4Array*>(geometry->getColorArray());
    return colours && !colours->empty() ? colours->front() : osg::Vec4f();
}

// Copies the vertices into a std::vector so that one EXPECT_EQ compares both their number and
// their values. The drawable has to be a geometry whose vertex array is a Vec3Array.
std::vector<osg::Vec3f> VerticesOf(const osg::Drawable* drawable)
{
    const osg::Vec3Array* array = dynamic_cast<const osg::Vec3Array*>(drawable->asGeometry()->getVertexArray());
    return std::vector<osg::Vec3f>(array->begin(), array->end());
}

TEST(TempItemCommandsBeforeSetUp, CommandsChangeNothing)
{
    // Built directly rather than through the view fixture, so it has no scene root yet.
    CKWGrafelInternal internal;
    std::vector<Point3D> points{Point3D(0, 0, 0), Point3D(1, 1, 1)};
    Point3D point(1, 2, 3);
    CKWObject host(1, KW_OBJECT_PERIODIC_LATTICE);

    internal.ShowLineSet(points);
    internal.ShowPointSet(points);
    internal.ShowSelPt(point);
    internal.ClearSelPt();
    internal.ClearLineSet();
    internal.ClearPointSet();
    internal.DeleteTempOffsetPlane();
    internal.DeleteTempPattern2D();
    internal.DeleteTempObject(&host);
    EXPECT_EQ(internal.DeleteTempObject(), 0);
    EXPECT_EQ(internal.CreateTempObject(&host), 0);
    // Checked last, after the commands have run, so that it also shows that none of them built a
    // scene root on demand.
    EXPECT_EQ(internal.GetSceneRoot(), nullptr);
}

class TempItemCommandsTest : public ViewFixture
{
protected:
    osg::Group* TempLayer() const { return Internal()->GetTempLayer(); }

    // Counts direct children only. Named returns a single node, so this is what reveals a second
    // node of the same name left behind by a command.
    static unsigned CountNamed(osg::Group* parent, const char* name)
    {
        unsigned count = 0;
        for (unsigned i = 0; i < parent->getNumChildren(); ++i)
            count += parent->getChild(i)->getName() == name ? 1 : 0;
        return count;
    }

    // Gives null both when no child has the name and when the child found is not a geode. The
    // nodes from AddTempNode are plain groups, so the tests that use them count names instead.
    static osg::Geode* Named(osg::Group* parent, const char* name)
    {
        osg::Node* node = Grafel::FindLastChildByName(name, parent);
        return node ? node->asGeode() : nullptr;
    }

    /// Adds an empty group of that name to the temporary layer.
    void AddTempNode(const char* name)
    {
        // The ref_ptr holds the new group until addChild has taken its own reference; afterwards
        // the layer keeps it alive.
        osg::ref_ptr<osg::Group> node = new osg::Group;
        node->setName(name);
        TempLayer()->addChild(node.get());
    }
};

// Five points make two pairs, 0-1 and 2-3, each in a drawable of its own; point 4 has no partner
// and is left out.
TEST_F(TempItemCommandsTest, ALineSetPairsThePointsAndDropsAnOddLastOne)
{
    std::vector<Point3D> points{Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(2, 0, 0), Point3D(3, 0, 0),
                                Point3D(4, 0, 0)};
    Internal()->ShowLineSet(points);

    osg::Geode* geode = Named(TempLayer(), "LineSet");
    ASSERT_NE(geode, nullptr);
    ASSERT_EQ(geode->getNumDrawables(), 2u);
    EXPECT_EQ(VerticesOf(geode->getDrawable(0)), (std::vector<osg::Vec3f>{osg::Vec3f(0, 0, 0), osg::Vec3f(1, 0, 0)}));
    EXPECT_EQ(VerticesOf(geode->getDrawable(1)), (std::vector<osg::Vec3f>{osg::Vec3f(2, 0, 0), osg::Vec3f(3, 0, 0)}));
    EXPECT_EQ(ColourOf(geode->getDrawable(0)), GREEN);

    const osg::StateSet* state = geode->getStateSet();
    ASSERT_NE(state, nullptr);
    // The offset sits in the geode's state set, so one attribute serves all the segments below it.
    // Negative factor and units shift depth values towards the viewer.
    const osg::PolygonOffset* offset =
        dynamic_cast<const osg::PolygonOffset*>(state->getAttribute(osg::StateAttribute::POLYGONOFFSET));
    ASSERT_NE(offset, nullptr);
    EXPECT_FLOAT_EQ(offset->getFactor(), -1.0f);
    EXPECT_FLOAT_EQ(offset->getUnits(), -1.0f);
    // The whole mode value is compared, so ON without OVERRIDE would fail. OVERRIDE lets the
    // geode's setting win over one made lower in the graph.
    EXPECT_EQ(state->getMode(GL_POLYGON_OFFSET_FILL), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
}

// An empty list leaves the scene as it was, whereas a list of one point is processed: it holds no
// complete pair, so the node is replaced by one without drawables.
TEST_F(TempItemCommandsTest, AnEmptyLineSetKeepsTheLastOneUntilCleared)
{
    Internal()->ShowLineSet({Point3D(0, 0, 0), Point3D(1, 1, 1)});
    Internal()->ShowLineSet({});
    ASSERT_EQ(CountNamed(TempLayer(), "LineSet"), 1u);
    EXPECT_EQ(Named(TempLayer(), "LineSet")->getNumDrawables(), 1u);

    // One point replaces the set with an empty one.
    Internal()->ShowLineSet({Point3D(5, 5, 5)});
    ASSERT_EQ(CountNamed(TempLayer(), "LineSet"), 1u);
    EXPECT_EQ(Named(TempLayer(), "LineSet")->getNumDrawables(), 0u);

    Internal()->ClearLineSet();
    EXPECT_EQ(CountNamed(TempLayer(), "LineSet"), 0u);
}

// The second call takes the place of the first and the empty third changes nothing, so the two
// points of the second call remain. Unlike the segments of a line set, they share one drawable.
TEST_F(TempItemCommandsTest, APointSetReplacesTheLastOne)
{
    Internal()->ShowPointSet({Point3D(0, 0, 0)});
    Internal()->ShowPointSet({Point3D(1, 2, 3), Point3D(4, 5, 6)});
    Internal()->ShowPointSet({});
    ASSERT_EQ(CountNamed(TempLayer(), "PointSet"), 1u);
    osg::Geode* geode = Named(TempLayer(), "PointSet");
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    EXPECT_EQ(VerticesOf(geode->getDrawable(0)),
              (std::vector<osg::Vec3f>{osg::Vec3f(1, 2, 3), osg::Vec3f(4, 5, 6)}));
    EXPECT_EQ(ColourOf(geode->getDrawable(0)), GREEN);

    Internal()->ClearPointSet();
    EXPECT_EQ(CountNamed(TempLayer(), "PointSet"), 0u);
}

TEST_F(TempItemCommandsTest, TheSelectedPointLivesInTheConstructLayerOnce)
{
    osg::Group* root = Internal()->GetSceneRoot();
    const unsigned childrenBefore = root->getNumChildren();
    // The layer has to be absent at this point, since the next steps show that the first ShowSelPt
    // creates it.
    ASSERT_EQ(Grafel::FindLastChildByName("ConstructLayer", root), nullptr);

    Point3D first(1, 2, 3), second(4, 5, 6);
    Internal()->ShowSelPt(first);
    ASSERT_EQ(root->getNumChildren(), childrenBefore + 1);
    // The new layer is appended after the existing children, so the old child count is its index:
    // with n children before, it is child n.
    osg::Group* layer = root->getChild(childrenBefore)->asGroup();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), "ConstructLayer");

    // The second call has to reuse the layer and replace the marker, which leaves the root's child
    // count and the number of markers unchanged.
    Internal()->ShowSelPt(second);
    EXPECT_EQ(root->getNumChildren(), childrenBefore + 1);
    ASSERT_EQ(CountNamed(layer, "SelPoint"), 1u);
    osg::Geode* marker = Named(layer, "SelPoint");
    EXPECT_EQ(VerticesOf(marker->getDrawable(0)), std::vector<osg::Vec3f>{osg::Vec3f(4, 5, 6)});
    EXPECT_EQ(ColourOf(marker->getDrawable(0)), BLUE);

    Internal()->ClearSelPt();
    EXPECT_EQ(CountNamed(layer, "SelPoint"), 0u);
}

// Clearing needs the layer to look in and makes it when absent, so even a clear on a fresh scene
// adds a child to the root.
TEST_F(TempItemCommandsTest, ClearingTheSelectedPointCreatesAnEmptyConstructLayer)
{
    osg::Group* root = Internal()->GetSceneRoot();
    Internal()->ClearSelPt();
    osg::Group* layer = dynamic_cast<osg::Group*>(Grafel::FindLastChildByName("ConstructLayer", root));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getNumChildren(), 0u);
}

TEST_F(TempItemCommandsTest, PickingA2DPointMovesTheSelectedPoint)
{
    Point3D picked;
    ASSERT_EQ(view->Pick2DPoint(200, 150, picked), 1);
    // If the pick had made no layer, this call would hand back a new, empty group, and the null
    // check on the marker would then stop the test.
    osg::Group* layer = Grafel::FindOrCreateNamedGroup("ConstructLayer", Viewer());
    osg::Geode* marker = Named(layer, "SelPoint");
    ASSERT_NE(marker, nullptr);
    // The marker stores floats, so the picked coordinates are narrowed in the same way before the
    // exact comparison.
    EXPECT_EQ(VerticesOf(marker->getDrawable(0)).front(),
              osg::Vec3f(float(picked.x()), float(picked.y()), float(picked.z())));
}

/// Each removal command and the one node name it takes out of "TempLayer".
struct NamedRemoval
{
    const char* name;
    // A plain function pointer, to which lambdas without captures convert. Wrapping the calls
    // gives them one signature and drops the value that DeleteTempObject returns.
    void (*remove)(CKWGrafelInternal&);
};

// WithParamInterface adds only the parameter, since the base fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class TempNodeRemovalTest : public TempItemCommandsTest, public ::testing::WithParamInterface<NamedRemoval>
{
};

// Two nodes of the name and one other go in. A single call must leave one of each, so it neither
// clears all namesakes nor touches other nodes.
TEST_P(TempNodeRemovalTest, RemovesTheFirstNodeOfItsName)
{
    AddTempNode(GetParam().name);
    AddTempNode(GetParam().name);
    AddTempNode("Unrelated");
    GetParam().remove(*Internal());
    EXPECT_EQ(CountNamed(TempLayer(), GetParam().name), 1u);
    EXPECT_EQ(CountNamed(TempLayer(), "Unrelated"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    TempItems, TempNodeRemovalTest,
    ::testing::Values(NamedRemoval{"LineSet", [](CKWGrafelInternal& v) { v.ClearLineSet(); }},
                      NamedRemoval{"PointSet", [](CKWGrafelInternal& v) { v.ClearPointSet(); }},
                      NamedRemoval{"TempOffsetPlane", [](CKWGrafelInternal& v) { v.DeleteTempOffsetPlane(); }},
                      NamedRemoval{"TempPatternNode", [](CKWGrafelInternal& v) { v.DeleteTempPattern2D(); }},
                      NamedRemoval{"SplineCurvePoints", [](CKWGrafelInternal& v) { v.DeleteTempObject(); }}),
    GrafelTest::NameField());

// The result is 1 when a node was removed and 0 when there was none. The third call gives 0 again
// because the second took out the only node.
TEST_F(TempItemCommandsTest, DeletingTheSplineCurvePointsReportsWhetherThereWereAny)
{
    EXPECT_EQ(Internal()->DeleteTempObject(), 0);
    AddTempNode("SplineCurvePoints");
    EXPECT_EQ(Internal()->DeleteTempObject(), 1);
    EXPECT_EQ(Internal()->DeleteTempObject(), 0);
}

TEST_F(TempItemCommandsTest, TemporaryObjectCommandsLeaveTheSceneObjectInPlace)
{
    VLPeriodicLattice lattice(31);
    SampleLatticeOptions options;
    options.rows = 6;
    options.columns = 6;
    MakeSampleLattice(lattice, options);
    lattice.SetIsTempObject(true);
    ASSERT_EQ(Internal()->UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
    CKWOSGObject* object = Internal()->FindOSGObject(&lattice);
    ASSERT_NE(object, nullptr);
    // Both counts are taken before the commands run: a lower parent count afterwards would mean
    // that the object was detached, a different child count that its content was altered.
    const unsigned parents = object->getNumParents();
    const unsigned children = object->getNumChildren();

    Internal()->DeleteTempObject(static_cast<const CKWObject*>(&lattice));
    EXPECT_EQ(Internal()->FindOSGObject(&lattice), object);
    EXPECT_EQ(object->getNumParents(), parents);
    EXPECT_EQ(object->getNumChildren(), children);

    // The result is 0 for a drawn object and for null alike, so it does not tell the two apart.
    EXPECT_EQ(Internal()->CreateTempObject(&lattice), 0);
    EXPECT_EQ(Internal()->CreateTempObject(nullptr), 0);
    Internal()->DeleteTempObject(static_cast<const CKWObject*>(nullptr));
}

} // namespace
