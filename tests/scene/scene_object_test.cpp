// The scene object base: keys, colours read from the host object, update dispatch, polygon mode,
// highlight and transparency rules, and how visitors walk it.

#include <gtest/gtest.h>

#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/Switch>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <cstdlib>

#include "scene/SceneTestSupport.h"
#include "support/CaseNames.h"

using SceneTest::RecordingObject;
using SceneTest::TestSceneObject;

namespace
{

// The comparison allows a few units in the last place, so a channel such as 0x56 / 255.0f matches
// however the division was carried out.
void ExpectColor(const osg::Vec4f& actual, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(actual.r(), r);
    EXPECT_FLOAT_EQ(actual.g(), g);
    EXPECT_FLOAT_EQ(actual.b(), b);
    EXPECT_FLOAT_EQ(actual.a(), a);
}

/// A host object and its scene object, with the host's colour word set to 0xAB123456.
class SceneObjectTest : public ::testing::Test
{
protected:
    SceneObjectTest()
        : host(7, KW_OBJECT_PERIODIC_LATTICE)
    {
        // The four bytes all differ, so a swapped channel or a top byte taken for alpha would show
        // up in the colour tests.
        host.SetColor(0xAB123456ul);
    }

    // Each call makes a new object on the same host and draws the next key, which the key tests
    // count on. The caller's ref_ptr becomes the owner.
    osg::ref_ptr<TestSceneObject> MakeObject() { return new TestSceneObject(&host); }

    CKWObject host;
};

} // namespace

// ---- Keys ---------------------------------------------------------------------------------

TEST(SceneObjectKeyDeathTest, FirstObjectOfTheProcessHasKey10000)
{
    // The threadsafe style runs the statement in a freshly started process, whose counter is new.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both objects are made inside the statement, so they are the first two of that process. The
    // result comes back through the exit code: 0 for keys 10000 and 10001, otherwise 1.
    EXPECT_EXIT(
        {
            CKWObject host(1, KW_OBJECT_PERIODIC_LATTICE);
            osg::ref_ptr<TestSceneObject> first = new TestSceneObject(&host);
            osg::ref_ptr<TestSceneObject> second = new TestSceneObject(&host);
            std::exit(first->GetOsgKey() == 10000 && second->GetOsgKey() == 10001 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SceneObjectTest, KeysFollowEachOtherAndAreNotReusedAfterRelease)
{
    // Outlives the inner block, at whose end the object is freed. A counter that handed released
    // keys out again would give the next object the same number.
    int first = 0;
    {
        osg::ref_ptr<TestSceneObject> released = MakeObject();
        first = released->GetOsgKey();
    }
    osg::ref_ptr<TestSceneObject> next = MakeObject();
    EXPECT_GE(first, 10000);
    // Compared with the earlier key and not with a fixed number, because other tests in the same
    // process may have drawn keys before.
    EXPECT_EQ(next->GetOsgKey(), first + 1);
}

TEST_F(SceneObjectTest, NullHostObjectDrawsNoKeyAndTakesDefaults)
{
    // The empty object is made between two ordinary ones. If the later key is exactly one above
    // the earlier, the object without a host took no number from the counter.
    osg::ref_ptr<TestSceneObject> before = MakeObject();
    osg::ref_ptr<TestSceneObject> empty = new TestSceneObject(nullptr);
    osg::ref_ptr<TestSceneObject> after = MakeObject();

    EXPECT_EQ(empty->GetOsgKey(), -1);
    EXPECT_EQ(after->GetOsgKey(), before->GetOsgKey() + 1);
    EXPECT_EQ(empty->GetKWObject(), nullptr);
    EXPECT_EQ(empty->GetObjectType(), -1);
    EXPECT_EQ(empty->GetWrapFlag(), 1);
    ExpectColor(empty->GetColor(), 1, 1, 1, 1);
    ExpectColor(empty->GetHighlightColor(), 1, 0, 0, 1);
    EXPECT_TRUE(empty->IsVisible());
    EXPECT_FALSE(empty->IsTransparent());
    EXPECT_FLOAT_EQ(empty->GetTransparentDegree(), 0.6f);
    EXPECT_EQ(empty->GetDisplayModel(), 2);
    // A refresh without a host reports -1, where a successful one gives 0.
    EXPECT_EQ(empty->UpdateFromObject(nullptr), -1);
}

// ---- Reading the host object ----------------------------------------------------------------

TEST(SceneObjectConstruction, ReadsTheHostObjectInItsOrder)
{
    RecordingObject host(3, KW_OBJECT_POINT_SET);
    osg::ref_ptr<TestSceneObject> object = new TestSceneObject(&host);
    // The comparison covers number and order of the reads, so an added, dropped or moved getter
    // call in the constructor fails here. The colour is read three times, ahead of the flags.
    const std::vector<std::string> expected = {"GetColor",     "GetColor",        "GetColor",
                                               "GetVisibility", "GetType",         "GetWireframe",
                                               "GetDisplayModel", "GetTransparent", "GetTransparentDegree"};
    EXPECT_EQ(host.Calls(), expected);
    EXPECT_EQ(object->GetObjectType(), KW_OBJECT_POINT_SET);
    EXPECT_EQ(object->GetKWObject(), &host);
}

TEST_F(SceneObjectTest, ColourWordGivesRedGreenBlueFromTheLowBytes)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    // The lowest byte is red: 0x56 = 86 gives about 0.337, 0x34 = 52 green 0.204, 0x12 = 18 blue
    // 0.071. The top byte 0xAB is ignored, and alpha is 1 for an opaque host.
    ExpectColor(object->GetColor(), 0x56 / 255.0f, 0x34 / 255.0f, 0x12 / 255.0f, 1.0f);
}

TEST_F(SceneObjectTest, TransparentHostGetsAlphaOnlyFromTheRefresh)
{
    host.SetTransparent(true);
    host.SetTransparentDegree(0.25f);
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    // The constructor reads the transparency flag and degree but leaves both alphas at 1; a caller
    // that needs them right has to refresh the object.
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);
    ExpectColor(object->GetHighlightColor(), 1, 0, 0, 1);

    EXPECT_EQ(object->UpdateFromObject(&host), 0);
    ExpectColor(object->GetColor(), 0x56 / 255.0f, 0x34 / 255.0f, 0x12 / 255.0f, 0.25f);
    // The refresh also replaces the initial red highlight colour by orange, with the host's degree
    // 0.25 as its alpha.
    ExpectColor(object->GetHighlightColor(), 1, 0.65f, 0, 0.25f);
    EXPECT_TRUE(object->IsTransparent());
}

TEST_F(SceneObjectTest, RefreshTakesTheFlagsAndTheNewHostObjectButNotTheType)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    const int key = object->GetOsgKey();
    // Same key, other type and flags. Flags and host pointer must follow the new host, while type
    // and OSG key stay as they were at construction.
    CKWObject other(7, KW_OBJECT_POLYLINE);
    other.SetVisibility(false);
    other.SetWireframe(true);
    other.SetDisplayModel(DISPLAY_LINES);

    object->UpdateFromObject(&other);
    EXPECT_EQ(object->GetKWObject(), &other);
    EXPECT_FALSE(object->IsVisible());
    EXPECT_TRUE(object->IsWireframe());
    EXPECT_EQ(object->GetDisplayModel(), DISPLAY_LINES);
    EXPECT_EQ(object->GetObjectType(), KW_OBJECT_PERIODIC_LATTICE);
    EXPECT_EQ(object->GetOsgKey(), key);
}

// ---- Update dispatch ----------------------------------------------------------------------

struct DispatchCase
{
    // An int and not the enum, so that values outside the known types, such as -1, can be listed
    // too.
    int type;
    std::vector<std::string> handlers;
};

class SceneObjectDispatchTest : public ::testing::TestWithParam<DispatchCase>
{
};

TEST_P(SceneObjectDispatchTest, RunsTheHandlersOfTheTypeAndGivesZero)
{
    // No host and no wrapper are needed, as the test object logs each handler it enters.
    osg::ref_ptr<TestSceneObject> object = new TestSceneObject(nullptr);
    // The result is 0 for unknown types as well, so callers cannot tell from it that nothing was
    // done.
    EXPECT_EQ(object->Update(static_cast<EOSGUpdateType>(GetParam().type)), 0);
    EXPECT_EQ(object->Log(), GetParam().handlers);
}

// Type 0 runs two handlers, the transform before the visibility, and does not run the colour
// handler. Types 1 to 8 run one each; 9, 10 and -1 fall through without a call.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, SceneObjectDispatchTest,
    ::testing::Values(DispatchCase{0, {"ResetTransform", "UpdateVisibility"}}, DispatchCase{1, {"UpdateColor"}},
                      DispatchCase{2, {"ResetTransform"}}, DispatchCase{3, {"UpdateIsopleth"}},
                      DispatchCase{4, {"UpdateVisibility"}}, DispatchCase{5, {"UpdatePolygonMode"}},
                      DispatchCase{6, {"UpdateVertexColor"}}, DispatchCase{7, {"UpdateWellStyle"}},
                      DispatchCase{8, {"UpdateFault"}}, DispatchCase{9, {}}, DispatchCase{10, {}},
                      DispatchCase{-1, {}}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) {
        // Test names may hold just letters, digits and underscores, so a value such as -1 cannot
        // be printed as it is.
        return "Type" + GrafelTest::NumberName(info.param.type);
    });

TEST_F(SceneObjectTest, GeometryAndVisibilityActOnTheWrapperNodes)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    osg::ref_ptr<osg::Switch> wrapper = new osg::Switch;
    // Starts with a translation, so that the identity found below proves the reset.
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(osg::Matrix::translate(1, 2, 3));
    wrapper->addChild(transform.get(), true);
    // Builds by hand the wrapper that the object table makes in the view.
    object->SetSwitch(wrapper.get());
    object->SetTransform(transform.get());
    host.SetVisibility(false);
    // The handlers work on the values stored in the object, so the host's new flag has to be
    // copied over before the update.
    object->UpdateFromObject(&host);

    object->Update(OSG_UPDATE_ALL);
    EXPECT_TRUE(transform->getMatrix().isIdentity());
    EXPECT_FALSE(wrapper->getValue(0));
}

TEST(SceneObjectWithoutWrapper, GeometryAndVisibilityDoNothing)
{
    // Switch and transform are unset here; both handlers must cope with that, as an object can
    // exist without being hung into a layer.
    osg::ref_ptr<TestSceneObject> object = new TestSceneObject(nullptr);
    EXPECT_EQ(object->Update(OSG_UPDATE_ALL), 0);
}

// ---- Colour and polygon mode --------------------------------------------------------------

TEST_F(SceneObjectTest, ColourUpdateWritesElementZeroOfEachGeometry)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    // Has no colour array. The update writes into arrays that exist and must not create one, which
    // the last check confirms.
    osg::ref_ptr<osg::Geometry> uncoloured = new osg::Geometry;
    object->addDrawable(uncoloured.get());
    object->addChild(new osg::Switch); // not a drawable: skipped

    object->Update(OSG_UPDATE_COLOR);
    ExpectColor(object->ShownColor(), 0x56 / 255.0f, 0x34 / 255.0f, 0x12 / 255.0f, 1);
    // With one colour bound to the whole geometry, writing element 0 recolours all of it.
    EXPECT_EQ(object->GetGeometry()->getColorArray()->getBinding(), osg::Array::BIND_OVERALL);
    EXPECT_EQ(uncoloured->getColorArray(), nullptr);
}

struct PolygonModeCase
{
    DisplayModel model;
    osg::PolygonMode::Mode mode;
};

class SceneObjectPolygonModeTest : public ::testing::TestWithParam<PolygonModeCase>
{
};

TEST_P(SceneObjectPolygonModeTest, DisplayModelChoosesTheMode)
{
    CKWObject host(1, KW_OBJECT_PERIODIC_LATTICE);
    // Set before the scene object is made, because the constructor reads the display model and no
    // refresh follows.
    host.SetDisplayModel(GetParam().model);
    osg::ref_ptr<TestSceneObject> object = new TestSceneObject(&host);

    object->Update(OSG_UPDATE_POLYGON_MODE);
    const osg::StateSet* stateSet = object->getStateSet();
    ASSERT_NE(stateSet, nullptr);
    const auto* mode = dynamic_cast<const osg::PolygonMode*>(stateSet->getAttribute(osg::StateAttribute::POLYGONMODE));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT_AND_BACK), GetParam().mode);
    // Attributes keep only the override bits of the value; ON matters for modes alone.
    EXPECT_TRUE(stateSet->getAttributePair(osg::StateAttribute::POLYGONMODE)->second & osg::StateAttribute::OVERRIDE);
}

// The value 7 is no known display model and takes the default branch, which fills.
INSTANTIATE_TEST_SUITE_P(Models, SceneObjectPolygonModeTest,
                         ::testing::Values(PolygonModeCase{DISPLAY_POINTS, osg::PolygonMode::POINT},
                                           PolygonModeCase{DISPLAY_LINES, osg::PolygonMode::LINE},
                                           PolygonModeCase{DISPLAY_FILLED, osg::PolygonMode::FILL},
                                           PolygonModeCase{static_cast<DisplayModel>(7), osg::PolygonMode::FILL}),
                         [](const ::testing::TestParamInfo<PolygonModeCase>& info) -> std::string {
                             // The lambda states std::string as its return type because the
                             // branches return both literals and a string, which could not be
                             // deduced as one type.
                             switch (info.param.model)
                             {
                             case DISPLAY_POINTS: return "Points";
                             case DISPLAY_LINES: return "Lines";
                             case DISPLAY_FILLED: return "Filled";
                             default: return "Model" + GrafelTest::NumberName(info.param.model);
                             }
                         });

TEST_F(SceneObjectTest, WireframeKeepsTheEarlierPolygonMode)
{
    host.SetWireframe(true);
    // Points would lead to mode POINT if wireframe did not take precedence, so the LINE attribute
    // set below can be told from a replacement.
    host.SetDisplayModel(DISPLAY_POINTS);
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    osg::ref_ptr<osg::PolygonMode> earlier = new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE);
    object->getOrCreateStateSet()->setAttribute(earlier.get());

    object->Update(OSG_UPDATE_POLYGON_MODE);
    // Compares addresses: a new attribute with an equal mode would fail too.
    EXPECT_EQ(object->getStateSet()->getAttribute(osg::StateAttribute::POLYGONMODE), earlier.get());
}

// ---- Highlight ----------------------------------------------------------------------------

TEST_F(SceneObjectTest, HighlightShowsTheColourAndUnhighlightTheOwnColour)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    // Highlighting does two things: it stores the colour and writes it to the geometry at once,
    // with no separate colour update by the caller.
    object->Highlight(osg::Vec4(0, 1, 0, 1));
    EXPECT_TRUE(object->IsHighlighted());
    ExpectColor(object->ShownColor(), 0, 1, 0, 1);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);

    object->Unhighlight();
    EXPECT_FALSE(object->IsHighlighted());
    ExpectColor(object->ShownColor(), 0x56 / 255.0f, 0x34 / 255.0f, 0x12 / 255.0f, 1);
    // The highlight colour outlives the unhighlight; what changes back is the colour shown.
    ExpectColor(object->GetHighlightColor(), 0, 1, 0, 1);
}

TEST_F(SceneObjectTest, HighlightOfAHighlightedObjectKeepsItsColour)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    object->Highlight(osg::Vec4(0, 1, 0, 1));
    // Clears the entries of the first highlight, so an update caused by the second would be seen.
    object->Log().clear();

    object->Highlight(osg::Vec4(0, 0, 1, 1));
    // The second call returns early and its blue is dropped. To change the colour of a highlighted
    // object, unhighlight it first.
    ExpectColor(object->GetHighlightColor(), 0, 1, 0, 1);
    EXPECT_TRUE(object->Log().empty());
}

TEST_F(SceneObjectTest, UnhighlightOfAPlainObjectDoesNotUpdate)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    object->Unhighlight();
    // An object that is not highlighted already shows its own colour, so no colour update is run.
    EXPECT_TRUE(object->Log().empty());
}

TEST_F(SceneObjectTest, RefreshKeepsTheHighlightButTurnsItOrange)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    object->Highlight(osg::Vec4(0.7f, 0, 0, 1));

    // The refresh resets the stored highlight colour but does not write to the geometry. Until the
    // next colour update the screen keeps the old 0.7 red; after it the object shows orange, since
    // it still counts as highlighted.
    object->UpdateFromObject(&host);
    EXPECT_TRUE(object->IsHighlighted());
    ExpectColor(object->ShownColor(), 0.7f, 0, 0, 1);
    object->Update(OSG_UPDATE_COLOR);
    ExpectColor(object->ShownColor(), 1, 0.65f, 0, 1);
}

// ---- Setters that write back to the host ----------------------------------------------------

TEST(SceneObjectWithoutHost, SetTransparentOnlySetsTheAlphas)
{
    osg::ref_ptr<TestSceneObject> object = new TestSceneObject(nullptr);
    object->SetTransparent(true);
    // Without a host the default degree 0.6 becomes the alpha of both colours. The flag itself
    // stays false, so IsTransparent and the alpha disagree in this case.
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.6f);
    EXPECT_FLOAT_EQ(object->GetHighlightColor().a(), 0.6f);
    EXPECT_FALSE(object->IsTransparent());

    object->SetTransparent(false);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(object->GetHighlightColor().a(), 1.0f);
    EXPECT_FALSE(object->IsTransparent());
}

TEST(SceneObjectWithoutHost, OtherSettersChangeNothing)
{
    osg::ref_ptr<TestSceneObject> object = new TestSceneObject(nullptr);
    // These setters go through the host and leave the object as it is when there is none.
    // SetTransparent differs, as the test above shows.
    object->SetVisibility(false);
    object->SetWireframe(true);
    object->SetTransparentDegree(0.3f);
    EXPECT_TRUE(object->IsVisible());
    EXPECT_FALSE(object->IsWireframe());
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);
}

TEST_F(SceneObjectTest, SetTransparentWritesTheHostAndTakesItsDegree)
{
    host.SetTransparentDegree(0.3f);
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    // Changed after construction, so the object still holds 0.3. The setter must read the degree
    // from the host again, otherwise the alphas would come out as 0.3.
    host.SetTransparentDegree(0.45f);

    object->SetTransparent(true);
    EXPECT_TRUE(host.GetTransparent());
    EXPECT_TRUE(object->IsTransparent());
    EXPECT_FLOAT_EQ(object->GetTransparentDegree(), 0.45f);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.45f);
    EXPECT_FLOAT_EQ(object->GetHighlightColor().a(), 0.45f);
}

TEST_F(SceneObjectTest, SetTransparentDegreeSetsTheAlphasButNotTheStoredDegree)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    object->SetTransparentDegree(0.2f);
    // The value goes to the host and to both alphas.
    EXPECT_FLOAT_EQ(host.GetTransparentDegree(), 0.2f);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(object->GetHighlightColor().a(), 0.2f);
    // The stored degree keeps the 0.6 from construction, and setting a degree does not make the
    // object transparent. Code that needs the current value should look at the alpha or at the
    // host.
    EXPECT_FLOAT_EQ(object->GetTransparentDegree(), 0.6f);
    EXPECT_FALSE(object->IsTransparent());
}

TEST_F(SceneObjectTest, VisibilityAndWireframeGoToTheHost)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    object->SetVisibility(false);
    object->SetWireframe(true);
    // Each setter changes both sides, so the next refresh from the host does not undo it.
    EXPECT_FALSE(host.GetVisibility());
    EXPECT_FALSE(object->IsVisible());
    EXPECT_TRUE(host.GetWireframe());
    EXPECT_TRUE(object->IsWireframe());
}

// ---- Visitors and node paths --------------------------------------------------------------

TEST_F(SceneObjectTest, IntersectionThroughALayerSwitchHitsAndNamesTheObject)
{
    osg::ref_ptr<TestSceneObject> object = MakeObject();
    osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> corners = new osg::Vec3Array;
    // The square spans -1 to 1 in x and y at z = 0. The segment below runs through (0.5, 0.5) from
    // z = 10 to z = -10 and so crosses it at z = 0.
    corners->push_back(osg::Vec3(-1, -1, 0));
    corners->push_back(osg::Vec3(1, -1, 0));
    corners->push_back(osg::Vec3(1, 1, 0));
    corners->push_back(osg::Vec3(-1, 1, 0));
    quad->setVertexArray(corners.get());
    quad->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    // A switch between object and geometry, so the visitor has to pass through two levels below
    // the scene object to reach the square.
    osg::ref_ptr<osg::Switch> layers = new osg::Switch;
    layers->addChild(quad.get(), true);
    object->addChild(layers.get());
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform;
    transform->addChild(object.get());

    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector =
        new osgUtil::LineSegmentIntersector(osg::Vec3d(0.5, 0.5, 10), osg::Vec3d(0.5, 0.5, -10));
    osgUtil::IntersectionVisitor visitor(intersector.get());
    transform->accept(visitor);

    // Fatal, because without a hit the first intersection is a default one with an empty path.
    ASSERT_TRUE(intersector->containsIntersections());
    // The intersection is returned by value. Binding the reference to its member keeps the whole
    // temporary alive to the end of the test.
    const osg::NodePath& path = intersector->getFirstIntersection().nodePath;
    // The path ends below the scene object, so the search goes back from its end past the nodes
    // that are no scene objects.
    EXPECT_EQ(FindNearestOSGObject(path), object.get());
}

TEST(FindNearestOSGObjectTest, TakesTheObjectNearestTheEnd)
{
    CKWObject host(1, KW_OBJECT_PERIODIC_LATTICE);
    osg::ref_ptr<TestSceneObject> outer = new TestSceneObject(&host);
    osg::ref_ptr<TestSceneObject> inner = new TestSceneObject(&host);
    osg::ref_ptr<osg::Group> group = new osg::Group;
    osg::ref_ptr<osg::Geometry> leaf = new osg::Geometry;

    // Searching from the end, the leaf is skipped and the inner object is found before the outer
    // one. A search from the front would give the outer object.
    EXPECT_EQ(FindNearestOSGObject({outer.get(), group.get(), inner.get(), leaf.get()}), inner.get());
    // A path without a scene object and an empty path both give null, so callers have to check the
    // result.
    EXPECT_EQ(FindNearestOSGObject({group.get(), leaf.get()}), nullptr);
    EXPECT_EQ(FindNearestOSGObject({}), nullptr);
}
